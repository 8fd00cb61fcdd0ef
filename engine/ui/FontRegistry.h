#pragma once
// FontRegistry is the process's list of fonts by name: the content loader hands it the font files it
// finds (TTF/OTF bytes) and texts ask it for a font by name. A name finds the font registered under it,
// else a font whose "family style" or family is that name ("M PLUS 1 Regular", "M PLUS 1"). The first font
// registered is the default for texts that name none. One per process (Instance()); lives until the end.
//
// A font may be registered by name with a loader instead of its bytes: it is read and loaded the first
// time something asks for it by that name, so faces no text uses cost no memory. A search by family or
// style name loads every face (nothing else knows those names).
#include <cstdint>
#include <functional>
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
  std::shared_ptr<Font> Add(std::string name, SharedBytes bytes);
  /// Reads a font file from disk and registers it (tools and tests; the game goes through packages).
  std::shared_ptr<Font> AddFile(std::string name, const std::string& path);
  void Add(std::shared_ptr<Font> font);
  /// Registers a font under `name` that `load` reads (the font file's bytes, which the font then holds;
  /// empty when they cannot be read) when it is first asked for. Replaces a font of that name for later
  /// lookups.
  using Loader = std::function<SharedBytes()>;
  void AddLazy(std::string name, Loader load);

  /// The font for a name (see above), or null.
  std::shared_ptr<Font> Find(std::string_view name) const;
  /// The default font: the one set with SetDefault, else the first registered; null when none.
  std::shared_ptr<Font> defaultFont() const;
  void SetDefault(std::string_view name);
  std::vector<std::string> names() const;
  /// The fonts loaded so far (a lazy font that nothing asked for is not among them).
  std::vector<std::shared_ptr<Font>> loaded() const;
  /// Forgets every font (tests).
  void Clear();

 private:
  FontRegistry() = default;
  struct Entry {
    std::string name;
    Loader load;                 // empty once loaded (or for a font added loaded)
    std::shared_ptr<Font> font;  // null until loaded
  };
  /// The entry's font, loading it now if it has not been (null, logged, when it does not load).
  std::shared_ptr<Font> Resolve(Entry& e) const;
  Entry* EntryNamed(std::string_view name) const;

  mutable std::vector<Entry> m_fonts;
  std::string m_defaultName;  // empty: the first registered
};

}  // namespace eng::ui
