/*
 * Keeps fonts in registration order, each entry holding a loaded font, a loader not yet run, or
 * neither once loading failed. Lookups go through Resolve, which turns a loader into a font at
 * first need; that is why m_fonts is mutable and const lookups can read files. The order matters,
 * because family searches and the default take the first match.
 */
#include "engine/ui/FontRegistry.h"

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace eng::ui {

FontRegistry& FontRegistry::Instance() {
  static FontRegistry registry;
  return registry;
}

std::shared_ptr<Font> FontRegistry::Add(std::string name, SharedBytes bytes) {
  std::string error;
  auto font = Font::Load(std::move(bytes), name, &error);
  if (!font) {
    LogError(Str("font ", name, ": ", error));
    return nullptr;
  }
  Add(font);
  return font;
}

std::shared_ptr<Font> FontRegistry::AddFile(std::string name, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    LogError(Str("font ", name, ": cannot read ", path));
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Add(std::move(name), std::move(bytes));
}

void FontRegistry::Add(std::shared_ptr<Font> font) {
  if (!font) return;
  if (Entry* e = EntryNamed(font->name())) {
    // Replacing in place keeps the entry's position, and with it the order that defaultFont
    // follows. A loader still waiting is dropped.
    e->load = nullptr;
    e->font = std::move(font);
    return;
  }
  std::string name = font->name();
  m_fonts.push_back(Entry{std::move(name), nullptr, std::move(font)});
}

void FontRegistry::AddLazy(std::string name, Loader load) {
  if (!load) return;
  if (Entry* e = EntryNamed(name)) {
    e->load = std::move(load);
    // Resolve prefers a loaded font, so the old one must go for the new loader to run.
    e->font.reset();
    return;
  }
  m_fonts.push_back(Entry{std::move(name), std::move(load), nullptr});
}

// The pointer goes into m_fonts: adding an entry or Clear may invalidate it.
FontRegistry::Entry* FontRegistry::EntryNamed(std::string_view name) const {
  for (Entry& e : m_fonts)
    if (e.name == name) return &e;
  return nullptr;
}

// `load` must not register fonts, since `e` refers into m_fonts and a new entry may move it.
std::shared_ptr<Font> FontRegistry::Resolve(Entry& e) const {
  if (e.font || !e.load) return e.font;
  Loader load = std::move(e.load);
  e.load = nullptr;  // one try: a font that does not load is not read again
  std::string error;
  SharedBytes bytes = load();
  e.font = bytes.empty() ? nullptr : Font::Load(std::move(bytes), e.name, &error);
  if (!e.font) LogError(Str("font ", e.name, ": ", error.empty() ? "the font file cannot be read" : error));
  return e.font;
}

// The exact name wins, then "family style", then family alone. With Regular and Bold of one family
// registered in that order, the family name gives Regular. A registered name whose font fails to
// load goes on to the searches.
std::shared_ptr<Font> FontRegistry::Find(std::string_view name) const {
  if (Entry* e = EntryNamed(name))
    if (auto f = Resolve(*e)) return f;
  for (Entry& e : m_fonts)
    if (auto f = Resolve(e); f && f->familyName() + " " + f->styleName() == name) return f;
  for (Entry& e : m_fonts)
    if (auto f = Resolve(e); f && f->familyName() == name) return f;
  return nullptr;
}

std::shared_ptr<Font> FontRegistry::defaultFont() const {
  if (!m_defaultName.empty())
    if (Entry* e = EntryNamed(m_defaultName))
      if (auto f = Resolve(*e)) return f;
  for (Entry& e : m_fonts)
    if (auto f = Resolve(e)) return f;
  return nullptr;
}

void FontRegistry::SetDefault(std::string_view name) {
  // A registered name is stored without loading its font. Otherwise Find may load fonts to match a
  // family; when nothing matches, the earlier default stays.
  if (EntryNamed(name)) {
    m_defaultName = std::string(name);
  } else if (auto f = Find(name)) {
    m_defaultName = f->name();
  }
}

std::vector<std::string> FontRegistry::names() const {
  std::vector<std::string> out;
  for (const Entry& e : m_fonts) out.push_back(e.name);
  return out;
}

std::vector<std::shared_ptr<Font>> FontRegistry::loaded() const {
  std::vector<std::shared_ptr<Font>> out;
  for (const Entry& e : m_fonts)
    if (e.font) out.push_back(e.font);
  return out;
}

void FontRegistry::Clear() {
  m_fonts.clear();
  m_defaultName.clear();
}

}  // namespace eng::ui
