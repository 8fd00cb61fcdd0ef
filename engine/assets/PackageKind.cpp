/*
 * Answers the questions about a package kind from one constant table, whose rows tie a kind to its
 * package.json word, its payload extensions and its size cap. Lookups by kind go through Info; the
 * lookup by word scans the names.
 */
#include "engine/assets/PackageKind.h"

#include <array>
#include <string>

#include "engine/assets/AssetLimits.h"

namespace eng {
namespace {

struct KindInfo {
  PackageKind kind;
  std::string_view name;
  std::array<std::string_view, 2> extensions;  // empty entries unused
  size_t maxBytes;
};

constexpr std::array<KindInfo, 8> kKinds{{
    {PackageKind::Template, "template", {".glb", ""}, AssetLimits::kMaxTemplateBytes},
    {PackageKind::Texture, "texture", {".png", ""}, AssetLimits::kMaxTextureBytes},
    {PackageKind::Sound, "sound", {".wav", ".ogg"}, AssetLimits::kMaxSoundBytes},
    {PackageKind::Text, "text", {".txt", ".tsv"}, AssetLimits::kMaxTextBytes},
    {PackageKind::Data, "data", {".json", ""}, AssetLimits::kMaxJsonBytes},
    {PackageKind::Ui, "ui", {".json", ""}, AssetLimits::kMaxJsonBytes},
    {PackageKind::Scene, "scene", {".glb", ""}, AssetLimits::kMaxTemplateBytes},
    {PackageKind::Font, "font", {".otf", ".ttf"}, AssetLimits::kMaxFontBytes},
}};

const KindInfo& Info(PackageKind kind) {
  for (const auto& k : kKinds)
    if (k.kind == kind) return k;
  // A new kind needs its own row above, because a kind without one gets the template's word,
  // extensions and cap.
  return kKinds[0];
}

// The strict size test wants at least one character before the extension, so ".glb" alone is
// refused, and case counts: "a.GLB" does not match.
bool EndsWith(std::string_view s, std::string_view suffix) {
  return s.size() > suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

std::string_view PackageKindName(PackageKind kind) {
  return Info(kind).name;
}

std::optional<PackageKind> PackageKindFromName(std::string_view name) {
  for (const auto& k : kKinds)
    if (k.name == name) return k.kind;
  return std::nullopt;
}

bool PackageKindAcceptsPayloadName(PackageKind kind, std::string_view payloadName) {
  // The empty slots must be skipped, since any non-empty name ends with the empty string.
  for (std::string_view ext : Info(kind).extensions)
    if (!ext.empty() && EndsWith(payloadName, ext)) return true;
  return false;
}

size_t PackageKindMaxPayloadBytes(PackageKind kind) {
  return Info(kind).maxBytes;
}

}  // namespace eng
