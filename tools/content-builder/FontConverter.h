#pragma once
// FontConverter makes the built-in fonts: assets/fonts/fonts.json maps each of the nine font names the
// game asks for to an M PLUS font file found in the listed system folders (Debian's fonts-mplus), and each
// becomes a font package at "DynamicFont/<name>" (lower-cased, ".android"), with the fonts' SIL Open Font
// Licence copied beside them. The game's font manager registers each under its family name.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/content-builder/BuildJob.h"

namespace content {

struct FontPlan {
  struct Font {
    std::string name;            // as the game asks for it: "A-OTF-UDShinGoPro-Bold"
    std::filesystem::path file;  // the font file found
    std::string output;          // data-folder path
  };
  std::vector<Font> fonts;
  std::filesystem::path licence;  // the licence text in assets/fonts/
  std::string licenceOutput;      // data-folder path of the copy
};

class FontConverter {
 public:
  /// The nine names, in the order the font manager loads them.
  static const std::vector<std::string>& GameFontNames();
  /// Reads fonts.json and finds every file; throws BuildError for a missing name, file or licence.
  static FontPlan Plan(const std::string& source, const std::vector<uint8_t>& json,
                       const std::filesystem::path& folder);
  /// The font package of one planned font.
  static BuiltFile BuildFont(const std::string& source, const FontPlan::Font& font);
};

}  // namespace content
