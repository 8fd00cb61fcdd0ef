#pragma once
// FontRegistry is the process's list of fonts by name: the content loader hands it the font files it
// finds (TTF/OTF bytes) and texts ask it for a font by name. A name finds the font registered under it,
// else a font whose "family style" or family is that name ("M PLUS 1 Regular", "M PLUS 1"). The first font
// registered is the default for texts that name none. One per process (Instance()); lives until the end.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Font.h"

namespace eng::ui {

class FontRegistry {
 public:
  static FontRegistry& Instance();

  /// Loads and registers a font; null (logged) when the bytes are not a font. A font already registered
  /// under the name is replaced for later lookups (texts that hold it keep it).
  std::shared_ptr<Font> Add(std::string name, std::vector<uint8_t> bytes);
  /// Reads a font file from disk and registers it (tools and tests; the game goes through packages).
  std::shared_ptr<Font> AddFile(std::string name, const std::string& path);
  void Add(std::shared_ptr<Font> font);

  /// The font for a name (see above), or null.
  std::shared_ptr<Font> Find(std::string_view name) const;
  /// The default font: the one set with SetDefault, else the first registered; null when none.
  std::shared_ptr<Font> defaultFont() const;
  void SetDefault(std::string_view name);
  std::vector<std::string> names() const;
  /// Forgets every font (tests).
  void Clear();

 private:
  FontRegistry() = default;
  std::vector<std::shared_ptr<Font>> m_fonts;
  std::shared_ptr<Font> m_default;
};

}  // namespace eng::ui
