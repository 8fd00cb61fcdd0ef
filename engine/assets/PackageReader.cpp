#include "engine/assets/PackageReader.h"

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#include "engine/assets/AssetLimits.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Log.h"

namespace eng {

const size_t PackageReader::kDefaultMaxFileBytes = AssetLimits::kMaxPackageBytes;

namespace {

struct ZipCloser {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct ZipFileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

void Fail(std::string_view label, std::string_view what) {
  LogError(Str("package ", label, ": ", what));
}

// An entry name must be a plain file name at the top of the archive: no folders, no "..", no absolute
// paths, no control characters. The payload is read by name only, so anything else is refused outright.
bool IsPlainEntryName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

// Reads one entry completely, refusing entries larger than `cap`. The declared size is checked first, and
// the read itself is bounded too, so a header that lies about the size cannot make us allocate more; libzip
// checks the CRC when the last byte has been read.
std::optional<std::vector<uint8_t>> ReadEntry(zip_t* zip, zip_uint64_t index, const zip_stat_t& st,
                                              size_t cap, std::string_view label) {
  std::string name = st.name ? st.name : "?";
  if (!(st.valid & ZIP_STAT_SIZE)) {
    Fail(label, Str("entry \"", name, "\" has no size"));
    return std::nullopt;
  }
  if (st.size > cap) {
    Fail(label, Str("entry \"", name, "\" is ", st.size, " bytes, more than the ", cap, " allowed"));
    return std::nullopt;
  }
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
    Fail(label, Str("entry \"", name, "\" is encrypted"));
    return std::nullopt;
  }
  std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(zip, index, 0));
  if (!file) {
    Fail(label, Str("entry \"", name, "\" cannot be opened: ", zip_strerror(zip)));
    return std::nullopt;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(st.size));
  size_t got = 0;
  while (got < bytes.size()) {
    zip_int64_t n = zip_fread(file.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      Fail(label, Str("entry \"", name, "\" is corrupt: ", zip_file_strerror(file.get())));
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  uint8_t extra = 0;
  zip_int64_t more = zip_fread(file.get(), &extra, 1);
  if (got != bytes.size() || more != 0) {
    Fail(label, Str("entry \"", name, "\" does not match its declared size of ", st.size, " bytes"));
    return std::nullopt;
  }
  return bytes;
}

}  // namespace

std::optional<Package> PackageReader::Open(const uint8_t* data, size_t size, std::string_view label) {
  if (!data || size == 0) {
    Fail(label, "is empty");
    return std::nullopt;
  }
  if (size > AssetLimits::kMaxPackageBytes) {
    Fail(label, Str("is ", size, " bytes, more than the ", AssetLimits::kMaxPackageBytes, " allowed"));
    return std::nullopt;
  }

  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
  if (!source) {
    Fail(label, Str("cannot be read: ", zip_error_strerror(&error)));
    zip_error_fini(&error);
    return std::nullopt;
  }
  std::unique_ptr<zip_t, ZipCloser> zip(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!zip) {
    zip_source_free(source);
    Fail(label, Str("is not a valid package (", zip_error_strerror(&error), ")"));
    zip_error_fini(&error);
    return std::nullopt;
  }
  zip_error_fini(&error);

  zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  if (count != 2) {
    Fail(label, Str("holds ", count, " entries; a package holds package.json and one payload"));
    return std::nullopt;
  }

  zip_stat_t stats[2];
  zip_int64_t manifestIndex = -1;
  for (zip_uint64_t i = 0; i < 2; ++i) {
    zip_stat_init(&stats[i]);
    if (zip_stat_index(zip.get(), i, 0, &stats[i]) != 0 || !(stats[i].valid & ZIP_STAT_NAME)) {
      Fail(label, Str("entry ", i, " cannot be read: ", zip_strerror(zip.get())));
      return std::nullopt;
    }
    std::string_view name = stats[i].name;
    if (!IsPlainEntryName(name)) {
      Fail(label, Str("entry \"", name, "\" is not a plain file name"));
      return std::nullopt;
    }
    if (name == kPackageManifestName) manifestIndex = static_cast<zip_int64_t>(i);
  }
  if (manifestIndex < 0) {
    Fail(label, "has no package.json");
    return std::nullopt;
  }
  const zip_uint64_t payloadIndex = manifestIndex == 0 ? 1 : 0;
  std::string payloadName = stats[payloadIndex].name;

  auto manifestBytes = ReadEntry(zip.get(), static_cast<zip_uint64_t>(manifestIndex), stats[manifestIndex],
                                 AssetLimits::kMaxManifestBytes, label);
  if (!manifestBytes) return std::nullopt;
  std::string manifestLabel = Str("package ", label, ": package.json");
  auto manifest = JsonReader::Parse(*manifestBytes, manifestLabel, AssetLimits::kMaxManifestBytes);
  if (!manifest) return std::nullopt;
  if (!manifest->is_object()) {
    Fail(label, "package.json is not a JSON object");
    return std::nullopt;
  }
  auto kindIt = manifest->find("kind");
  if (kindIt == manifest->end() || !kindIt->is_string()) {
    Fail(label, "package.json has no \"kind\" text");
    return std::nullopt;
  }
  auto kind = PackageKindFromName(kindIt->get<std::string>());
  if (!kind) {
    Fail(label, Str("package.json names the unknown kind \"", kindIt->get<std::string>(), "\""));
    return std::nullopt;
  }
  auto formatIt = manifest->find("format");
  if (formatIt == manifest->end() || !formatIt->is_number_integer()) {
    Fail(label, "package.json has no whole-number \"format\"");
    return std::nullopt;
  }
  const auto format = formatIt->get<int64_t>();
  if (format != kPackageFormatVersion) {
    Fail(label, Str("has package format ", format, "; this build reads format ", kPackageFormatVersion));
    return std::nullopt;
  }
  auto payloadIt = manifest->find("payload");
  if (payloadIt != manifest->end() &&
      (!payloadIt->is_string() || payloadIt->get<std::string>() != payloadName)) {
    Fail(label, Str("package.json names a payload other than its entry \"", payloadName, "\""));
    return std::nullopt;
  }
  if (!PackageKindAcceptsPayloadName(*kind, payloadName)) {
    Fail(label,
         Str("payload \"", payloadName, "\" is not a file a ", PackageKindName(*kind), " package holds"));
    return std::nullopt;
  }

  auto payload =
      ReadEntry(zip.get(), payloadIndex, stats[payloadIndex], PackageKindMaxPayloadBytes(*kind), label);
  if (!payload) return std::nullopt;

  Package package;
  package.kind = *kind;
  package.formatVersion = static_cast<int>(format);
  package.payloadName = std::move(payloadName);
  package.payload = std::move(*payload);
  return package;
}

std::optional<Package> PackageReader::OpenAs(const std::vector<uint8_t>& bytes, std::string_view label,
                                             PackageKind expected) {
  auto package = Open(bytes, label);
  if (package && package->kind != expected) {
    Fail(label, Str("is a ", PackageKindName(package->kind), " package, not a ", PackageKindName(expected)));
    return std::nullopt;
  }
  return package;
}

std::optional<std::vector<uint8_t>> PackageReader::ReadFile(const std::string& path, size_t maxBytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    LogError(Str("package ", path, ": cannot be opened (", std::generic_category().message(errno), ")"));
    return std::nullopt;
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, &std::fclose);
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  for (;;) {
    size_t n = std::fread(chunk, 1, sizeof chunk, file);
    if (n > 0) {
      if (bytes.size() + n > maxBytes) {
        LogError(Str("package ", path, ": is larger than the ", maxBytes, " bytes allowed"));
        return std::nullopt;
      }
      bytes.insert(bytes.end(), chunk, chunk + n);
    }
    if (n < sizeof chunk) break;
  }
  if (std::ferror(file)) {
    LogError(Str("package ", path, ": cannot be read"));
    return std::nullopt;
  }
  return bytes;
}

}  // namespace eng
