#pragma once
// PackageKind names what the one payload of a package is. The kind is written in package.json as a lower
// case word ("template", "texture", ...) and decides which payload file extensions are allowed and which
// reader turns the payload into something the game can use.
#include <cstddef>
#include <optional>
#include <string_view>

namespace eng {

enum class PackageKind {
  Template,  // glTF binary (.glb): an object tree copied by Instantiate
  Texture,   // PNG picture
  Sound,     // WAV or OGG
  Text,      // UTF-8 text: tables and other text
  Data,      // JSON object: scene configuration, decoration lists and the like
  Ui,        // JSON tree of screen elements
  Scene,     // glTF binary whose root object is named as its file
  Font,      // OpenType or TrueType font file
};

/// The word used in package.json ("template", "texture", "sound", "text", "data", "ui", "scene", "font").
std::string_view PackageKindName(PackageKind kind);
/// The kind for a package.json word; nothing for an unknown word.
std::optional<PackageKind> PackageKindFromName(std::string_view name);
/// Whether a payload entry name (e.g. "node.glb") has an extension this kind allows.
bool PackageKindAcceptsPayloadName(PackageKind kind, std::string_view payloadName);
/// Largest payload of this kind, after decompression.
size_t PackageKindMaxPayloadBytes(PackageKind kind);

}  // namespace eng
