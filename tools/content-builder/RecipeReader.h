#pragma once
// RecipeReader reads typed fields out of a recipe's JSON and throws a BuildError that names the source
// and the field's path ("tools/x.json: voices[1].envelope.attack: expected a number from 0 to 10") on
// the first wrong one. Shared by the model and sound converters; unknown fields are refused too, so a
// misspelt key is caught instead of silently ignored.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace content {

class RecipeReader {
 public:
  RecipeReader(std::string source, const nlohmann::json& value, std::string path = "")
      : m_source(std::move(source)), m_value(value), m_path(std::move(path)) {}

  const nlohmann::json& value() const { return m_value; }
  const std::string& path() const { return m_path; }
  bool Has(const char* key) const { return m_value.is_object() && m_value.contains(key); }
  /// The reader of a field (object key) or list item.
  RecipeReader Field(const char* key) const;
  RecipeReader Item(size_t index) const;
  size_t Size() const;  // of a list; throws unless it is one

  [[noreturn]] void Fail(const std::string& what) const;
  void ExpectObject(std::initializer_list<std::string_view> allowedKeys) const;

  double Number(const char* key, double fallback, double min, double max) const;
  int Int(const char* key, int fallback, int min, int max) const;
  bool Bool(const char* key, bool fallback) const;
  std::string Text(const char* key, const std::string& fallback) const;
  /// One of `choices`, or the fallback when absent.
  std::string Choice(const char* key, const std::string& fallback,
                     std::initializer_list<std::string_view> choices) const;
  eng::Vec3 Vec3(const char* key, eng::Vec3 fallback) const;
  eng::Vec2 Vec2(const char* key, eng::Vec2 fallback) const;
  /// A colour written "RRGGBB" or "RRGGBBAA" (hex, as the tables write colours) or [r, g, b(, a)] in 0..1.
  eng::Color Color(const char* key, eng::Color fallback) const;
  std::vector<std::string> Texts(const char* key) const;

  /// The value as a number / text, for list items.
  double AsNumber(double min, double max) const;
  std::string AsText() const;

 private:
  std::string Where(const char* key) const { return m_path.empty() ? key : m_path + "." + key; }
  std::string m_source;
  const nlohmann::json& m_value;
  std::string m_path;
};

}  // namespace content
