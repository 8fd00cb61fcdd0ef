/*
 * Runs the AssetDecoder readers on packages built in memory. One test feeds them well-formed
 * payloads and expects values and an empty log; the other walks a table of unfit ones and expects
 * no value and exactly one log line from each. Make wraps a payload as a package, Wav builds sound
 * bytes, and the shared fixtures supply the GLB.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/PackageReader.h"
#include "engine/assets/PackageWriter.h"
#include "engine/core/Log.h"
#include "tests/engine/assets/AssetFixtures.h"

namespace {

using eng::AssetDecoder;
using eng::Package;
using eng::PackageKind;

// The payload is copied by the length of its view, so a std::string may carry zero bytes, while a
// bare literal would end at its first one.
Package Make(PackageKind kind, std::string name, std::string_view payload) {
  return Package{kind, eng::kPackageFormatVersion, std::move(name),
                 std::vector<uint8_t>(payload.begin(), payload.end())};
}

// Builds a silent PCM WAV with a 44-byte header. riffExtra is added only to the RIFF size field,
// so a value above zero claims bytes that do not follow. Channels, bits and block size are each
// stored in a single byte and must stay below 256.
std::string Wav(uint16_t channels, uint32_t rate, uint16_t bits, uint32_t dataBytes, uint32_t riffExtra = 0) {
  std::vector<uint8_t> b = {'R', 'I', 'F', 'F'};
  // The 36 counts what lies between this field and the samples: 4 for WAVE, 24 for the fmt chunk
  // and 8 for the data chunk's header.
  fixtures::PutU32(b, 36 + dataBytes + riffExtra);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  fixtures::PutU32(b, 16);
  b.insert(b.end(), {1, 0, uint8_t(channels), 0});
  fixtures::PutU32(b, rate);
  // Bytes per second: 44100 Hz, mono, 16 bits gives 88200, and the block size below becomes 2.
  fixtures::PutU32(b, rate * channels * bits / 8);
  b.insert(b.end(), {uint8_t(channels * bits / 8), 0, uint8_t(bits), 0, 'd', 'a', 't', 'a'});
  fixtures::PutU32(b, dataBytes);
  b.resize(b.size() + dataBytes, 0);
  return std::string(b.begin(), b.end());
}

TEST(AssetDecoder, ReadsEachKindItIsGiven) {
  // One capture spans the test, so a complaint fails the last check even when its reader still
  // returned a value.
  eng::LogCapture log;
  EXPECT_EQ(AssetDecoder::ReadText(Make(PackageKind::Text, "t.tsv", "id\tname\n1\tこけ\n"), "t"),
            "id\tname\n1\tこけ\n");
  auto data = AssetDecoder::ReadData(Make(PackageKind::Data, "d.json", R"({"items":[1,2]})"), "d");
  ASSERT_TRUE(data);
  EXPECT_EQ((*data)["items"].size(), 2u);
  auto ui = AssetDecoder::ReadUiTree(
      Make(PackageKind::Ui, "p.json", R"({"name":"Panel_Home","children":[{"name":"(Button)Setting"}]})"),
      "u");
  ASSERT_TRUE(ui);
  auto sound = AssetDecoder::ReadSound(Make(PackageKind::Sound, "s.wav", Wav(1, 44100, 16, 44100)), "s");
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->sampleRate, 44100);
  EXPECT_EQ(sound->channels, 1);
  // 44100 data bytes at 88200 bytes per second.
  EXPECT_DOUBLE_EQ(sound->seconds, 0.5);
  // ReadScene looks for a root by name, so the fixture's "Tri" is renamed to the name passed
  // below.
  auto glb = fixtures::TriangleGlb([](nlohmann::json& j) { j["nodes"][0]["name"] = "Home"; });
  Package scene{PackageKind::Scene, 1, "home.glb", glb};
  EXPECT_TRUE(AssetDecoder::ReadScene(scene, "s", "Home"));
  // GoogleTest evaluates the streamed message only on failure, so lines()[0] is not read from an
  // empty log.
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
}

TEST(AssetDecoder, RefusesPayloadsOfTheWrongShape) {
  auto glb = fixtures::TriangleGlb();
  struct Case {
    const char* name;
    // Tells whether the reader gave a value; converting to bool lets readers with different result
    // types share the table.
    std::function<bool()> read;
    const char* expected;
  } cases[] = {
      {"wrong kind",
       [] { return bool(AssetDecoder::ReadTexture(Make(PackageKind::Sound, "a.wav", "RIFF"), "p")); },
       "is a sound package, not a texture"},
      {"bad UTF-8",
       [] { return bool(AssetDecoder::ReadText(Make(PackageKind::Text, "a.txt", "ok\xC0\xAF"), "p")); },
       "not valid UTF-8"},
      {"surrogate",
       [] { return bool(AssetDecoder::ReadText(Make(PackageKind::Text, "a.txt", "\xED\xA0\x80"), "p")); },
       "not valid UTF-8"},
      {"data array",
       [] { return bool(AssetDecoder::ReadData(Make(PackageKind::Data, "a.json", "[1]"), "p")); },
       "data is not a JSON object"},
      {"data broken",
       [] { return bool(AssetDecoder::ReadData(Make(PackageKind::Data, "a.json", "{\"a\":"), "p")); },
       "is not valid JSON"},
      {"ui nameless child",
       [] {
         // The nameless element is the first child of A, so the reported path falls back to its
         // index, #0.
         return bool(AssetDecoder::ReadUiTree(
             Make(PackageKind::Ui, "a.json", R"({"name":"Panel","children":[{"name":"A","children":[{}]}]})"),
             "p"));
       },
       "UI tree Panel/A/#0: an element needs a text \"name\""},
      {"ui children not a list",
       [] {
         return bool(
             AssetDecoder::ReadUiTree(Make(PackageKind::Ui, "a.json", R"({"name":"P","children":3})"), "p"));
       },
       "\"children\" must be a list"},
      {"wav truncated",
       [] {
         // The header promises 36 + 100 + 50 = 186 bytes after the size field, but only 136
         // follow.
         return bool(
             AssetDecoder::ReadSound(Make(PackageKind::Sound, "a.wav", Wav(1, 44100, 16, 100, 50)), "p"));
       },
       "is truncated"},
      {"wav 12 bits",
       [] {
         return bool(AssetDecoder::ReadSound(Make(PackageKind::Sound, "a.wav", Wav(1, 44100, 12, 100)), "p"));
       },
       "12 bits per sample"},
      {"ogg without vorbis",
       [] {
         return bool(
             AssetDecoder::ReadSound(Make(PackageKind::Sound, "a.ogg", "OggS" + std::string(60, '\0')), "p"));
       },
       "without Vorbis"},
      {"font garbage",
       [] {
         return bool(AssetDecoder::ReadFont(Make(PackageKind::Font, "a.otf", std::string(64, 'z')), "p"));
       },
       "not an OpenType or TrueType font"},
      {"scene without its root",
       [&] {
         return bool(AssetDecoder::ReadScene(Package{PackageKind::Scene, 1, "a.glb", glb}, "p", "Home"));
       },
       "scene has no root object named \"Home\""},
      {"template as scene",
       [&] {
         // "Tri" does exist in this GLB, so the package kind is left as the only reason to refuse.
         return bool(AssetDecoder::ReadScene(Package{PackageKind::Template, 1, "a.glb", glb}, "p", "Tri"));
       },
       "is a template package, not a scene"},
  };
  for (const auto& c : cases) {
    eng::LogCapture log;
    EXPECT_FALSE(c.read()) << c.name;
    // ASSERT rather than EXPECT, because the message below reads lines()[0].
    ASSERT_EQ(log.lines().size(), 1u) << c.name;
    EXPECT_TRUE(log.Contains(c.expected)) << c.name << ": " << log.lines()[0];
  }
}

}  // namespace
