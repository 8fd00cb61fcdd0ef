/*
 * Turns the bytes of a package, a zip of exactly two entries, into a Package, or logs the reason
 * and gives nothing. OpenZip does the checking for all the ways in: it opens the archive with
 * libzip, validates package.json and only then turns to the payload. That is copied out through
 * ReadEntry or, when a view is wanted and the payload is stored uncompressed, found within the
 * bytes by LocateStored. Open and OpenMapped wrap the result, and OpenAs adds a check of the kind.
 */
#include "engine/assets/PackageReader.h"

#include <zip.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#include "engine/assets/AssetLimits.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Log.h"

namespace eng {

// Matches the cap in OpenZip, so passing a larger limit to ReadFile or MapFile still does not let
// a bigger package open.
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
    // Plain char may be signed, which would make the bytes of a UTF-8 name negative and fail the
    // test for control characters below.
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

// The checks every entry passes before it is read: a size, no more than `cap`, not encrypted.
bool CheckEntry(const zip_stat_t& st, size_t cap, std::string_view label) {
  std::string name = st.name ? st.name : "?";
  // libzip marks in `valid` which fields it filled in, so the size means nothing until this bit is
  // seen.
  if (!(st.valid & ZIP_STAT_SIZE)) {
    Fail(label, Str("entry \"", name, "\" has no size"));
    return false;
  }
  if (st.size > cap) {
    Fail(label, Str("entry \"", name, "\" is ", st.size, " bytes, more than the ", cap, " allowed"));
    return false;
  }
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
    Fail(label, Str("entry \"", name, "\" is encrypted"));
    return false;
  }
  return true;
}

// Reads one entry completely, refusing entries larger than `cap`. The declared size is checked first, and
// the read itself is bounded too, so a header that lies about the size cannot make us allocate more; libzip
// checks the CRC when the last byte has been read.
std::optional<std::vector<uint8_t>> ReadEntry(zip_t* zip, zip_uint64_t index, const zip_stat_t& st,
                                              size_t cap, std::string_view label) {
  if (!CheckEntry(st, cap, label)) return std::nullopt;
  std::string name = st.name ? st.name : "?";
  std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(zip, index, 0));
  if (!file) {
    Fail(label, Str("entry \"", name, "\" cannot be opened: ", zip_strerror(zip)));
    return std::nullopt;
  }
  // CheckEntry has already held the size to `cap`, which bounds this allocation.
  std::vector<uint8_t> bytes(static_cast<size_t>(st.size));
  size_t got = 0;
  while (got < bytes.size()) {
    zip_int64_t n = zip_fread(file.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      Fail(label, Str("entry \"", name, "\" is corrupt: ", zip_file_strerror(file.get())));
      return std::nullopt;
    }
    // An early end leaves `got` short, which the comparison after the loop reports.
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  uint8_t extra = 0;
  // One more byte is asked for and must not come: 1 means the entry holds more than it declared,
  // and a negative result is an error libzip found at the end of the data. An entry of size 0
  // skips the loop, so this is its only read.
  zip_int64_t more = zip_fread(file.get(), &extra, 1);
  if (got != bytes.size() || more != 0) {
    Fail(label, Str("entry \"", name, "\" does not match its declared size of ", st.size, " bytes"));
    return std::nullopt;
  }
  return bytes;
}

// Zip numbers are little-endian and may start at any address, so they are put together byte by
// byte: 0x34 0x12 gives 0x1234.
uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(U16(p)) | static_cast<uint32_t>(U16(p + 2)) << 16;
}

struct Span {
  size_t offset = 0, size = 0;
};
// Fault has already been logged and must end the opening; NotInPlace logs nothing and leaves the
// entry to ReadEntry.
enum class Located { Found, Fault, NotInPlace };

// Finds where the stored entry `index` (the central directory's order, as libzip numbers entries) keeps
// its bytes: its directory record, then its local header at the offset the record gives. The record and
// the header must agree on the name, the method and (unless the sizes follow the data) the CRC and sizes,
// both must agree with what libzip read, and the data must end before the directory starts. A zip64
// entry is not located here (NotInPlace: it is read by libzip instead).
Located LocateStored(const uint8_t* d, size_t n, zip_uint64_t index, const zip_stat_t& st, Span& out,
                     std::string_view label) {
  const std::string name = st.name;
  auto fault = [&](std::string_view what) {
    Fail(label, Str("entry \"", name, "\" ", what));
    return Located::Fault;
  };
  constexpr size_t kEnd = 22, kRecord = 46, kLocal = 30;
  constexpr uint32_t kEndSig = 0x06054b50, kRecordSig = 0x02014b50, kLocalSig = 0x04034b50;
  if (n < kEnd) return fault("cannot be found: the file is too short");
  // The end record is the last one whose comment runs exactly to the end of the file.
  size_t end = n - kEnd + 1;
  // The comment's length is a 16-bit field, so the end record cannot start more than 0xffff bytes
  // before the last place it fits. In a file of 100 bytes the search runs from 78 down to 0.
  const size_t lowest = n - kEnd > 0xffff ? n - kEnd - 0xffff : 0;
  do {
    --end;
    // A signature that merely occurs inside the comment is passed over unless its own length field
    // also leads exactly to the end of the file.
    if (U32(d + end) == kEndSig && end + kEnd + U16(d + end + 20) == n) break;
    // Tested after the match, so the lowest position is still tried and `end` cannot drop below
    // zero.
    if (end == lowest) return fault("cannot be found: the directory's end record is missing");
  } while (true);
  const size_t dirSize = U32(d + end + 12), dirOffset = U32(d + end + 16);
  // The offset is compared first so that the subtraction cannot wrap. From here on the directory
  // is known to lie wholly before the end record.
  if (dirOffset > end || dirSize > end - dirOffset)
    return fault("cannot be found: the directory runs past the file");
  size_t at = dirOffset;
  for (zip_uint64_t i = 0;; ++i) {
    // The fixed part of a record must fit before any of its fields is read; this also ends the
    // walk when the directory holds fewer records than `index` needs.
    if (at + kRecord > dirOffset + dirSize || U32(d + at) != kRecordSig)
      return fault("has no record in the directory");
    // A record is its 46 fixed bytes plus name, extra field and comment: a 12-byte name with
    // nothing else gives 58. The check of `next` comes before the loop is left, so the name
    // compared further down lies inside the directory too.
    const size_t next = at + kRecord + U16(d + at + 28) + U16(d + at + 30) + U16(d + at + 32);
    if (next > dirOffset + dirSize) return fault("has a directory record that runs past the directory");
    if (i == index) break;
    at = next;
  }
  const uint8_t* record = d + at;
  const uint16_t flags = U16(record + 8), method = U16(record + 10), nameLength = U16(record + 28);
  const uint32_t crc = U32(record + 16), packed = U32(record + 20), size = U32(record + 24);
  const size_t local = U32(record + 42);
  // All ones in one of these fields says that the real value is in a zip64 extra field, which is
  // not parsed here.
  if (packed == 0xffffffffu || size == 0xffffffffu || local == 0xffffffffu) return Located::NotInPlace;
  if (std::string_view(reinterpret_cast<const char*>(record + kRecord), nameLength) != name)
    return fault("has a directory record of another name");
  if (method != ZIP_CM_STORE || packed != size) return fault("is not stored as it is");
  if (!(st.valid & ZIP_STAT_CRC) || st.crc != crc || st.size != size || st.comp_size != packed)
    return fault("has a directory record that disagrees with the archive");
  // Leaves room for the fixed 30 bytes of the header before the directory, again comparing before
  // subtracting.
  if (local > dirOffset || dirOffset - local < kLocal || U32(d + local) != kLocalSig)
    return fault("has no local header where the directory says");
  const uint8_t* header = d + local;
  // The header's own lengths must be used, since its extra field may differ in length from the one
  // in the directory. A header at 100 with an 8-byte name and a 4-byte extra field puts the data
  // at 100 + 30 + 8 + 4 = 142.
  const size_t localName = U16(header + 26), localExtra = U16(header + 28);
  const size_t data = local + kLocal + localName + localExtra;
  if (data > dirOffset || size > dirOffset - data) return fault("runs past the end of its data");
  // With bit 3 set the CRC and sizes come after the data, so the header's own fields are not
  // compared. The directory's values still have to match libzip's and the CRC computed below.
  const bool sizesFollow = (U16(header + 6) & 8) != 0 && (flags & 8) != 0;
  const bool headerAgrees =
      U16(header + 8) == method &&
      std::string_view(reinterpret_cast<const char*>(header + kLocal), localName) == name &&
      (sizesFollow || (U32(header + 14) == crc && U32(header + 18) == packed && U32(header + 22) == size));
  if (!headerAgrees) return fault("has a local header that disagrees with the directory");
  // libzip never reads the payload on this path, so its CRC has to be computed here.
  if (static_cast<uint32_t>(crc32(0L, d + data, static_cast<uInt>(size))) != crc)
    return fault("is corrupt: CRC error");
  out = Span{data, size};
  return Located::Found;
}

// What a package holds once its checks pass: the manifest's fields, and the payload copied out, or (when
// `inPlace` was asked and the payload is stored) where it lies in the bytes.
struct Opened {
  PackageKind kind = PackageKind::Text;
  int format = 0;
  std::string payloadName;
  std::vector<uint8_t> copy;
  // Callers decide by this and not by whether `copy` is empty, because a payload of no bytes also
  // gives an empty copy.
  std::optional<Span> inPlace;
};

// The manifest is read before the payload because its kind decides which extensions and how many
// bytes the payload may have.
std::optional<Opened> OpenZip(const uint8_t* data, size_t size, std::string_view label, bool inPlace) {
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
  // The 0 leaves the buffer with the caller, so the bytes must outlive the archive opened from
  // them.
  zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
  if (!source) {
    Fail(label, Str("cannot be read: ", zip_error_strerror(&error)));
    zip_error_fini(&error);
    return std::nullopt;
  }
  std::unique_ptr<zip_t, ZipCloser> zip(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error));
  if (!zip) {
    // A failed open leaves the source to us; after a successful one the archive owns it, and it
    // must not be freed here.
    zip_source_free(source);
    Fail(label, Str("is not a valid package (", zip_error_strerror(&error), ")"));
    zip_error_fini(&error);
    return std::nullopt;
  }
  zip_error_fini(&error);

  zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  // The fixed `stats` array and the choice of the payload as "the other entry" both rest on this
  // count.
  if (count != 2) {
    Fail(label, Str("holds ", count, " entries; a package holds package.json and one payload"));
    return std::nullopt;
  }

  // The names in these records belong to the archive and are valid only while `zip` is open, hence
  // the copy made for the payload's name.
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
  // Kept at 64 bits until it has been compared: 4294967297 cut down to a 32-bit int would become 1
  // and pass for format 1.
  const auto format = formatIt->get<int64_t>();
  if (format != kPackageFormatVersion) {
    Fail(label, Str("has package format ", format, "; this build reads format ", kPackageFormatVersion));
    return std::nullopt;
  }
  auto payloadIt = manifest->find("payload");
  // The "payload" field may be left out, but when present it must be text equal to the entry's
  // name.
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

  Opened opened;
  opened.kind = *kind;
  opened.format = static_cast<int>(format);
  const zip_stat_t& payloadStat = stats[payloadIndex];
  if (inPlace && (payloadStat.valid & ZIP_STAT_COMP_METHOD) && payloadStat.comp_method == ZIP_CM_STORE) {
    // LocateStored looks at neither the cap nor encryption, so both are checked before it runs.
    if (!CheckEntry(payloadStat, PackageKindMaxPayloadBytes(*kind), label)) return std::nullopt;
    Span span;
    Located found = LocateStored(data, size, payloadIndex, payloadStat, span, label);
    if (found == Located::Fault) return std::nullopt;
    if (found == Located::Found) opened.inPlace = span;
  }
  // Reached by compressed payloads, by zip64 entries and by calls that asked for a copy.
  if (!opened.inPlace) {
    auto payload = ReadEntry(zip.get(), payloadIndex, payloadStat, PackageKindMaxPayloadBytes(*kind), label);
    if (!payload) return std::nullopt;
    opened.copy = std::move(*payload);
  }
  opened.payloadName = std::move(payloadName);
  return opened;
}

// Without an expected kind every package passes.
bool IsExpected(PackageKind kind, std::optional<PackageKind> expected, std::string_view label) {
  if (!expected || kind == *expected) return true;
  Fail(label, Str("is a ", PackageKindName(kind), " package, not a ", PackageKindName(*expected)));
  return false;
}

}  // namespace

std::optional<Package> PackageReader::Open(const uint8_t* data, size_t size, std::string_view label) {
  auto opened = OpenZip(data, size, label, false);
  if (!opened) return std::nullopt;
  Package package;
  package.kind = opened->kind;
  package.formatVersion = opened->format;
  package.payloadName = std::move(opened->payloadName);
  package.payload = SharedBytes(std::move(opened->copy));
  return package;
}

std::optional<MappedPackage> PackageReader::OpenMapped(const std::shared_ptr<const MappedFile>& file,
                                                       std::string_view label,
                                                       std::optional<PackageKind> expected) {
  if (!file) {
    Fail(label, "is empty");
    return std::nullopt;
  }
  auto opened = OpenZip(file->data(), file->size(), label, true);
  if (!opened || !IsExpected(opened->kind, expected, label)) return std::nullopt;
  MappedPackage package;
  package.kind = opened->kind;
  package.formatVersion = opened->format;
  package.payloadName = std::move(opened->payloadName);
  // Only the view ties the package to the mapping; a copied payload stands on its own.
  if (opened->inPlace) {
    package.payload = MappedFile::View(file, opened->inPlace->offset, opened->inPlace->size);
    // The CRC check read every page of the payload; its user reads back only what it needs.
    file->Release(opened->inPlace->offset, opened->inPlace->size);
  } else {
    package.payload = SharedBytes(std::move(opened->copy));
  }
  return package;
}

std::optional<Package> PackageReader::OpenAs(const std::vector<uint8_t>& bytes, std::string_view label,
                                             PackageKind expected) {
  auto package = Open(bytes, label);
  // When Open gave nothing it has already logged why, so the kind is checked only on a package
  // that opened.
  if (package && !IsExpected(package->kind, expected, label)) return std::nullopt;
  return package;
}

std::optional<std::vector<uint8_t>> PackageReader::ReadFile(const std::string& path, size_t maxBytes) {
  std::string error;
  auto bytes = MappedFile::ReadAll(path, maxBytes, &error);
  if (!bytes) LogError(Str("package ", path, ": ", error));
  return bytes;
}

// A caller should stop on null: passing it on to OpenMapped would log a second line, "is empty",
// for the same file.
std::shared_ptr<const MappedFile> PackageReader::MapFile(const std::string& path, size_t maxBytes) {
  std::string error;
  auto file = MappedFile::Open(path, maxBytes, &error);
  if (!file) LogError(Str("package ", path, ": ", error));
  return file;
}

}  // namespace eng
