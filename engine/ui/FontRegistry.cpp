#include "engine/ui/FontRegistry.h"

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace eng::ui {

FontRegistry& FontRegistry::Instance() {
  static FontRegistry registry;
  return registry;
}

std::shared_ptr<Font> FontRegistry::Add(std::string name, std::vector<uint8_t> bytes) {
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
  for (auto& f : m_fonts) {
    if (f->name() == font->name()) {
      if (m_default == f) m_default = font;
      f = font;
      return;
    }
  }
  m_fonts.push_back(font);
}

std::shared_ptr<Font> FontRegistry::Find(std::string_view name) const {
  for (auto& f : m_fonts)
    if (f->name() == name) return f;
  for (auto& f : m_fonts)
    if (f->familyName() + " " + f->styleName() == name) return f;
  for (auto& f : m_fonts)
    if (f->familyName() == name) return f;
  return nullptr;
}

std::shared_ptr<Font> FontRegistry::defaultFont() const {
  if (m_default) return m_default;
  return m_fonts.empty() ? nullptr : m_fonts.front();
}

void FontRegistry::SetDefault(std::string_view name) {
  if (auto f = Find(name)) m_default = f;
}

std::vector<std::string> FontRegistry::names() const {
  std::vector<std::string> out;
  for (auto& f : m_fonts) out.push_back(f->name());
  return out;
}

void FontRegistry::Clear() {
  m_fonts.clear();
  m_default.reset();
}

}  // namespace eng::ui
