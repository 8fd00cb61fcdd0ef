// Font faces read by FreeType straight from a mapped package file.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/assets/PackageReader.h"
#include "engine/assets/PackageWriter.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontRegistry.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace {

using eng::PackageKind;
using eng::PackageReader;
using eng::ui::Font;
using eng::ui::FontRegistry;

std::vector<uint8_t> FaceFile() {
  std::ifstream in(std::string(uitest::kFontDir) + "Mplus1-Regular.otf", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The face packed as the content builder packs it (stored), written out; its path.
std::string FacePackage(const std::vector<uint8_t>& face) {
  const auto path = mtest::ScratchDir("mapped-font") / "mplus1-regular.android";
  const auto zip = eng::PackageWriter::Build(PackageKind::Font, "mplus1-regular.otf", face);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(zip.data()), static_cast<std::streamsize>(zip.size()));
  return path.string();
}

std::shared_ptr<Font> FromPackage(const std::string& path, const std::string& name) {
  auto package = PackageReader::OpenMapped(PackageReader::MapFile(path), path, PackageKind::Font);
  if (!package || !package->payloadIsView()) return nullptr;
  return Font::Load(std::move(package->payload), name);
}

// Every glyph of `text` at a few sizes matches between the two faces, and so do their atlases.
void ExpectSameGlyphs(Font& a, Font& b, const std::u32string& text) {
  for (int px : {14, 40, 90})
    for (char32_t c : text) {
      const Font::Glyph ga = a.GetGlyph(c, px), gb = b.GetGlyph(c, px);
      EXPECT_EQ(ga.found, gb.found) << int(c);
      EXPECT_EQ(ga.advance, gb.advance) << int(c);
      EXPECT_EQ(std::tie(ga.left, ga.top, ga.width, ga.height, ga.atlasX, ga.atlasY),
                std::tie(gb.left, gb.top, gb.width, gb.height, gb.atlasX, gb.atlasY))
          << int(c) << " at " << px;
    }
  EXPECT_EQ(a.Metrics(40).lineHeight, b.Metrics(40).lineHeight);
  ASSERT_EQ(a.atlas()->width(), b.atlas()->width());
  EXPECT_TRUE(a.atlas()->pixels() == b.atlas()->pixels()) << "the atlases differ";
}

TEST(MappedFont, AFaceFromAMappedPackageDrawsWhatTheSameFaceInMemoryDraws) {
  const auto face = FaceFile();
  ASSERT_FALSE(face.empty()) << "fonts-mplus must be installed";
  eng::LogCapture log;
  auto mapped = FromPackage(FacePackage(face), "mapped");
  ASSERT_TRUE(mapped);
  auto memory = Font::Load(face, "memory");
  ASSERT_TRUE(memory);
  EXPECT_EQ(mapped->familyName(), memory->familyName());
  ExpectSameGlyphs(*mapped, *memory, U"Mossgrove 0123 gjQ@ \u00c5\u00e9 \u3042\u30ab\u68ee");
  EXPECT_TRUE(log.lines().empty());
}

// A face registered with a loader keeps its mapping for as long as the face lives, after the registry and
// the loader have let go of theirs: glyphs first drawn then are read from the mapping.
TEST(MappedFont, TheMappingLivesAsLongAsTheFaceThatReadsIt) {
  const auto face = FaceFile();
  ASSERT_FALSE(face.empty()) << "fonts-mplus must be installed";
  const std::string path = FacePackage(face);
  auto& reg = FontRegistry::Instance();
  reg.Clear();
  std::weak_ptr<const eng::MappedFile> mapping;
  reg.AddLazy("Mapped Regular", [&]() -> eng::SharedBytes {
    auto file = PackageReader::MapFile(path);
    mapping = file;
    auto package = PackageReader::OpenMapped(file, path, PackageKind::Font);
    return package ? package->payload : eng::SharedBytes();
  });
  std::shared_ptr<Font> font = reg.Find("Mapped Regular");
  ASSERT_TRUE(font);
  reg.Clear();
  ASSERT_FALSE(mapping.expired()) << "the face let its mapping go";
  auto memory = Font::Load(face, "memory");
  ExpectSameGlyphs(*font, *memory, U"Wq&% \u3044\u68ee");
  font.reset();
  EXPECT_TRUE(mapping.expired()) << "the mapping outlived its face";
}

}  // namespace
