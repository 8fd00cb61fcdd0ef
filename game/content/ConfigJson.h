#pragma once
// Reading helpers shared by the configuration holders delivered as data packages: a size-capped JSON
// parse, and lenient field reads that keep a default for a missing or mistyped field.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "game/content/Asset.h"

namespace mossgrove::configjson {

using nlohmann::json;

// Configuration files are small; a much larger one is not a configuration.
inline constexpr size_t kMaxConfigBytes = 4u << 20;

inline std::optional<json> Parse(const std::string& text, const std::string& label) {
  if (text.size() > kMaxConfigBytes) {
    eng::LogError(eng::Str("configuration ", label, " is too large (", text.size(), " bytes)"));
    return std::nullopt;
  }
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    eng::LogError(eng::Str("configuration ", label, " is not a JSON object"));
    return std::nullopt;
  }
  return j;
}

inline std::string Text(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

inline int Int(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<int>() : 0;
}

template <int N>
glm::vec<N, float> Floats(const json& j, glm::vec<N, float> fallback) {
  if (!j.is_array()) return fallback;
  glm::vec<N, float> v = fallback;
  for (int i = 0; i < N && i < static_cast<int>(j.size()); ++i)
    if (j[i].is_number()) v[i] = j[i].get<float>();
  return v;
}

template <int N>
glm::vec<N, float> Floats(const json& j, const char* key, glm::vec<N, float> fallback) {
  auto it = j.find(key);
  return it == j.end() ? fallback : Floats<N>(*it, fallback);
}

inline std::vector<std::string> Names(const json& j, const char* key) {
  std::vector<std::string> out;
  auto it = j.find(key);
  if (it == j.end() || !it->is_array()) return out;
  for (auto& e : *it)
    if (e.is_string()) out.push_back(e.get<std::string>());
  return out;
}

inline std::optional<std::string> DataText(const AssetPtr& asset) {
  if (!asset || (asset->kind != eng::PackageKind::Data && asset->kind != eng::PackageKind::Text))
    return std::nullopt;
  return asset->text;
}

}  // namespace mossgrove::configjson
