#include "engine/assets/PackageWriter.h"

#include <zip.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/Package.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// 1980-01-01 00:00:00, the earliest time a zip can say: no build time leaks into a package.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;
// A regular file, rw-r--r--, in the Unix attribute slot.
constexpr zip_uint32_t kUnixRegularFile = 0100644u << 16;

// Pictures and OGG sound are compressed already; a font face deflates by only a fifth, and inflating the
// faces a screen first asks for was most of the start's reading (about 10 ms a face). WAV sound deflates
// by less than a tenth; stored, it is read in place (music streams from its file) instead of inflated into
// a copy that stays in memory as long as the clip is cached.
bool IsStoredAsItIs(std::string_view name) {
  auto ends = [&](std::string_view ext) {
    return name.size() >= ext.size() && name.substr(name.size() - ext.size()) == ext;
  };
  return ends(".png") || ends(".ogg") || ends(".wav") || ends(".otf") || ends(".ttf");
}

}  // namespace

std::string PackageWriter::ManifestText(PackageKind kind, std::string_view payloadName, int format) {
  nlohmann::ordered_json manifest;
  manifest["kind"] = PackageKindName(kind);
  manifest["format"] = format;
  manifest["payload"] = payloadName;
  return manifest.dump() + "\n";
}

std::vector<uint8_t> PackageWriter::Build(PackageKind kind, std::string_view payloadName,
                                          const std::vector<uint8_t>& payload) {
  std::string manifest = ManifestText(kind, payloadName, kPackageFormatVersion);
  std::vector<ZipEntry> entries;
  entries.push_back({kPackageManifestName, std::vector<uint8_t>(manifest.begin(), manifest.end()), true});
  entries.push_back({std::string(payloadName), payload, !IsStoredAsItIs(payloadName)});
  return BuildZip(std::move(entries));
}

std::vector<uint8_t> PackageWriter::BuildZip(std::vector<ZipEntry> entries) {
  std::sort(entries.begin(), entries.end(),
            [](const ZipEntry& a, const ZipEntry& b) { return a.name < b.name; });
  std::vector<uint8_t> out;
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) {
    LogError(Str("package writer: ", zip_error_strerror(&error)));
    zip_error_fini(&error);
    return out;
  }
  // The archive is written into `buffer`; keep it past zip_close so the bytes can be read back.
  zip_source_keep(buffer);
  zip_t* zip = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!zip) {
    LogError(Str("package writer: ", zip_error_strerror(&error)));
    zip_error_fini(&error);
    zip_source_free(buffer);
    zip_source_free(buffer);
    return out;
  }
  zip_error_fini(&error);
  bool ok = true;
  for (const ZipEntry& entry : entries) {
    zip_source_t* data = zip_source_buffer(zip, entry.bytes.data(), entry.bytes.size(), 0);
    zip_int64_t index = data ? zip_file_add(zip, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      if (data) zip_source_free(data);
      ok = false;
      break;
    }
    auto i = static_cast<zip_uint64_t>(index);
    ok = zip_set_file_compression(zip, i, entry.compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                  entry.compress ? 9 : 0) == 0 &&
         zip_file_set_dostime(zip, i, kDosTime, kDosDate, 0) == 0 &&
         zip_file_set_external_attributes(zip, i, 0, ZIP_OPSYS_UNIX, kUnixRegularFile) == 0;
    if (!ok) break;
  }
  if (!ok) {
    LogError(Str("package writer: ", zip_strerror(zip)));
    zip_discard(zip);
    zip_source_free(buffer);
    return out;
  }
  if (zip_close(zip) != 0) {
    LogError(Str("package writer: ", zip_strerror(zip)));
    zip_discard(zip);
    zip_source_free(buffer);
    return out;
  }
  if (zip_source_open(buffer) == 0) {
    zip_source_seek(buffer, 0, SEEK_END);
    zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    if (size > 0) {
      out.resize(static_cast<size_t>(size));
      if (zip_source_read(buffer, out.data(), out.size()) != size) out.clear();
    }
    zip_source_close(buffer);
  }
  if (out.empty()) LogError("package writer: the written archive cannot be read back");
  zip_source_free(buffer);
  return out;
}

}  // namespace eng
