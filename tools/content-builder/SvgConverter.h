#pragma once
// SvgConverter renders SVG art with librsvg and cairo into RGBA pictures at the size the SVG declares
// (times a scale), and packs single pictures as texture packages. Text in SVG art is refused: it would be
// drawn with whatever fonts the building machine has, and the same sources must give the same bytes.
// librsvg is used from one thread at a time.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/Image.h"

namespace content {

class SvgConverter {
 public:
  static eng::Image Render(const std::string& source, const std::vector<uint8_t>& svg, double scale = 1.0);
  static std::vector<uint8_t> BuildTexture(const std::string& source, const std::vector<uint8_t>& svg,
                                           const std::string& payloadName);
};

}  // namespace content
