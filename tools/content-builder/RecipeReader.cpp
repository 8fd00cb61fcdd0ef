/*
 * Gives checked access to a JSON recipe, where each reader pairs a value with its path so that an
 * error can say where it happened. Field and Item step down to a new reader with a longer path,
 * the typed getters build on them, and every failed check ends in Fail, which throws BuildError. A
 * missing field and an explicit null are treated alike: both read as null, and the getters then
 * return the caller's fallback.
 */
#include "tools/content-builder/RecipeReader.h"

#include <cmath>

#include "tools/content-builder/BuildError.h"

namespace content {
namespace {
// One shared null that lives for the rest of the run, so Field can refer to it without making a
// copy.
const nlohmann::json& Null() {
  static const nlohmann::json n;
  return n;
}
}  // namespace

// Always throws. Choice and the digit lambda in Color end with this call and return nothing after
// it, so it must never return. At the top of the recipe the path is empty and the prefix is
// dropped.
void RecipeReader::Fail(const std::string& what) const {
  throw BuildError(m_source, (m_path.empty() ? "" : m_path + ": ") + what);
}

// A missing key is no error here, but asking a value that is not an object is.
RecipeReader RecipeReader::Field(const char* key) const {
  if (!m_value.is_object()) Fail("expected an object");
  auto it = m_value.find(key);
  return RecipeReader(m_source, it == m_value.end() ? Null() : *it, Where(key));
}

RecipeReader RecipeReader::Item(size_t index) const {
  if (!m_value.is_array() || index >= m_value.size()) Fail("expected a list");
  return RecipeReader(m_source, m_value[index], m_path + "[" + std::to_string(index) + "]");
}

// Null counts as an empty list, so callers can loop over an optional list without asking whether
// it is there.
size_t RecipeReader::Size() const {
  if (m_value.is_null()) return 0;
  if (!m_value.is_array()) Fail("expected a list");
  return m_value.size();
}

// Checks names only: it refuses unknown fields but does not notice absent ones.
void RecipeReader::ExpectObject(std::initializer_list<std::string_view> allowed) const {
  if (!m_value.is_object()) Fail("expected an object");
  for (const auto& [key, v] : m_value.items()) {
    bool known = false;
    for (auto a : allowed) known = known || a == key;
    if (!known) {
      std::string list;
      for (auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
      // A reader made for the offending entry puts that key in the error's path.
      RecipeReader(m_source, v, Where(key.c_str())).Fail("is not a known field here (known: " + list + ")");
    }
  }
}

double RecipeReader::AsNumber(double min, double max) const {
  // The finite test matters because a NaN is neither below `min` nor above `max` and would pass
  // both comparisons. The limits themselves are allowed.
  if (!m_value.is_number() || !std::isfinite(m_value.get<double>()) || m_value.get<double>() < min ||
      m_value.get<double>() > max) {
    char range[96];
    std::snprintf(range, sizeof range, "expected a number from %g to %g", min, max);
    Fail(range);
  }
  return m_value.get<double>();
}

std::string RecipeReader::AsText() const {
  if (!m_value.is_string()) Fail("expected text");
  return m_value.get<std::string>();
}

double RecipeReader::Number(const char* key, double fallback, double min, double max) const {
  RecipeReader f = Field(key);
  return f.value().is_null() ? fallback : f.AsNumber(min, max);
}

int RecipeReader::Int(const char* key, int fallback, int min, int max) const {
  RecipeReader f = Field(key);
  if (f.value().is_null()) return fallback;
  // Goes by how the number is written: 16 passes, 16.0 is stored as floating point and is refused.
  // The range check then runs before the cast to int.
  if (!f.value().is_number_integer()) f.Fail("expected a whole number");
  return int(f.AsNumber(min, max));
}

bool RecipeReader::Bool(const char* key, bool fallback) const {
  RecipeReader f = Field(key);
  if (f.value().is_null()) return fallback;
  if (!f.value().is_boolean()) f.Fail("expected true or false");
  return f.value().get<bool>();
}

std::string RecipeReader::Text(const char* key, const std::string& fallback) const {
  RecipeReader f = Field(key);
  return f.value().is_null() ? fallback : f.AsText();
}

// The fallback is compared with the choices too, so it must be one of them to be accepted. `list`
// grows only while nothing matches, and so is complete when the error needs it.
std::string RecipeReader::Choice(const char* key, const std::string& fallback,
                                 std::initializer_list<std::string_view> choices) const {
  std::string v = Text(key, fallback);
  std::string list;
  for (auto c : choices) {
    if (c == v) return v;
    list += (list.empty() ? "\"" : ", \"") + std::string(c) + "\"";
  }
  Field(key).Fail("expected one of " + list);
}

eng::Vec3 RecipeReader::Vec3(const char* key, eng::Vec3 fallback) const {
  RecipeReader f = Field(key);
  if (f.value().is_null()) return fallback;
  if (!f.value().is_array() || f.value().size() != 3) f.Fail("expected 3 numbers");
  return eng::Vec3(float(f.Item(0).AsNumber(-1e6, 1e6)), float(f.Item(1).AsNumber(-1e6, 1e6)),
                   float(f.Item(2).AsNumber(-1e6, 1e6)));
}

eng::Vec2 RecipeReader::Vec2(const char* key, eng::Vec2 fallback) const {
  RecipeReader f = Field(key);
  if (f.value().is_null()) return fallback;
  if (!f.value().is_array() || f.value().size() != 2) f.Fail("expected 2 numbers");
  return eng::Vec2(float(f.Item(0).AsNumber(-1e6, 1e6)), float(f.Item(1).AsNumber(-1e6, 1e6)));
}

// Takes hexadecimal text or a list of numbers; alpha is 1 when left out.
eng::Color RecipeReader::Color(const char* key, eng::Color fallback) const {
  RecipeReader f = Field(key);
  if (f.value().is_null()) return fallback;
  if (f.value().is_string()) {
    const std::string hex = f.AsText();
    auto digit = [&](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      f.Fail("expected a colour as RRGGBB or RRGGBBAA hexadecimal digits");
    };
    if (hex.size() != 6 && hex.size() != 8)
      f.Fail("expected a colour as RRGGBB or RRGGBBAA hexadecimal digits");
    float c[4] = {1, 1, 1, 1};
    // Two digits make one channel, scaled so that FF becomes 1: "FF8000" gives 1, 128 / 255 (about
    // 0.502) and 0, and the fourth value stays 1.
    for (size_t i = 0; i < hex.size() / 2; ++i)
      c[i] = float(digit(hex[2 * i]) * 16 + digit(hex[2 * i + 1])) / 255.0f;
    return eng::Color{c[0], c[1], c[2], c[3]};
  }
  if (!f.value().is_array() || (f.value().size() != 3 && f.value().size() != 4))
    f.Fail("expected a colour as \"RRGGBB\" or 3 or 4 numbers from 0 to 1");
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < f.value().size(); ++i) c[i] = float(f.Item(i).AsNumber(0, 1));
  return eng::Color{c[0], c[1], c[2], c[3]};
}

// A missing field gives an empty list; an entry that is not text fails with its index.
std::vector<std::string> RecipeReader::Texts(const char* key) const {
  RecipeReader f = Field(key);
  std::vector<std::string> out;
  for (size_t i = 0; i < f.Size(); ++i) out.push_back(f.Item(i).AsText());
  return out;
}

}  // namespace content
