/*
 * Parses a JSON source only to check it, then packs the original bytes and not a rewritten tree; a
 * parse error, a wrong shape or a failed pack throws BuildError with the source's name, so a
 * returned package is never empty.
 */
#include "tools/content-builder/JsonAssetConverter.h"

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/PackageWriter.h"
#include "tools/content-builder/BuildError.h"

namespace content {

std::vector<uint8_t> JsonAssetConverter::Build(const std::string& source, const std::vector<uint8_t>& bytes,
                                               eng::PackageKind kind, const std::string& payloadName) {
  std::string error;
  auto json =
      eng::JsonReader::TryParse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                &error, eng::AssetLimits::kMaxJsonBytes, eng::AssetLimits::kMaxJsonDepth);
  if (!json) throw BuildError(source, error);
  // Kinds other than Data and Ui only have to parse within the caps.
  if (kind == eng::PackageKind::Data && !json->is_object())
    throw BuildError(source, "a data asset must be a JSON object");
  if (kind == eng::PackageKind::Ui && !eng::AssetDecoder::CheckUiTree(*json, &error))
    throw BuildError(source, "UI tree " + error);
  auto package = eng::PackageWriter::Build(kind, payloadName, bytes);
  if (package.empty()) throw BuildError(source, "could not be packed");
  return package;
}

}  // namespace content
