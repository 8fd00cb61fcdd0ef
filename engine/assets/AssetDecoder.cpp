/*
 * Turns a package's payload into a usable asset, or logs why it cannot and returns nothing. Each
 * package reader first checks the package's kind, then hands the payload to a parser or checker.
 * The checkers for sound, fonts and UI trees do not log: they write a reason into an optional
 * string, and the reader adds the package label. They can therefore also be used on bytes that are
 * in no package. Sounds and fonts are checked by their headers only and keep their encoded bytes.
 */
#include "engine/assets/AssetDecoder.h"

#include <cstring>

#include "engine/assets/GltfReader.h"
#include "engine/assets/ImageCodec.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

void Fail(std::string_view label, std::string_view what) {
  LogError(Str("package ", label, ": ", what));
}

bool IsKind(PackageKind actual, PackageKind kind, std::string_view label) {
  if (actual == kind) return true;
  Fail(label, Str("is a ", PackageKindName(actual), " package, not a ", PackageKindName(kind)));
  return false;
}
bool IsKind(const Package& p, PackageKind kind, std::string_view label) {
  return IsKind(p.kind, kind, label);
}
// A view without a copy, valid only as long as the bytes it points into.
std::string_view Text(const SharedBytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Little-endian, as WAV and Ogg store numbers: bytes 44 AC 00 00 give 0xAC44, or 44100. Building
// from single bytes works at any alignment and on any host. The caller must make sure that four
// bytes are there.
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
// Big-endian, the byte order of font files: 00 01 00 00 gives 0x00010000.
uint32_t U32BE(const uint8_t* p) {
  return uint32_t(p[3]) | uint32_t(p[2]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[0]) << 24;
}
uint16_t U16(const uint8_t* p) {
  return uint16_t(p[0] | p[1] << 8);
}
uint16_t U16BE(const uint8_t* p) {
  return uint16_t(p[1] | p[0] << 8);
}

// Walks the RIFF chunks in file order, taking the format from "fmt " and the length from "data"
// and stepping over others. The two may come in either order, because the duration is worked out
// only after the walk. If a chunk is repeated, the last one counts.
std::optional<SoundAsset> ReadWav(const SharedBytes& b, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<SoundAsset> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
    return fail("is not a RIFF/WAVE file");
  // The RIFF size leaves out its own 8-byte header. The sum is made in 64 bits, so a size near 4
  // GB cannot wrap round and pass.
  if (uint64_t(U32(b.data() + 4)) + 8 > b.size())
    return fail("is truncated (its RIFF size is larger than the file)");
  SoundAsset s;
  s.format = SoundFormat::Wav;
  int bits = 0, blockAlign = 0;
  bool haveFormat = false;
  uint64_t dataBytes = 0;
  bool haveData = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const uint8_t* chunk = b.data() + at;
    const uint64_t length = U32(chunk + 4);
    // The loop condition guarantees at + 8 <= size, so this subtraction cannot go below zero.
    // Passing it means the whole chunk can be read.
    if (length > b.size() - at - 8)
      return fail(Str("chunk \"", std::string(reinterpret_cast<const char*>(chunk), 4),
                      "\" runs past the end of the file"));
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The fields read below end at byte 24 of the chunk: its 8-byte header and 16 bytes of
      // format.
      if (length < 16) return fail("has a format chunk that is too short");
      const uint16_t tag = U16(chunk + 8);
      s.channels = U16(chunk + 10);
      s.sampleRate = static_cast<int>(U32(chunk + 12));
      blockAlign = U16(chunk + 20);
      bits = U16(chunk + 22);
      if (tag != 1 && tag != 3 && tag != 0xFFFE)
        return fail(Str("uses sample format ", tag, "; PCM or float is needed"));
      if (s.channels < 1 || s.channels > 8) return fail(Str("has ", s.channels, " channels"));
      if (s.sampleRate < 8000 || s.sampleRate > 192000)
        return fail(Str("has a sample rate of ", s.sampleRate));
      if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return fail(Str("has ", bits, " bits per sample"));
      // For 16-bit stereo the block must be 2 * 16 / 8 = 4 bytes. As channels and bits are already
      // checked, an accepted block size is at least 1, which makes the later divisions by it
      // possible.
      if (blockAlign != s.channels * bits / 8) return fail("has a block size that does not match its format");
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      dataBytes = length;
      haveData = true;
    }
    // Chunks start on even offsets, so an odd length has a padding byte: a length of 5 moves on by
    // 8 + 5 + 1 = 14. If that last padding byte is absent, the position ends up past the end and
    // the loop stops.
    at += 8 + static_cast<size_t>(length) + (length & 1);
  }
  if (!haveFormat) return fail("has no format chunk");
  if (!haveData) return fail("has no data chunk");
  if (dataBytes % static_cast<uint64_t>(blockAlign) != 0)
    return fail("has a data chunk that ends inside a sample");
  const uint64_t frames = dataBytes / static_cast<uint64_t>(blockAlign);  // whole sample frames
  // With 4-byte blocks at 44,100 Hz, 176,400 bytes are 44,100 frames, which is 1 second.
  s.seconds = static_cast<double>(frames) / s.sampleRate;
  s.bytes = b;
  return s;
}

// Reads only the first page, enough for the channel count and sample rate. It does not work out
// the duration, so seconds keeps its default value.
std::optional<SoundAsset> ReadOgg(const SharedBytes& b, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<SoundAsset> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // First page: "OggS", version 0, segment table, then the Vorbis identification packet.
  if (b.size() < 28 || std::memcmp(b.data(), "OggS", 4) != 0 || b[4] != 0) return fail("is not an Ogg file");
  // Byte 26 counts the entries of the segment table, which starts at byte 27, and the first packet
  // follows the table. With one segment the packet starts at 28 and the file needs at least 58
  // bytes.
  const size_t segments = b[26];
  const size_t packet = 27 + segments;
  if (b.size() < packet + 30) return fail("is truncated in its first page");
  if (std::memcmp(b.data() + packet, "\x01vorbis", 7) != 0)
    return fail("is an Ogg file without Vorbis sound");
  SoundAsset s;
  s.format = SoundFormat::Ogg;
  s.channels = b[packet + 11];
  s.sampleRate = static_cast<int>(U32(b.data() + packet + 12));
  if (s.channels < 1 || s.channels > 8 || s.sampleRate < 8000 || s.sampleRate > 192000)
    return fail("has a Vorbis header with an unusable channel count or sample rate");
  s.bytes = b;
  return s;
}

// Checks an element and then its children, depth first, stopping at the first fault. An element
// without "children" is a leaf and passes. The path grows with each level, so an error tells where
// the fault is, such as "root/panel/#2: an element needs a text "name"".
bool CheckUiElement(const nlohmann::json& e, const std::string& path, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  if (!e.is_object()) return fail("an element must be an object");
  auto name = e.find("name");
  if (name == e.end() || !name->is_string()) return fail("an element needs a text \"name\"");
  auto children = e.find("children");
  if (children == e.end()) return true;
  if (!children->is_array()) return fail("\"children\" must be a list");
  for (size_t i = 0; i < children->size(); ++i) {
    const auto& c = (*children)[i];
    // A child without a usable name is called by its index, so the error about the missing name
    // can still point to it.
    const std::string childName = c.is_object() && c.contains("name") && c["name"].is_string()
                                      ? c["name"].get<std::string>()
                                      : Str("#", i);
    if (!CheckUiElement(c, Str(path, "/", childName), error)) return false;
  }
  return true;
}

}  // namespace

// Decodes each sequence to its code point, because the bit patterns alone would let forbidden
// encodings through. C3 A9 gives (3 << 6) | 0x29 = 0xE9 and passes; C0 80 gives 0 from two bytes
// and fails as overlong. Empty text is valid.
bool AssetDecoder::IsValidUtf8(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    uint32_t cp;
    if ((c & 0xE0) == 0xC0)
      len = 2, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0)
      len = 3, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0)
      len = 4, cp = c & 0x07;
    else
      return false;
    // A sequence cut off by the end of the text fails here, before its missing bytes are read.
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

bool AssetDecoder::CheckUiTree(const nlohmann::json& tree, std::string* error) {
  return CheckUiElement(tree,
                        tree.is_object() && tree.contains("name") && tree["name"].is_string()
                            ? tree["name"].get<std::string>()
                            : "root",
                        error);
}

// Goes by the first four bytes. Whatever does not start with "OggS" is tried as WAV, so unknown
// data gets the RIFF/WAVE error.
std::optional<SoundAsset> AssetDecoder::TryReadSound(const SharedBytes& bytes, std::string* error) {
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return ReadOgg(bytes, error);
  return ReadWav(bytes, error);
}

// Checks the font's type tag and that each table lies within the file; what the tables contain is
// not looked at.
bool AssetDecoder::CheckFont(const uint8_t* b, size_t size, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (size < 12) return fail("is too short to be a font");
  const uint32_t tag = U32BE(b);
  if (tag != 0x00010000u && tag != 0x4F54544Fu /* OTTO */ && tag != 0x74727565u /* true */)
    return fail("is not an OpenType or TrueType font");
  const size_t tables = U16BE(b + 4);
  // The directory is a 12-byte header and 16 bytes per table, so 10 tables need 172 bytes. This
  // check makes the entry reads in the loop stay in bounds.
  if (tables == 0 || 12 + tables * 16 > size) return fail("has a table directory that does not fit the file");
  for (size_t i = 0; i < tables; ++i) {
    const uint8_t* entry = b + 12 + i * 16;
    // Held in 64 bits, so the sum of two 32-bit values cannot wrap round and slip under the size.
    const uint64_t offset = U32BE(entry + 8), length = U32BE(entry + 12);
    if (offset + length > size) return fail("has a table that runs past the end of the file");
  }
  return true;
}

std::optional<std::string> AssetDecoder::ReadText(const Package& p, std::string_view label) {
  if (!IsKind(p, PackageKind::Text, label)) return std::nullopt;
  std::string text(p.payload.begin(), p.payload.end());
  if (!IsValidUtf8(text)) {
    Fail(label, "text is not valid UTF-8");
    return std::nullopt;
  }
  return text;
}

std::optional<nlohmann::json> AssetDecoder::ReadData(const Package& p, std::string_view label) {
  if (!IsKind(p, PackageKind::Data, label)) return std::nullopt;
  auto json = JsonReader::Parse(Text(p.payload), Str("package ", label));
  // A failed parse skips this check and is returned as the empty result; valid JSON whose top
  // level is a list or a number is refused.
  if (json && !json->is_object()) {
    Fail(label, "data is not a JSON object");
    return std::nullopt;
  }
  return json;
}

std::optional<nlohmann::json> AssetDecoder::ReadUiTree(const Package& p, std::string_view label) {
  if (!IsKind(p, PackageKind::Ui, label)) return std::nullopt;
  auto json = JsonReader::Parse(Text(p.payload), Str("package ", label));
  if (!json) return std::nullopt;
  std::string error;
  // Checked here once for the whole tree, so users of the result can rely on every element being
  // an object with a text name.
  if (!CheckUiTree(*json, &error)) {
    Fail(label, Str("UI tree ", error));
    return std::nullopt;
  }
  return json;
}

std::optional<Image> AssetDecoder::ReadTexture(const Package& p, std::string_view label) {
  if (!IsKind(p, PackageKind::Texture, label)) return std::nullopt;
  return ImageCodec::DecodePng(p.payload.data(), p.payload.size(), label);
}

std::optional<SoundAsset> AssetDecoder::ReadSound(const Package& p, std::string_view label) {
  if (!IsKind(p, PackageKind::Sound, label)) return std::nullopt;
  std::string error;
  auto sound = TryReadSound(p.payload, &error);
  if (!sound) Fail(label, Str("sound ", error));
  return sound;
}

std::optional<SharedBytes> AssetDecoder::ReadFont(const Package& p, std::string_view label) {
  if (!IsKind(p.kind, PackageKind::Font, label)) return std::nullopt;
  std::string error;
  if (!CheckFont(p.payload.data(), p.payload.size(), &error)) {
    Fail(label, Str("font ", error));
    return std::nullopt;
  }
  // Returns the payload still encoded, as the check above changes nothing.
  return p.payload;
}

std::optional<TemplateModel> AssetDecoder::ReadTemplate(const Package& p, std::string_view label) {
  if (!IsKind(p, PackageKind::Template, label)) return std::nullopt;
  return GltfReader::Read(p.payload.data(), p.payload.size(), label);
}

std::optional<TemplateModel> AssetDecoder::ReadScene(const Package& p, std::string_view label,
                                                     const std::string& sceneName) {
  if (!IsKind(p, PackageKind::Scene, label)) return std::nullopt;
  auto model = GltfReader::Read(p.payload.data(), p.payload.size(), label);
  // FindRoot gives a negative index when no root has that name. A scene that reads well but lacks
  // the expected root is refused here, not later when it is built.
  if (model && model->FindRoot(sceneName) < 0) {
    Fail(label, Str("scene has no root object named \"", sceneName, "\""));
    return std::nullopt;
  }
  return model;
}

}  // namespace eng
