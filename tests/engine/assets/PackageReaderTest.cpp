/*
 * Checks that a package, a zip of one package.json and one payload file, reads back as it was
 * written and is refused with a log line when it is spoiled. PackageWriter makes the packages:
 * Build whole ones, BuildZip the entries just as a case lists them. The bytes go to PackageReader
 * in memory, or through OnDisk to a file that is mapped and opened in place. BadPackages feeds
 * both ways of opening, so a fault added there has to be reported in the same words by each.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetLimits.h"
#include "engine/assets/Package.h"
#include "engine/assets/PackageReader.h"
#include "engine/assets/PackageWriter.h"
#include "engine/core/Log.h"
#include "tests/support/PageResidency.h"
#include "tests/support/TestSupport.h"

namespace {

using eng::PackageKind;
using eng::PackageReader;
using eng::PackageWriter;
using eng::ZipEntry;

std::vector<uint8_t> Bytes(std::string_view s) {
  return {s.begin(), s.end()};
}

std::vector<uint8_t> TextPackage(std::string_view text = "id\tname\n1\tmoss\n") {
  return PackageWriter::Build(PackageKind::Text, "table.tsv", Bytes(text));
}

ZipEntry Manifest(std::string_view text) {
  return {"package.json", Bytes(text), true};
}

// Gives the first match, or npos. Local headers come before the directory in a zip, so an entry's
// name is found in its local header, not in the directory's copy. BadPackages uses the result as
// an offset unchecked and so relies on the name being there.
size_t Find(const std::vector<uint8_t>& hay, std::string_view needle) {
  auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end());
  return it == hay.end() ? std::string::npos : size_t(it - hay.begin());
}

TEST(PackageReader, ReadsBackWhatTheWriterMadeForEveryKind) {
  struct Case {
    PackageKind kind;
    const char* payloadName;
  } cases[] = {{PackageKind::Template, "node.glb"}, {PackageKind::Texture, "apple.png"},
               {PackageKind::Sound, "click.wav"},   {PackageKind::Sound, "loop.ogg"},
               {PackageKind::Text, "course.tsv"},   {PackageKind::Data, "config.json"},
               {PackageKind::Ui, "panel.json"},     {PackageKind::Scene, "home.glb"},
               {PackageKind::Font, "mplus.otf"}};
  const std::vector<uint8_t> payload = Bytes(std::string(5000, 'x') + "end");
  for (const auto& c : cases) {
    eng::LogCapture log;
    auto bytes = PackageWriter::Build(c.kind, c.payloadName, payload);
    auto package = PackageReader::Open(bytes, "case");
    ASSERT_TRUE(package) << c.payloadName;
    EXPECT_EQ(package->kind, c.kind);
    EXPECT_EQ(package->payloadName, c.payloadName);
    EXPECT_EQ(std::vector<uint8_t>(package->payload.begin(), package->payload.end()), payload);
    EXPECT_EQ(package->formatVersion, eng::kPackageFormatVersion);
    EXPECT_TRUE(log.lines().empty());
  }
}

TEST(PackageReader, WriterIsDeterministicAndStampsNoTime) {
  auto a = TextPackage();
  auto b = TextPackage();
  EXPECT_EQ(a, b);
  // Every local header carries the fixed 1980-01-01 00:00 stamp.
  size_t headers = 0;
  // A local header holds the time at offset 10 and the date at 12, low byte first. A date is the
  // years since 1980 times 512, plus the month times 32, plus the day: 0 + 32 + 1 = 33 here.
  for (size_t i = 0; i + 30 < a.size(); ++i) {
    if (a[i] == 'P' && a[i + 1] == 'K' && a[i + 2] == 3 && a[i + 3] == 4) {
      EXPECT_EQ(a[i + 10] | a[i + 11] << 8, 0);
      EXPECT_EQ(a[i + 12] | a[i + 13] << 8, (1 << 5) | 1);
      ++headers;
    }
  }
  // One for package.json and one for the payload; without the count, a loop that matched nothing
  // would pass.
  EXPECT_EQ(headers, 2u);
}

// The compression method of the zip entry named `name` (0 stored, 8 deflated), from its local header;
// -1 when there is none.
int CompressionOf(const std::vector<uint8_t>& zip, std::string_view name) {
  auto u16 = [&](size_t at) { return zip[at] | zip[at + 1] << 8; };
  auto u32 = [&](size_t at) { return static_cast<size_t>(u16(at)) | static_cast<size_t>(u16(at + 2)) << 16; };
  // Steps from one local header to the next and ends at the first other signature, where the
  // directory begins. A step is the 30 fixed bytes, the name, the extra field and the data, so the
  // walk needs the compressed size to stand in the local header, at offset 18.
  for (size_t at = 0; at + 30 <= zip.size() && u32(at) == 0x04034b50;) {
    const size_t nameLength = static_cast<size_t>(u16(at + 26)), extra = static_cast<size_t>(u16(at + 28));
    const std::string entry(zip.begin() + static_cast<std::ptrdiff_t>(at + 30),
                            zip.begin() + static_cast<std::ptrdiff_t>(at + 30 + nameLength));
    if (entry == name) return u16(at + 8);
    at += 30 + nameLength + extra + u32(at + 18);
  }
  return -1;
}

// What is compressed already, or deflates little and is read at start (font faces), is stored as it is;
// the rest is deflated. Every payload here is zeros, which deflate to almost nothing.
TEST(PackageReader, WhatDeflatesLittleIsStoredAndTheRestDeflated) {
  struct Case {
    PackageKind kind;
    const char* payload;
    int method;
  };
  const Case cases[] = {
      {PackageKind::Texture, "picture.png", 0}, {PackageKind::Sound, "clip.ogg", 0},
      {PackageKind::Font, "face.otf", 0},       {PackageKind::Font, "face.ttf", 0},
      {PackageKind::Sound, "clip.wav", 0},      {PackageKind::Text, "table.tsv", 8},
      {PackageKind::Template, "node.glb", 8},
  };
  for (const Case& c : cases) {
    // A method of 0 can therefore only come from the writer's rule for that payload, not from
    // deflate failing to save space.
    const std::vector<uint8_t> zip = PackageWriter::Build(c.kind, c.payload, std::vector<uint8_t>(4096, 0));
    EXPECT_EQ(CompressionOf(zip, c.payload), c.method) << c.payload;
    EXPECT_EQ(CompressionOf(zip, "package.json"), 8) << c.payload;
  }
}

struct BadCase {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* expected;
};

// Packages every way of opening one refuses, with the words its one log line holds.
std::vector<BadCase> BadPackages() {
  const auto good = TextPackage(std::string(4000, 'a'));
  // A zip keeps its end record last, so half a file has nothing left to find the entries by.
  std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
  std::vector<uint8_t> corrupt = good;
  // The payload "table.tsv" sorts after "package.json"; spoil its compressed bytes.
  const size_t payloadHeader = Find(good, "table.tsv");
  // The name is 9 bytes long and the data follows it, so these are bytes 4 and 5 of the deflate
  // stream. Headers and directory stay intact, which leaves the fault to show only when the
  // payload is unpacked and checked.
  corrupt[payloadHeader + 9 + 4] ^= 0x55;
  corrupt[payloadHeader + 9 + 5] ^= 0x55;
  std::vector<uint8_t> inconsistent = good;
  inconsistent[Find(good, "package.json") + 3] = 'X';  // the local header now disagrees with the directory
  // A lone end record, 22 bytes with its counts at zero: a well-formed zip that holds nothing, so
  // it gets as far as the entry count.
  const std::vector<uint8_t> emptyZip = {'P', 'K', 5, 6, 0, 0, 0, 0, 0, 0, 0,
                                         0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0};
  const std::string okManifest = R"({"kind":"text","format":1,"payload":"a.txt"})";

  // Each case has to be sound up to the check it names, since only one line may be logged. Leaving
  // "payload" out of the manifest is no fault of its own: such cases still reach the checks on the
  // payload's name and size. The last payload is one byte over the limit, and its message spells
  // that limit out, so a change of kMaxTextBytes has to be made here too.
  return {
      {"empty", {}, "is empty"},
      {"not a zip", Bytes("id\tname\n1\tmoss\n"), "is not a valid package"},
      {"truncated", truncated, "is not a valid package"},
      {"corrupt payload", corrupt, "is corrupt"},
      {"local header disagrees", inconsistent, "is not a valid package"},
      {"no entries", emptyZip, "holds 0 entries"},
      {"three entries",
       PackageWriter::BuildZip(
           {Manifest(okManifest), {"a.txt", Bytes("a"), true}, {"b.txt", Bytes("b"), true}}),
       "holds 3 entries"},
      {"no package.json", PackageWriter::BuildZip({{"a.txt", Bytes("a"), true}, {"b.txt", Bytes("b"), true}}),
       "has no package.json"},
      {"manifest not JSON", PackageWriter::BuildZip({Manifest("{kind: text"), {"a.txt", Bytes("a"), true}}),
       "is not valid JSON"},
      {"manifest not object", PackageWriter::BuildZip({Manifest("[1,2]"), {"a.txt", Bytes("a"), true}}),
       "is not a JSON object"},
      {"unknown kind",
       PackageWriter::BuildZip({Manifest(R"({"kind":"movie","format":1})"), {"a.txt", Bytes("a"), true}}),
       "unknown kind \"movie\""},
      {"no format", PackageWriter::BuildZip({Manifest(R"({"kind":"text"})"), {"a.txt", Bytes("a"), true}}),
       "no whole-number \"format\""},
      {"newer format",
       PackageWriter::BuildZip({Manifest(R"({"kind":"text","format":2})"), {"a.txt", Bytes("a"), true}}),
       "has package format 2"},
      {"payload named otherwise",
       PackageWriter::BuildZip(
           {Manifest(R"({"kind":"text","format":1,"payload":"b.txt"})"), {"a.txt", Bytes("a"), true}}),
       "names a payload other than"},
      {"payload of another kind",
       PackageWriter::BuildZip({Manifest(R"({"kind":"texture","format":1})"), {"a.txt", Bytes("a"), true}}),
       "is not a file a texture package holds"},
      {"payload in a folder",
       PackageWriter::BuildZip({Manifest(R"({"kind":"text","format":1})"), {"../a.txt", Bytes("a"), true}}),
       "is not a plain file name"},
      {"payload too large",
       PackageWriter::BuildZip(
           {Manifest(R"({"kind":"text","format":1})"),
            {"a.txt", std::vector<uint8_t>(eng::AssetLimits::kMaxTextBytes + 1, 'a'), true}}),
       "more than the 4194304 allowed"},
  };
}

TEST(PackageReader, RefusesBadPackagesWithOneClearLine) {
  for (const auto& c : BadPackages()) {
    eng::LogCapture log;
    EXPECT_FALSE(PackageReader::Open(c.bytes, "resources/x.android")) << c.name;
    ASSERT_EQ(log.lines().size(), 1u) << c.name;
    EXPECT_TRUE(log.Contains("package resources/x.android: ")) << c.name << ": " << log.lines()[0];
    EXPECT_TRUE(log.Contains(c.expected)) << c.name << ": " << log.lines()[0];
  }
}

TEST(PackageReader, OpenAsRefusesAnotherKind) {
  // Four bytes are no playable WAV, yet the package opens as a sound below: the reader does not
  // look into the payload's format.
  auto sound = PackageWriter::Build(PackageKind::Sound, "click.wav", Bytes("RIFF"));
  eng::LogCapture log;
  EXPECT_FALSE(PackageReader::OpenAs(sound, "p", PackageKind::Texture));
  EXPECT_TRUE(log.Contains("package p: is a sound package, not a texture"));
  EXPECT_TRUE(PackageReader::OpenAs(sound, "p", PackageKind::Sound));
}

TEST(PackageReader, ReadFileNamesAMissingOrOversizedFile) {
  auto dir = mtest::ScratchDir("package-file");
  eng::LogCapture log;
  const std::string missing = (dir / "missing.android").string();
  EXPECT_FALSE(PackageReader::ReadFile(missing));
  EXPECT_TRUE(log.Contains("package " + missing + ": cannot be opened"));

  const std::string big = (dir / "big.android").string();
  std::ofstream(big, std::ios::binary) << std::string(300, 'x');
  EXPECT_FALSE(PackageReader::ReadFile(big, 200));
  EXPECT_TRUE(log.Contains("larger than the 200 bytes allowed"));
  // The limit is inclusive: 300 bytes pass a limit of 300.
  auto bytes = PackageReader::ReadFile(big, 300);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 300u);
}

// A package file opened in place: written to disk and mapped.
std::shared_ptr<const eng::MappedFile> OnDisk(const std::vector<uint8_t>& bytes, const std::string& name) {
  const auto path = mtest::ScratchDir("package-mapped") / name;
  // The stream is a temporary that closes at the semicolon; left open, it could still hold bytes
  // the mapping below would miss.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::string error;
  return eng::MappedFile::Open(path.string(), PackageReader::kDefaultMaxFileBytes, &error);
}

// By default 20557 bytes: five pages of 4096 and part of a sixth. i * 7 alone repeats every 256
// bytes and would make the pages alike; i / 251 shifts it, so byte 0 is 0 but byte 4096 is 16, and
// a view one page off does not compare equal.
std::vector<uint8_t> Face(size_t size = 5 * 4096 + 77) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return bytes;
}

// Overwrites four bytes in place, low byte first as zip numbers are: 100 becomes 100, 0, 0, 0. The
// vector does not grow, so `at` + 4 must lie within it.
void Put32(std::vector<uint8_t>& zip, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) zip[at + size_t(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// A stored payload opened in place is a view into the mapping, checked and with its pages given back; a
// deflated one is a copy. Both hold what Open reads, and the mapping lives as long as the payload does.
TEST(PackageReader, AStoredPayloadIsOpenedInPlaceAndADeflatedOneCopied) {
  const auto face = Face();
  const auto stored = PackageWriter::Build(PackageKind::Font, "face.otf", face);
  const auto deflated = TextPackage(std::string(9000, 'm'));
  eng::LogCapture log;
  for (bool mapped : {true, false}) {
    auto file = mapped ? OnDisk(stored, "face.android") : eng::MappedFile::FromBytes(stored);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->mapped(), mapped);
    auto package = PackageReader::OpenMapped(file, "face", PackageKind::Font);
    ASSERT_TRUE(package);
    EXPECT_EQ(package->payloadName, "face.otf");
    EXPECT_TRUE(package->payloadIsView());
    EXPECT_GE(package->payload.data(), file->data());
    EXPECT_LE(package->payload.data() + package->payload.size(), file->data() + file->size());
    // Has to come before the payload is compared below, because reading the bytes brings their
    // pages back in.
    if (mapped && mtest::PageResidencyKnown()) {
      EXPECT_EQ(mtest::ResidentPages(package->payload.data(), package->payload.size()), 0u)
          << "the pages the CRC check read stay resident";
    }
    // Watches the mapping without owning it. After the reset only the package can keep it alive,
    // and if it did not, the comparison below would read freed memory, hence the ASSERT.
    const std::weak_ptr<const eng::MappedFile> alive = file;
    file.reset();
    ASSERT_FALSE(alive.expired()) << "the payload does not keep its mapping";
    EXPECT_EQ(std::vector<uint8_t>(package->payload.begin(), package->payload.end()), face);
    package.reset();
    EXPECT_TRUE(alive.expired());
  }
  auto text = PackageReader::OpenMapped(OnDisk(deflated, "table.android"), "table");
  ASSERT_TRUE(text);
  EXPECT_FALSE(text->payloadIsView());
  const auto copied = PackageReader::Open(deflated, "table")->payload;
  EXPECT_EQ(std::vector<uint8_t>(text->payload.begin(), text->payload.end()),
            std::vector<uint8_t>(copied.begin(), copied.end()));
  EXPECT_TRUE(log.lines().empty());
}

// Opened in place, a package is refused for everything Open refuses, and for a stored payload whose bytes,
// local header or place in the file do not hold up; each with one line and no package.
TEST(PackageReader, OpenedInPlaceRefusesBadPackagesWithOneClearLine) {
  const auto good = PackageWriter::Build(PackageKind::Font, "face.otf", Face());
  const size_t local = 0, data = 30 + 8;  // the payload's entry comes first ("face.otf" < "package.json")
  ASSERT_EQ(Find(good, "face.otf"), local + 30);
  // The first directory record. Face's bytes cannot match by chance: neighbours go up by 7 or 8,
  // modulo 256, while 'K' is 5 below 'P'. A record has 46 fixed bytes before its name, which the
  // ASSERT below uses to confirm the entry.
  const size_t record = Find(good, "PK\1\2");
  ASSERT_NE(record, std::string::npos);
  ASSERT_EQ(good[record + 46], 'f');
  const size_t manifestHeader = Find(good, "package.json") - 30;  // its local header's, the first mention
  auto spoil = [&](auto change) {
    auto bytes = good;
    change(bytes);
    return bytes;
  };
  // In a local header, offset 18 is the compressed size and 28 the extra field's length; in a
  // directory record, 20 and 24 are the compressed and full sizes and 42 the place of the local
  // header. The lie about the sizes keeps both equal, as a stored entry needs, but the data starts
  // at 38, so a length of the whole file ends 38 bytes beyond it. The record moved to the other
  // entry finds a real header there, with another name.
  const BadCase stored[] = {
      {"stored payload corrupt", spoil([&](auto& b) { b[data + 3000] ^= 0x40; }), "is corrupt"},
      {"cut inside the payload", std::vector<uint8_t>(good.begin(), good.begin() + 9000),
       "not a valid package"},
      {"local header lies about the size", spoil([&](auto& b) { Put32(b, local + 18, 100); }),
       "not a valid package"},
      {"local header's extra field runs past the file", spoil([&](auto& b) { b[local + 28] = 0xff; }),
       "not a valid package"},
      {"directory record points past the file", spoil([&](auto& b) { Put32(b, record + 42, 0x7fffff00); }),
       "not a valid package"},
      {"directory record points at the other entry",
       spoil([&](auto& b) { Put32(b, record + 42, uint32_t(manifestHeader)); }), "not a valid package"},
      {"directory record lies about the sizes", spoil([&](auto& b) {
         Put32(b, record + 20, uint32_t(b.size()));
         Put32(b, record + 24, uint32_t(b.size()));
       }),
       "not a valid package"},
      {"another kind", PackageWriter::Build(PackageKind::Sound, "click.ogg", Face()),
       "is a sound package, not a font"},
  };
  // A failed ASSERT returns from the lambda only, so the remaining cases still run. `file` goes at
  // the same point, which ends this mapping before OnDisk writes x.android again.
  auto refuses = [](const BadCase& c, std::optional<PackageKind> expected) {
    eng::LogCapture log;
    auto file = OnDisk(c.bytes, "x.android");
    ASSERT_TRUE(file) << c.name;
    EXPECT_FALSE(PackageReader::OpenMapped(file, "resources/x.android", expected)) << c.name;
    ASSERT_EQ(log.lines().size(), 1u) << c.name;
    EXPECT_TRUE(log.Contains("package resources/x.android: ")) << c.name << ": " << log.lines()[0];
    EXPECT_TRUE(log.Contains(c.expected)) << c.name << ": " << log.lines()[0];
  };
  // Opened without an expected kind, as in Open; asking for one could report a mismatch in place
  // of the fault the case is about.
  for (const auto& c : BadPackages()) refuses(c, std::nullopt);
  for (const auto& c : stored) refuses(c, PackageKind::Font);
}

}  // namespace
