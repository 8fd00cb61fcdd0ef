#pragma once
// AtlasConverter packs a folder of SVG sprites ("<name>.atlas/") into one atlas picture with stb_rect_pack
// and writes the sprite rectangles beside it as a data package ("<atlas>.sprites"). Sprites are named by
// their file names without ".svg"; an optional atlas.json in the folder sets padding, scale, the largest
// size and each sprite's pivot and nine-slice border. Rectangles are in pixels with (0, 0) at the bottom
// left of the atlas, as the engine's texture coordinates are.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/content-builder/BuildJob.h"

namespace content {

class AtlasConverter {
 public:
  static std::vector<BuiltFile> Build(const std::string& source,
                                      const std::vector<std::filesystem::path>& sprites,
                                      const std::filesystem::path& settings, const std::string& textureOutput,
                                      const std::string& spritesOutput, const std::string& payloadStem);
};

}  // namespace content
