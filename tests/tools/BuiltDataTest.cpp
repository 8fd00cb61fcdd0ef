/*
 * Walks the built data folder and decodes each package with the engine reader that matches the
 * kind in its header. A package that cannot be opened ends the test, while one that opens but
 * fails to decode is recorded and the walk goes on, so one run can list several bad packages.
 * After the walk it checks that the readers logged nothing and that the game's fonts and their
 * licence text are there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/DataFolder.h"
#include "engine/assets/GltfReader.h"
#include "engine/assets/PackageReader.h"
#include "engine/core/Log.h"
#include "tools/content-builder/FontConverter.h"

namespace {

namespace fs = std::filesystem;

// The game's real data folder, as the normal build made it: marked, complete, and every package in it
// readable by the game's own readers as what its kind says.
TEST(BuiltData, EveryPackageOfTheDataFolderReads) {
  const fs::path data = MOSSGROVE_BUILT_DATA_DIR;
  std::string why;
  ASSERT_TRUE(eng::DataFolder::Check(data.string(), &why)) << why;
  // Must exist before the first read, since a reader may log a complaint and still return a value.
  eng::LogCapture log;
  int packages = 0;
  std::set<eng::PackageKind> kinds;
  for (const auto& e : fs::recursive_directory_iterator(data)) {
    const std::string name = e.path().filename().string();
    // The extension is the last suffix alone, so "home.scene.android" counts as a package and
    // "ofl.txt" does not.
    if (!e.is_regular_file() || e.path().extension() != ".android") continue;
    ++packages;
    const std::string rel = fs::relative(e.path(), data).generic_string();
    EXPECT_EQ(rel, [&] {
      std::string lower = rel;
      // std::tolower is undefined for negative values, which a plain char can hold, hence the
      // cast.
      for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
      return lower;
    }()) << "paths are lower case";
    auto bytes = eng::PackageReader::ReadFile(e.path().string());
    ASSERT_TRUE(bytes) << rel;
    auto p = eng::PackageReader::Open(*bytes, rel);
    ASSERT_TRUE(p) << rel;
    kinds.insert(p->kind);
    // Stays false for a kind that no case handles, so a new kind fails here until it gets a
    // reader.
    bool ok = false;
    switch (p->kind) {
      case eng::PackageKind::Text:
        ok = bool(eng::AssetDecoder::ReadText(*p, rel));
        break;
      case eng::PackageKind::Data:
        ok = bool(eng::AssetDecoder::ReadData(*p, rel));
        break;
      case eng::PackageKind::Ui:
        ok = bool(eng::AssetDecoder::ReadUiTree(*p, rel));
        break;
      case eng::PackageKind::Texture:
        ok = bool(eng::AssetDecoder::ReadTexture(*p, rel));
        break;
      case eng::PackageKind::Sound:
        ok = bool(eng::AssetDecoder::ReadSound(*p, rel));
        break;
      case eng::PackageKind::Font:
        ok = bool(eng::AssetDecoder::ReadFont(*p, rel));
        break;
      case eng::PackageKind::Template:
        ok = bool(eng::AssetDecoder::ReadTemplate(*p, rel));
        break;
      case eng::PackageKind::Scene: {
        // "resources/scenes/scene/home.scene.android": the root's name is the file's, in any case.
        ok = bool(eng::GltfReader::Read(p->payload.data(), p->payload.size(), rel));
        break;
      }
    }
    EXPECT_TRUE(ok) << rel;
  }
  // Without this, a folder with no packages would pass, since the loop would have checked nothing.
  EXPECT_GT(packages, 0);
  // The streamed part runs only when the check fails, so lines()[0] is not reached on an empty
  // list.
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
  for (const std::string& font : content::FontConverter::GameFontNames()) {
    std::string file = "dynamicfont/" + font + ".android";
    for (char& c : file) c = char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_TRUE(fs::exists(data / file)) << file;
  }
  EXPECT_TRUE(fs::exists(data / "dynamicfont/ofl.txt"));
}

}  // namespace
