/*
 * Runs the content builder on private copies of the fixture sources and judges it by its exit
 * status, its printed lines and the files it leaves. One test decodes the packages with the
 * engine's readers, one compares two full builds byte for byte, one follows a chain of incremental
 * builds, and one feeds in bad sources one at a time. Outputs go beside the copied sources, never
 * inside them, so a build does not take its own results as input. In the last two tests each build
 * starts from the state the previous one left, so the order of steps matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/DataFolder.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/PackageReader.h"
#include "engine/core/Log.h"
#include "tests/tools/BuilderRun.h"

namespace {

namespace fs = std::filesystem;
using buildertest::FixtureCopy;
using buildertest::RunResult;
RunResult Build(const fs::path& a, const fs::path& o, const std::string& extra = "") {
  return buildertest::Run(a, o, extra);
}
using buildertest::WriteText;

// Maps each file's path below root, with forward slashes, to its bytes, so two output folders
// compare with one ==. Folders get no entry, so an empty one goes unnoticed.
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file())
      files[fs::relative(e.path(), root).generic_string()] = buildertest::ReadText(e.path());
  return files;
}

// Reads a package and requires the given kind. It returns a value, so it cannot use the ASSERT
// macros; a failure is recorded and an empty package goes back to the caller, whose own check on
// the decoded result then stops the test.
eng::Package Open(const fs::path& file, eng::PackageKind kind) {
  auto bytes = eng::PackageReader::ReadFile(file.string());
  EXPECT_TRUE(bytes) << file;
  auto p = eng::PackageReader::OpenAs(bytes.value_or(std::vector<uint8_t>{}), file.string(), kind);
  EXPECT_TRUE(p) << file;
  return p.value_or(eng::Package{});
}

// Looks at direct children only and returns the first with this name, or null. The pointer leads
// into m.nodes, so the model must outlive it and its node list must not change.
const eng::TemplateNode* Child(const eng::TemplateModel& m, const eng::TemplateNode& n,
                               const std::string& name) {
  for (int c : n.children)
    if (m.nodes[size_t(c)].name == name) return &m.nodes[size_t(c)];
  return nullptr;
}

TEST(ContentBuilder, BuildsEveryKindOfSourceIntoPackagesTheGameReads) {
  const auto assets = FixtureCopy("builder-kinds");
  const auto out = assets.parent_path() / "data";
  auto run = Build(assets, out);
  // Nothing below makes sense without a finished build, so this one stops the test and shows what
  // the builder printed.
  ASSERT_EQ(run.status, 0) << run.err;
  std::string why;
  EXPECT_TRUE(eng::DataFolder::Check(out.string(), &why)) << why;
  // Starts before the first decode, so that the check at the end of the test covers all the
  // readers used here.
  eng::LogCapture log;

  auto table = eng::AssetDecoder::ReadText(
      Open(out / "resources/staticdata/sample.datapak.android", eng::PackageKind::Text), "t");
  ASSERT_TRUE(table);
  // The table passes through unchanged, down to its tabs and line ends.
  EXPECT_EQ(*table, buildertest::ReadText(assets / "tables/Sample.tsv"));
  EXPECT_TRUE(fs::exists(out / "resources/staticdata/stages/node_test.datapak.android"));

  auto probe = eng::AssetDecoder::ReadTemplate(
      Open(out / "resources/prefab/probe.x.android", eng::PackageKind::Template), "p");
  ASSERT_TRUE(probe);
  // The at() call throws if the model has no root, which the test framework reports as a failure.
  const eng::TemplateNode& root = probe->nodes[size_t(probe->roots.at(0))];
  EXPECT_EQ(root.name, "Probe");
  EXPECT_EQ(root.extras.layer, "Piece");
  EXPECT_EQ(root.extras.tag, "Block");
  EXPECT_TRUE(root.extras.kinematic);
  // The count must hold before the two colliders are indexed, so this check ends the test rather
  // than carrying on.
  ASSERT_EQ(root.extras.colliders.size(), 2u);
  EXPECT_EQ(root.extras.colliders[0].center, eng::Vec3(0, 0.5f, 0));
  EXPECT_TRUE(root.extras.colliders[1].isTrigger);
  ASSERT_GE(root.mesh, 0);
  EXPECT_EQ(probe->meshes[size_t(root.mesh)].primitives.size(), 2u);  // one per material
  EXPECT_EQ(root.children.size(), 8u);
  const auto* label = Child(*probe, root, "Label");
  // Child may return null, so the pointer is tested before its extras are read; the other lookups
  // follow the same pattern.
  ASSERT_TRUE(label && label->extras.text);
  EXPECT_EQ(label->extras.text->text, "12");
  EXPECT_EQ(label->extras.text->font, "MAXWELL BOLD");
  const auto* eye = Child(*probe, root, "Eye");
  ASSERT_TRUE(eye && eye->extras.camera);
  EXPECT_FLOAT_EQ(eye->extras.camera->fieldOfView, 40);
  EXPECT_EQ(eye->extras.camera->cullingMask, (std::vector<std::string>{"Default", "Piece"}));
  ASSERT_EQ(eye->extras.components.size(), 1u);
  EXPECT_EQ(eye->extras.components[0]["type"], "Spin");
  const auto* pole = Child(*probe, root, "Pole");
  ASSERT_TRUE(pole);
  // An inactive object is still written with its flag, not dropped from the template.
  EXPECT_FALSE(pole->extras.active);
  // Read back in the engine's frame: the arrow still points along +x, and every triangle of every mesh
  // still faces the way its normals do (writer and reader mirror and re-wind in step).
  const auto* arrow = Child(*probe, root, "Arrow");
  ASSERT_TRUE(arrow && arrow->mesh >= 0);
  float minX = 1e9f, maxX = -1e9f;
  for (const auto& v : probe->meshes[size_t(arrow->mesh)].primitives[0].positions)
    minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
  // A mirror applied on one side only would turn the range 0 to 3 into -3 to 0.
  EXPECT_NEAR(minX, 0, 1e-5);
  EXPECT_NEAR(maxX, 3, 1e-5);
  int wrongWay = 0, triangles = 0;
  for (const auto& mesh : probe->meshes)
    for (const auto& prim : mesh.primitives)
      for (size_t i = 0; i + 2 < prim.indices.size(); i += 3, ++triangles) {
        const auto &a = prim.positions[prim.indices[i]], &b = prim.positions[prim.indices[i + 1]],
                   &c = prim.positions[prim.indices[i + 2]];
        const eng::Vec3 n = prim.normals[prim.indices[i]] + prim.normals[prim.indices[i + 1]] +
                            prim.normals[prim.indices[i + 2]];
        // For a (0,0,0), b (1,0,0), c (0,1,0) the cross product is (0,0,1); with three normals of
        // (0,0,1) the dot product is 3 and the triangle passes. Swapping b and c gives -3 and
        // counts as wrong. A triangle without area gives 0 and counts too.
        wrongWay += glm::dot(glm::cross(b - a, c - a), n) <= 0;
      }
  // Shows that the loop saw real geometry; with no triangles, wrongWay would be 0 as well.
  EXPECT_GT(triangles, 1000);
  EXPECT_EQ(wrongWay, 0);
  const auto* ring = Child(*probe, root, "Ring");
  ASSERT_TRUE(ring);
  // A turn of 90 degrees about x has the quaternion x part sin(45°), about 0.7071. The sign is
  // ignored because a mirror can flip it and because q and -q are the same rotation.
  EXPECT_NEAR(std::fabs(ring->rotation.x), std::sqrt(0.5f), 1e-5);  // 90 degrees about x survives the mirror
  std::map<std::string, const eng::TemplateMaterial*> materials;
  // The pointers lead into probe's own list, so they hold as long as probe does.
  for (const auto& m : probe->materials) materials[m.name] = &m;
  ASSERT_TRUE(materials.count("Wood") && materials.count("Glass"));
  EXPECT_EQ(materials["Wood"]->extras.colors.at("_Color"),
            (eng::Color{0xF9 / 255.0f, 0x9D / 255.0f, 0x30 / 255.0f, 1}));
  EXPECT_TRUE(materials["Wood"]->extras.colors.count("_EmissionColor"));
  EXPECT_EQ(materials["Wood"]->extras.renderQueue, 2000);
  EXPECT_EQ(materials["Glass"]->extras.shader, "Custom/BallFade");
  // The reference leaves out the ".android" ending that the package file carries.
  EXPECT_EQ(materials["Glass"]->extras.textures.at("_MainTex"), "resources/textures/dot.tex");
  EXPECT_TRUE(materials["Glass"]->alphaBlend);

  auto scene = eng::AssetDecoder::ReadScene(
      Open(out / "resources/scenes/scene/demo.scene.android", eng::PackageKind::Scene), "s", "Demo");
  EXPECT_TRUE(scene);

  auto dot = eng::AssetDecoder::ReadTexture(
      Open(out / "resources/textures/dot.tex.android", eng::PackageKind::Texture), "d");
  ASSERT_TRUE(dot);
  EXPECT_EQ(dot->width, 24);
  EXPECT_EQ(dot->height, 16);

  auto atlas = eng::AssetDecoder::ReadTexture(
      Open(out / "resources/uiresources/texture/tiny.x.android", eng::PackageKind::Texture), "a");
  auto rects = eng::AssetDecoder::ReadData(
      Open(out / "resources/uiresources/texture/tiny.x.sprites.android", eng::PackageKind::Data), "r");
  ASSERT_TRUE(atlas && rects);
  const auto& a = (*rects)["sprites"]["A"];
  EXPECT_EQ(a["width"], 30);
  EXPECT_EQ(a["border"], nlohmann::json({2, 3, 4, 5}));
  EXPECT_EQ(a["pivot"], nlohmann::json({0, 1}));
  // The rectangle (bottom-left origin) holds A's red pixels.
  const int x = a["x"].get<int>() + 15, yFromTop = atlas->height - 1 - (a["y"].get<int>() + 10);
  // Rows are stored from the top with four bytes a pixel, while the rectangle counts from the
  // bottom, so y is flipped. In an atlas 64 high with A at y 8, the sample sits at 64 - 1 - (8 +
  // 10) = 45 rows from the top. Adding 15 to x lands in the middle of A's width of 30.
  const uint8_t* px = &atlas->rgba[(size_t(yFromTop) * size_t(atlas->width) + size_t(x)) * 4];
  EXPECT_EQ(px[0], 255);
  // Byte 2 is blue; a white pixel would pass the red check alone.
  EXPECT_EQ(px[2], 0);

  auto sound = eng::AssetDecoder::ReadSound(
      Open(out / "resources/sound/loop.x.android", eng::PackageKind::Sound), "l");
  ASSERT_TRUE(sound);
  EXPECT_DOUBLE_EQ(sound->seconds, 1.0);  // a loop is exactly its length

  auto config = eng::AssetDecoder::ReadData(
      Open(out / "resources/scenes/config/sceneconfig/demo.config.android", eng::PackageKind::Data), "c");
  ASSERT_TRUE(config);
  EXPECT_EQ((*config)["sceneName"], "Demo");
  auto panel = eng::AssetDecoder::ReadUiTree(
      Open(out / "resources/uiresources/panel/panel_test.x.android", eng::PackageKind::Ui), "u");
  ASSERT_TRUE(panel);
  EXPECT_EQ((*panel)["children"][0]["name"], "(Button)Close");
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
}

TEST(ContentBuilder, SameSourcesGiveTheSameBytes) {
  const auto assets = FixtureCopy("builder-same");
  const auto a = assets.parent_path() / "a", b = assets.parent_path() / "b";
  // If both builds failed, their leftovers could still match, so each must succeed before the
  // trees are compared.
  ASSERT_EQ(Build(assets, a).status, 0);
  // Newer file times on every source must not change a byte of the output.
  for (const auto& e : fs::recursive_directory_iterator(assets))
    if (e.is_regular_file()) fs::last_write_time(e.path(), fs::file_time_type::clock::now());
  // The first build used the default number of jobs, so this also shows that the job count does
  // not affect the bytes.
  ASSERT_EQ(Build(assets, b, "--jobs 1").status, 0);
  auto ta = Tree(a), tb = Tree(b);
  ta.erase(".content-manifest.json");  // records the sources' file times
  tb.erase(".content-manifest.json");
  EXPECT_EQ(ta.size(), 11u);  // ten packages and the marker
  // A plain true or false keeps a failure from printing the binary contents of both trees.
  EXPECT_TRUE(ta == tb);
}

TEST(ContentBuilder, RebuildsOnlyWhatChangedAndRemovesWhatIsGone) {
  const auto assets = FixtureCopy("builder-incremental");
  const auto out = assets.parent_path() / "data";
  ASSERT_EQ(Build(assets, out).status, 0);
  // Taken before any change, as the reference for which outputs a later build may touch.
  const auto before = Tree(out);

  auto again = Build(assets, out);
  ASSERT_EQ(again.status, 0);
  // Nine sources make ten packages, because the atlas gives both a texture and its sprite
  // rectangles.
  EXPECT_NE(again.out.find("content: nothing changed (9 up to date) in "), std::string::npos) << again.out;

  // A source touched but not changed rebuilds nothing.
  fs::last_write_time(assets / "sound/Loop.x.json", fs::file_time_type::clock::now());
  EXPECT_NE(Build(assets, out).out.find("nothing changed"), std::string::npos);

  // One changed source: one output rewritten, the rest left as they were.
  WriteText(assets / "tables/Sample.tsv", "id\tname\n1\tonly\n");
  auto changed = Build(assets, out);
  ASSERT_EQ(changed.status, 0) << changed.err;
  // Both searches also agree when neither finds anything, so the next check is needed to show that
  // a line was there at all.
  EXPECT_EQ(changed.out.find("built "), changed.out.rfind("built "));  // exactly one "built" line
  EXPECT_NE(changed.out.find("built tables/Sample.tsv"), std::string::npos) << changed.out;
  auto after = Tree(out);
  for (const auto& [path, bytes] : before)
    if (path != "resources/staticdata/sample.datapak.android" && path != ".content-manifest.json") {
      // The lookup adds an empty text for a path that is gone, so a lost file shows up as a
      // mismatch.
      EXPECT_EQ(after[path], bytes) << path;
    }

  // A damaged output is made again; a removed source takes its output with it.
  fs::remove(out / "resources/textures/dot.tex.android");
  // The atlas source is a folder, and its two packages are the "2 removed" expected below.
  fs::remove_all(assets / "art/uiresources/texture/Tiny.x.atlas");
  auto pruned = Build(assets, out);
  ASSERT_EQ(pruned.status, 0) << pruned.err;
  EXPECT_NE(pruned.out.find("built art/textures/Dot.tex.svg"), std::string::npos);
  EXPECT_NE(pruned.out.find("2 removed"), std::string::npos) << pruned.out;
  EXPECT_TRUE(fs::exists(out / "resources/textures/dot.tex.android"));
  EXPECT_FALSE(fs::exists(out / "resources/uiresources/texture/tiny.x.android"));
  EXPECT_FALSE(fs::exists(out / "resources/uiresources/texture"));  // emptied folders go too
  std::string why;
  EXPECT_TRUE(eng::DataFolder::Check(out.string(), &why)) << why;
}

TEST(ContentBuilder, ABadSourceStopsTheBuildNamingTheFileAndTheFault) {
  struct Case {
    const char* file;
    const char* text;
    const char* expected;
  } cases[] = {
      {"tables/Bad.tsv", "id\tname\nx1\tmoss\n",
       "tables/Bad.tsv: line 2: the id \"x1\" is not a whole number"},
      {"tables/Bad.tsv", "id\tname\n1\ta\n1\tb\n",
       "tables/Bad.tsv: line 3: the id 1 is used by an earlier row"},
      {"tables/Bad.tsv", "id\tname\r\n1\ta\r\n",
       "tables/Bad.tsv: line 1: has a CR; tables use LF line ends only"},
      {"tables/Bad.tsv", "id\tname\tcolour\n1\ta\n",
       "tables/Bad.tsv: line 2: has 2 cells but the header names 3"},
      {"models/prefab/Bad.x.json", R"({"root": {"layer": "Nodes"}})",
       "models/prefab/Bad.x.json: root.layer: \"Nodes\" is not one of the game's layers"},
      {"models/prefab/Bad.x.json", R"({"root": {"shape": {"type": "box", "sise": [1, 1, 1]}}})",
       "models/prefab/Bad.x.json: root.shape.sise: is not a field of a box"},
      {"models/prefab/Bad.x.json", R"({"root": {"children": [{"shape": {"type": "sphere"}}]}})",
       "models/prefab/Bad.x.json: root.children[0]: every child object needs a \"name\""},
      {"models/prefab/Bad.x.json",
       R"({"root": {"shape": {"type": "extrusion", "outline": [[0,0],[3,0],[3,2],[1,-1],[0,2]]}}})",
       "models/prefab/Bad.x.json: root.shape.outline: the outline crosses itself"},
      {"models/scenes/scene/Home.scene.json", R"({"root": {"name": "Main"}})",
       "models/scenes/scene/Home.scene.json: root.name: a scene's root object must be named \"Home\""},
      {"models/prefab/Bad.x.json", "{\"root\": ", "models/prefab/Bad.x.json: is not valid JSON"},
      {"sound/Bad.x.json", R"({"loop": true, "voices": [{"type": "tone"}]})",
       "sound/Bad.x.json: a loop needs its exact \"length\" in seconds"},
      {"sound/Bad.x.json", R"({"voices": [{"type": "sequence", "notes": ["H4 1"]}]})",
       "sound/Bad.x.json: voices[0].notes[0]: \"H4\" is not a pitch"},
      {"sound/Bad.x.json", R"({"voices": [{"type": "tone", "envelope": {"attack": -1}}]})",
       "sound/Bad.x.json: voices[0].envelope.attack: expected a number from 0 to 10"},
      {"art/textures/Bad.tex.svg",
       R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><text>1</text></svg>)",
       "art/textures/Bad.tex.svg: uses SVG text"},
      {"art/textures/Bad.tex.svg", "<svg", "art/textures/Bad.tex.svg: is not a readable SVG"},
      {"art/textures/dot.TEX.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"/>)",
       "art/textures/dot.TEX.svg: makes resources/textures/dot.tex.android, which art/textures/Dot.tex.svg "
       "makes too"},
      {"ui/panel/Bad.x.json", R"({"name": "Bad", "children": [{"type": "Button"}]})",
       "ui/panel/Bad.x.json: UI tree Bad/#0: an element needs a text \"name\""},
      {"data/Bad.config.json", "[1, 2]", "data/Bad.config.json: a data asset must be a JSON object"},
  };
  const auto assets = FixtureCopy("builder-bad");
  const auto out = assets.parent_path() / "data";
  // A good build comes first so that the marker exists, and its absence after the first bad source
  // means that the failed build took it away.
  ASSERT_EQ(Build(assets, out).status, 0);
  for (const auto& c : cases) {
    WriteText(assets / c.file, c.text);
    auto run = Build(assets, out);
    // Run gives -1 for an abnormal end, so a crash does not pass as a refused source.
    EXPECT_EQ(run.status, 1) << c.file;
    // Named from the content folder, at the start of a line.
    EXPECT_NE(run.err.find(std::string("assets/") + c.expected), std::string::npos) << c.file << " said:\n"
                                                                                    << run.err;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // "begins with" test; the other half finds the file at the start of a later line.
    EXPECT_TRUE(run.err.rfind("assets/", 0) == 0 ||
                run.err.find("\nassets/" + std::string(c.file)) != std::string::npos)
        << run.err;
    // A folder that is being changed and failed is not marked as good.
    EXPECT_FALSE(fs::exists(out / eng::kDataMarkerName)) << c.file;
    // Each fault must stand alone, or the next build could stop at this file instead of its own.
    fs::remove(assets / c.file);
  }
  // With the last bad file gone, the same output folder must recover and be marked again without
  // being cleared first.
  auto fixed = Build(assets, out);
  EXPECT_EQ(fixed.status, 0) << fixed.err;
  EXPECT_TRUE(fs::exists(out / eng::kDataMarkerName));
}

}  // namespace
