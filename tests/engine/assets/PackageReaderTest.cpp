#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetLimits.h"
#include "engine/assets/Package.h"
#include "engine/assets/PackageReader.h"
#include "engine/assets/PackageWriter.h"
#include "engine/core/Log.h"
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
    EXPECT_EQ(package->payload, payload);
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
  for (size_t i = 0; i + 30 < a.size(); ++i) {
    if (a[i] == 'P' && a[i + 1] == 'K' && a[i + 2] == 3 && a[i + 3] == 4) {
      EXPECT_EQ(a[i + 10] | a[i + 11] << 8, 0);
      EXPECT_EQ(a[i + 12] | a[i + 13] << 8, (1 << 5) | 1);
      ++headers;
    }
  }
  EXPECT_EQ(headers, 2u);
}

// The compression method of the zip entry named `name` (0 stored, 8 deflated), from its local header;
// -1 when there is none.
int CompressionOf(const std::vector<uint8_t>& zip, std::string_view name) {
  auto u16 = [&](size_t at) { return zip[at] | zip[at + 1] << 8; };
  auto u32 = [&](size_t at) { return static_cast<size_t>(u16(at)) | static_cast<size_t>(u16(at + 2)) << 16; };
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
      {PackageKind::Sound, "clip.wav", 8},      {PackageKind::Text, "table.tsv", 8},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> zip = PackageWriter::Build(c.kind, c.payload, std::vector<uint8_t>(4096, 0));
    EXPECT_EQ(CompressionOf(zip, c.payload), c.method) << c.payload;
    EXPECT_EQ(CompressionOf(zip, "package.json"), 8) << c.payload;
  }
}

TEST(PackageReader, RefusesBadPackagesWithOneClearLine) {
  const auto good = TextPackage(std::string(4000, 'a'));
  std::vector<uint8_t> truncated(good.begin(), good.begin() + long(good.size() / 2));
  std::vector<uint8_t> corrupt = good;
  // The payload "table.tsv" sorts after "package.json"; spoil its compressed bytes.
  const size_t payloadHeader = Find(good, "table.tsv");
  corrupt[payloadHeader + 9 + 4] ^= 0x55;
  corrupt[payloadHeader + 9 + 5] ^= 0x55;
  std::vector<uint8_t> inconsistent = good;
  inconsistent[Find(good, "package.json") + 3] = 'X';  // the local header now disagrees with the directory
  const std::vector<uint8_t> emptyZip = {'P', 'K', 5, 6, 0, 0, 0, 0, 0, 0, 0,
                                         0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0};
  const std::string okManifest = R"({"kind":"text","format":1,"payload":"a.txt"})";

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* expected;
  } cases[] = {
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
  for (const auto& c : cases) {
    eng::LogCapture log;
    EXPECT_FALSE(PackageReader::Open(c.bytes, "resources/x.android")) << c.name;
    ASSERT_EQ(log.lines().size(), 1u) << c.name;
    EXPECT_TRUE(log.Contains("package resources/x.android: ")) << c.name << ": " << log.lines()[0];
    EXPECT_TRUE(log.Contains(c.expected)) << c.name << ": " << log.lines()[0];
  }
}

TEST(PackageReader, OpenAsRefusesAnotherKind) {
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
  auto bytes = PackageReader::ReadFile(big, 300);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->size(), 300u);
}

}  // namespace
