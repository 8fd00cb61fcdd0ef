#pragma once
// AssetDecoder turns an opened package's payload into what the game uses, one reader per kind: text
// (checked UTF-8), data (a JSON object), UI trees (JSON elements with names and children), pictures,
// sounds (WAV or OGG, header checked; the mixer decodes them), fonts, templates and scenes. A package of
// another kind, or a payload of the wrong shape, gives one error line naming the package and what is
// wrong, and no value. Stateless and thread-safe.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Image.h"
#include "engine/assets/Package.h"
#include "engine/assets/PackageReader.h"
#include "engine/assets/TemplateModel.h"
#include "engine/core/SharedBytes.h"

namespace eng {

enum class SoundFormat { Wav, Ogg };

struct SoundAsset {
  SoundFormat format = SoundFormat::Wav;
  int channels = 0;    // from the header (WAV and Vorbis)
  int sampleRate = 0;  // from the header (WAV and Vorbis)
  double seconds = 0;  // WAV only; 0 when unknown
  SharedBytes bytes;   // the whole file, for the mixer (the package's own bytes when shared)
};

class AssetDecoder {
 public:
  static std::optional<std::string> ReadText(const Package& package, std::string_view label);
  /// A data asset: any JSON object (its fields are the holder's business).
  static std::optional<nlohmann::json> ReadData(const Package& package, std::string_view label);
  /// A UI tree: an element is an object with a text "name" and optionally "children", a list of elements;
  /// every other field belongs to the element's type and is left alone.
  static std::optional<nlohmann::json> ReadUiTree(const Package& package, std::string_view label);
  static std::optional<Image> ReadTexture(const Package& package, std::string_view label);
  /// A sound whose bytes are the payload's own, shared (a view into the package file when it is read in
  /// place): they stay valid after the package is closed.
  static std::optional<SoundAsset> ReadSound(const Package& package, std::string_view label);
  /// A font: the payload's bytes as they are (a view into the mapping when the face is stored in a
  /// package opened in place), after the font checks.
  static std::optional<SharedBytes> ReadFont(const Package& package, std::string_view label);
  static std::optional<TemplateModel> ReadTemplate(const Package& package, std::string_view label);
  /// A scene package: a template with a root object named `sceneName` (the file name without extension).
  static std::optional<TemplateModel> ReadScene(const Package& package, std::string_view label,
                                                const std::string& sceneName);

  /// The checks behind the readers, on bare bytes, reporting the reason instead of logging it.
  static bool IsValidUtf8(std::string_view text);
  static bool CheckUiTree(const nlohmann::json& tree, std::string* error);
  static std::optional<SoundAsset> TryReadSound(const SharedBytes& bytes, std::string* error);
  static bool CheckFont(const std::vector<uint8_t>& bytes, std::string* error) {
    return CheckFont(bytes.data(), bytes.size(), error);
  }
  static bool CheckFont(const uint8_t* data, size_t size, std::string* error);
};

}  // namespace eng
