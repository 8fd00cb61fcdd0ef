#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/assets/PackageWriter.h"
#include "engine/core/Log.h"
#include "engine/ui/FontRegistry.h"
#include "game/app/GameFonts.h"
#include "tests/support/TestSupport.h"

namespace mossgrove {
namespace {

std::vector<uint8_t> FaceFile(const char* name) {
  std::ifstream in(std::string("/usr/share/fonts/opentype/mplus/") + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The game's faces are read from their packages when first asked for. One that is broken is said once on
// the log, with the package it came from, and gives no face; the default face stays what texts fall back on.
TEST(GameFonts, AFaceWhosePackageIsBrokenIsSaidOnceAndGivesNoFace) {
  const auto regular = FaceFile("Mplus1-Regular.otf");
  ASSERT_FALSE(regular.empty()) << "fonts-mplus must be installed";
  const auto data = mtest::ScratchDir("game-fonts");
  const auto folder = data / "dynamicfont";
  std::filesystem::create_directories(folder);
  const auto good = eng::PackageWriter::Build(eng::PackageKind::Font, "face.otf", regular);
  Write(folder / "a-otf-udshingopro-regular.android", good);
  auto lying = good;  // the face's bytes spoiled after the check that it is a font
  lying[lying.size() / 2] ^= 0x21;
  Write(folder / "ink free.android", lying);
  Write(folder / "maxwell bold.android", std::vector<uint8_t>(good.begin(), good.begin() + 5000));
  Write(folder / "a-otf-shinmgopro-bold.android",
        eng::PackageWriter::Build(eng::PackageKind::Font, "face.otf", std::vector<uint8_t>(3000, 7)));

  auto& registry = eng::ui::FontRegistry::Instance();
  registry.Clear();
  eng::LogCapture log;
  EXPECT_EQ(GameFonts::RegisterFromDataFolder(data.string()), 4);
  auto fallback = registry.defaultFont();
  ASSERT_TRUE(fallback);
  EXPECT_EQ(fallback->name(), GameFonts::kDefaultFont);
  EXPECT_EQ(fallback->familyName(), "M PLUS 1");
  log.Clear();
  const struct {
    const char* name;
    const char* file;
    const char* what;
  } broken[] = {{"Ink Free", "ink free.android", "is corrupt"},
                {"MAXWELL BOLD", "maxwell bold.android", "is not a valid package"},
                {"A-OTF-ShinMGoPro-Bold", "a-otf-shinmgopro-bold.android", "font is not an OpenType"}};
  // A name no face answers loads every face to compare family names, so all are tried here.
  for (const auto& b : broken) {
    EXPECT_EQ(registry.Find(b.name), nullptr) << b.name;
    EXPECT_EQ(registry.Find(b.name), nullptr) << b.name;
  }
  EXPECT_EQ(registry.loaded().size(), 1u);
  for (const auto& b : broken) {
    const std::string line = "package " + (folder / b.file).string() + ": ";
    EXPECT_EQ(log.Count(line), 1) << b.name;
    EXPECT_TRUE(log.Contains(line + b.what) || log.Contains(line + "entry \"face.otf\" " + b.what)) << b.name;
    EXPECT_EQ(log.Count(std::string("font ") + b.name + ": the font file cannot be read"), 1) << b.name;
  }
  EXPECT_EQ(log.lines().size(), 2 * std::size(broken));
  EXPECT_EQ(registry.defaultFont(), fallback);
  registry.Clear();
}

}  // namespace
}  // namespace mossgrove
