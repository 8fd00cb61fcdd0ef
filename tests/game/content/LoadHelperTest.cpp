/*
 * Drives the loader tick by tick against package files written to a scratch directory, and checks
 * what the callbacks, queues and log hold at chosen ticks. A test writes its packages, queues
 * requests with LoadObject, then calls Tick, which waits for the reader before it runs Update, so
 * the tick in which something happens can be stated exactly. The loader is reached through static
 * calls and outlives a test, so the fixture resets the game state on both sides of each one. Tests
 * that need another decoder install it themselves after SetUp.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/PackageReader.h"
#include "engine/assets/PackageWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/AsyncFileReader.h"
#include "game/content/LoadHelper.h"
#include "game/content/LoadingManager.h"
#include "game/content/URLConstants.h"
#include "game/util/GameState.h"
#include "tests/support/PageResidency.h"
#include "tests/support/TestSupport.h"

using namespace mossgrove;

namespace {

class LoadHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the path and the decoder are set, so it cannot undo either of them.
    ResetGameState();
    dir = mtest::ScratchDir("loadhelper");
    URLConstants::SetInternalPath(dir.string());
    // Scene packages decode to a template here; the real template reader is tested with the content.
    LoadHelper::SetDecoder(eng::PackageKind::Scene, [](const eng::Package& p, const std::string& path) {
      auto a = std::make_shared<Asset>();
      a->kind = eng::PackageKind::Scene;
      a->path = path;
      // The payload bytes become the object's name: a scene package written with the payload
      // "Home" decodes to a detached object called "Home".
      a->prefab = eng::GameObject::CreateDetached(std::string(p.payload.begin(), p.payload.end()));
      return a;
    });
  }
  void TearDown() override { ResetGameState(); }

  // Writes a package the way the content builder names it: lower case, ".android".
  void WritePackage(const std::string& relative, eng::PackageKind kind, const std::string& payloadName,
                    const std::string& payload) {
    auto bytes =
        eng::PackageWriter::Build(kind, payloadName, std::vector<uint8_t>(payload.begin(), payload.end()));
    // Only the relative part is lowered: "resources/staticdata/Stage.datapak" is written as
    // "stage.datapak.android" under the unchanged scratch directory.
    auto path = dir / (ToLowerAscii(relative) + ".android");
    // An ofstream does not create folders. Without this the write would fail silently and the test
    // would see a missing package.
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a request can read it. Binary mode keeps newline bytes in the package as they are.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  void WriteText(const std::string& relative, const std::string& text) {
    WritePackage(relative, eng::PackageKind::Text, "table.txt", text);
  }
  // One tick, after the worker has finished what it was given (the test never races the thread).
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) {
      // Draining first means a read started by the previous Update has finished before this one
      // looks at it. Without it the number of ticks a request needs would depend on the thread's
      // timing.
      eng::AsyncFileReader::Drain();
      LoadHelper::Update();
    }
  }

  std::filesystem::path dir;
  mtest::Sim sim;
};

TEST_F(LoadHelperTest, DuplicateRequestsInOneTickShareOneRead) {
  WriteText("resources/staticdata/course.datapak", "id\tname\n1\tone\n");
  std::vector<std::string> calls;
  AssetPtr first, second;
  // The counter runs on across requests, so the tests compare differences and not absolute values.
  long readsBefore = eng::AsyncFileReader::ReadsStarted();
  LoadHelper::LoadObject("a", "resources/staticdata/course.datapak", eLoadPriority::Normal,
                         [&](const std::string& tag, AssetPtr asset) {
                           calls.push_back(tag);
                           first = asset;
                         });
  LoadHelper::LoadObject("b", "resources/staticdata/course.datapak", eLoadPriority::Normal,
                         [&](const std::string& tag, AssetPtr asset) {
                           calls.push_back(tag);
                           second = asset;
                         });
  // "a" takes the active place; "b" asks for the same path and is parked in the waiting list, so
  // it starts no read.
  EXPECT_EQ(LoadHelper::ActiveCount(), 1u);
  EXPECT_EQ(LoadHelper::WaitingCount(), 1u);
  Tick(3);
  EXPECT_TRUE(calls.empty());  // ready, doing, encrypt: no completion before the fourth step
  Tick();
  // The waiting request is answered in the same tick as the one it waited for, and after it.
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(eng::AsyncFileReader::ReadsStarted() - readsBefore, 1);
  ASSERT_TRUE(first);
  // Pointers are compared here: both callers get the one Asset, not equal copies.
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->text, "id\tname\n1\tone\n");
  EXPECT_EQ(LoadHelper::ActiveCount(), 1u);  // leaves the list at the end of the next tick
  Tick();
  EXPECT_EQ(LoadHelper::ActiveCount(), 0u);

  // Now in memory: answered before LoadObject returns, without reading again.
  bool answered = false;
  LoadHelper::LoadObject(
      "c", "resources/staticdata/course.datapak", eLoadPriority::High,
      [&](const std::string& tag, AssetPtr asset) { answered = tag == "c" && asset == first; });
  EXPECT_TRUE(answered);
  EXPECT_EQ(eng::AsyncFileReader::ReadsStarted() - readsBefore, 1);
}

TEST_F(LoadHelperTest, OnlyTheFirstNRequestsAdvancePerTick) {
  // Each file holds its own number, and there are more requests than the eight that may advance in
  // a tick.
  for (int i = 0; i < 20; ++i) WriteText("t/" + std::to_string(i), std::to_string(i));
  std::vector<int> done;
  for (int i = 0; i < 20; ++i)
    LoadHelper::LoadObject(std::to_string(i), "t/" + std::to_string(i), eLoadPriority::Normal,
                           [&](const std::string& tag, AssetPtr) { done.push_back(std::stoi(tag)); });
  Tick();
  // A reference to the live list: the checks below see what later ticks do to it, and an index
  // means the current position, not the original request.
  auto& active = LoadHelper::ActiveRequests();
  // After one tick, positions 0 to 7 have left the ready state and 8 to 19 have not been touched.
  for (size_t i = 0; i < active.size(); ++i)
    EXPECT_EQ(active[i]->loadState == eLoadState::LOADSTATE_READY, i >= 8) << i;
  // With the tick above this makes four, the number of steps a request needs. Finished requests
  // are not removed yet, so position 8 is still the ninth request and has not moved on.
  Tick(3);  // the first eight complete, and still hold their places
  EXPECT_EQ(done.size(), 8u);
  EXPECT_EQ(LoadHelper::ActiveCount(), 20u);
  EXPECT_EQ(active[8]->loadState, eLoadState::LOADSTATE_READY);
  // The fifth tick removes the eight finished ones, 20 - 8 = 12. Removal comes after the stepping,
  // so "t/8" is now first in the list but has not advanced.
  Tick();  // they leave at the end of this tick; 9..16 start in the next
  EXPECT_EQ(LoadHelper::ActiveCount(), 12u);
  EXPECT_EQ(active[0]->originPath, "t/8");
  EXPECT_EQ(active[0]->loadState, eLoadState::LOADSTATE_READY);
  // The other twelve go as a group of eight and a group of four, each taking five ticks from start
  // to removal. That is ten ticks, so twenty leave room to spare.
  Tick(20);
  EXPECT_EQ(done.size(), 20u);
  EXPECT_EQ(LoadHelper::ActiveCount(), 0u);
}

TEST_F(LoadHelperTest, MissingPackageIsReadThreeTimesThenFailsWithTheFullPath) {
  eng::LogCapture log;
  int calls = 0, waitingCalls = 0;
  // Starts non-null, so the null check below shows that the callback delivered null.
  AssetPtr got = std::make_shared<Asset>();
  long readsBefore = eng::AsyncFileReader::ReadsStarted();
  LoadHelper::LoadObject("x", "resources/prefab/Nothing.x", eLoadPriority::Normal,
                         [&](const std::string&, AssetPtr a) {
                           ++calls;
                           got = a;
                         });
  // Has the same path as "x", so it waits on that request and shares its fate.
  LoadHelper::LoadObject("y", "resources/prefab/Nothing.x", eLoadPriority::Normal,
                         [&](const std::string&, AssetPtr) { ++waitingCalls; });
  Tick(12);
  EXPECT_EQ(eng::AsyncFileReader::ReadsStarted() - readsBefore, 3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(waitingCalls, 0);  // a waiting duplicate of a failed request is dropped without a call
  EXPECT_EQ(LoadHelper::WaitingCount(), 0u);
  // The error names the file that was tried, in lower case and with the suffix, and not the path
  // as the caller wrote it.
  std::string full = (dir / "resources/prefab/nothing.x.android").string();
  EXPECT_TRUE(log.Contains("Load error......"));
  EXPECT_TRUE(log.Contains(full)) << full;
  EXPECT_EQ(URLConstants::GetResourceFullPath("resources/prefab/Nothing.x"), full);
}

TEST_F(LoadHelperTest, CapitalsReadTheLowerCaseFileAndEmptyPathsAreIgnored) {
  WriteText("resources/staticdata/Stage.datapak", "stage");
  ASSERT_TRUE(std::filesystem::exists(dir / "resources/staticdata/stage.datapak.android"));
  AssetPtr got;
  // The request keeps its capital although only the lower-case file was written, so the lookup has
  // to lower the path itself.
  LoadHelper::LoadObject("s", "resources/staticdata/Stage.datapak", eLoadPriority::Normal,
                         [&](const std::string&, AssetPtr a) { got = a; });
  Tick(5);
  ASSERT_TRUE(got);
  EXPECT_EQ(got->text, "stage");
  int calls = 0;
  // An empty path and "0" both count as no path. The request is not queued and its callback is not
  // run, not even with null, so a caller must not wait for an answer.
  LoadHelper::LoadObject("e", "", eLoadPriority::Normal, [&](const std::string&, AssetPtr) { ++calls; });
  LoadHelper::LoadObject("z", "0", eLoadPriority::Normal, [&](const std::string&, AssetPtr) { ++calls; });
  EXPECT_EQ(LoadHelper::ActiveCount(), 0u);
  Tick(5);
  EXPECT_EQ(calls, 0);
}

TEST_F(LoadHelperTest, ASceneRequestedTwiceIsReopened) {
  WritePackage("resources/scenes/scene/Home.scene", eng::PackageKind::Scene, "home.glb", "Home");
  AssetPtr first;
  LoadHelper::LoadObject("h", "resources/scenes/scene/Home.scene", eLoadPriority::Normal,
                         [&](const std::string&, AssetPtr a) { first = a; });
  // More than the four ticks of a plain asset, because a decoded scene still has to be opened
  // before the request is answered.
  Tick(8);
  ASSERT_TRUE(first);
  ASSERT_TRUE(first->sceneRoot);
  EXPECT_EQ(eng::World::ActiveScene().name(), "Home");
  // An ObjectRef turns false once its object is destroyed, so it can be tested after the scene has
  // gone, where a raw pointer would dangle.
  eng::ObjectRef<eng::GameObject> firstRoot = first->sceneRoot;

  // Replacing the scene destroys the first root while the decoded asset stays in memory. Answering
  // the second request with the old root would hand out a dead object, so the scene has to be
  // opened anew.
  eng::World::ReplaceScene(std::make_unique<eng::Scene>("Elsewhere"));
  sim.RunFrames(1);
  EXPECT_FALSE(firstRoot);
  AssetPtr second;
  LoadHelper::LoadObject("h2", "resources/scenes/scene/Home.scene", eLoadPriority::Normal,
                         [&](const std::string&, AssetPtr a) { second = a; });
  EXPECT_FALSE(second);  // a scene is opened asynchronously, even from memory
  Tick(3);
  ASSERT_TRUE(second);
  ASSERT_TRUE(second->sceneRoot);
  EXPECT_EQ(second->sceneRoot->name(), "Home");
  EXPECT_EQ(eng::World::ActiveScene().name(), "Home");
}

// A package file is opened in place: a stored payload reaches its decoder as a view into the file's
// mapping, holding the same bytes as a package read into memory, and its pages are given back once it is
// decoded; a deflated payload is copied out and that copy dropped once decoded.
TEST_F(LoadHelperTest, AStoredPayloadIsDecodedInPlaceAndADeflatedCopyGoesOnceDecoded) {
  // 3 * 4096 + 17 is 12305 bytes, which cover at least four pages of 4096 bytes.
  std::string sound(3 * 4096 + 17, 'w');
  // The i * 7 part repeats every 256 bytes, so i / 4096 is added to tell the pages apart: byte 0
  // is 0 and byte 4096 is 1. A view that starts at the wrong page then fails the comparison.
  for (size_t i = 0; i < sound.size(); ++i) sound[i] = static_cast<char>(i * 7 + i / 4096);
  WritePackage("resources/sound/SE_90.x", eng::PackageKind::Sound, "se_90.x.wav", sound);
  WriteText("resources/staticdata/course.datapak", std::string(5000, 't'));
  const std::string full = URLConstants::GetResourceFullPath("resources/sound/SE_90.x");
  // A reference copy read wholly into memory, to compare with what the decoder is given.
  auto copied = eng::PackageReader::Open(*eng::PackageReader::ReadFile(full), full);
  ASSERT_TRUE(copied);
  bool view = false, same = false;
  size_t residentWhileDecoding = 0;
  LoadHelper::SetDecoder(
      eng::PackageKind::Sound, [&](const eng::Package& p, const std::string& path) -> AssetPtr {
        view = p.payloadIsView();
        // The comparison comes before the page count: reading the bytes through the view is what
        // brings their pages into memory.
        same = std::equal(p.payload.begin(), p.payload.end(), copied->payload.begin(), copied->payload.end());
        residentWhileDecoding = mtest::ResidentPages(p.payload.data(), p.payload.size());
        auto a = std::make_shared<Asset>();
        a->path = path;
        return a;
      });
  eng::LogCapture log;
  AssetPtr clip, table;
  LoadHelper::LoadObject("", "resources/sound/SE_90.x", eLoadPriority::Normal,
                         [&](const std::string&, AssetPtr a) { clip = std::move(a); });
  LoadHelper::LoadObject("", "resources/staticdata/course.datapak", eLoadPriority::Normal,
                         [&](const std::string&, AssetPtr a) { table = std::move(a); });
  Tick(4);
  ASSERT_TRUE(clip && table);
  EXPECT_TRUE(view) << "the payload is a view into the package file";
  EXPECT_TRUE(same) << "with the bytes a package read into memory holds";
  // This is the package the loader already holds, not a fresh one: the deflated payload further
  // down is found empty, as decoding left it.
  auto package = LoadHelper::OpenPackage("resources/sound/SE_90.x");
  ASSERT_TRUE(package);
  if (mtest::PageResidencyKnown()) {
    EXPECT_GE(residentWhileDecoding, 4u) << "the decoder read the payload";
    // Only the address and the size are passed on. Reading a byte of the payload first would bring
    // its page back and spoil the count.
    EXPECT_EQ(mtest::ResidentPages(package->payload.data(), package->payload.size()), 0u)
        << "its pages are given back once decoded";
  }
  // The text outlives the dropped payload because the asset has its own copy.
  EXPECT_EQ(table->text, std::string(5000, 't'));
  auto deflated = LoadHelper::OpenPackage("resources/staticdata/course.datapak");
  ASSERT_TRUE(deflated);
  EXPECT_FALSE(deflated->payloadIsView());
  EXPECT_TRUE(deflated->payload.empty()) << "the deflated copy is dropped once decoded";
  EXPECT_TRUE(log.lines().empty());
}

// A bad package file gives its line and no asset, the same way whether it is bad on disk (read three
// times, then the loader's error) or cut short between its opening and its decoding (where reading the
// mapping would fault: it is not read).
TEST_F(LoadHelperTest, ABadOrCutPackageFileGivesItsLineAndNoAsset) {
  WriteText("resources/staticdata/broken.datapak", std::string(9000, 'b'));
  const auto broken = dir / "resources/staticdata/broken.datapak.android";
  // Cut before the first read, so opening fails each of the three times, with one log line for
  // each.
  std::filesystem::resize_file(broken, std::filesystem::file_size(broken) / 2);
  // 64 * 1024 bytes are sixteen pages of 4096, so cutting the file to 4096 bytes leaves most of
  // the payload past its end.
  std::string sound(64 * 1024, 's');
  WritePackage("resources/sound/SE_91.x", eng::PackageKind::Sound, "se_91.x.wav", sound);
  int decodes = 0;
  LoadHelper::SetDecoder(eng::PackageKind::Sound,
                         [&](const eng::Package& p, const std::string& path) -> AssetPtr {
                           ++decodes;
                           auto a = std::make_shared<Asset>();
                           a->path = path;
                           // Reads the whole payload, so it would run into the missing pages if it
                           // were called after the cut.
                           a->text.assign(p.payload.begin(), p.payload.end());
                           return a;
                         });
  eng::LogCapture log;
  int calls = 0;
  AssetPtr got;
  LoadHelper::LoadObject("", "resources/staticdata/broken.datapak", eLoadPriority::Normal,
                         [&](const std::string&, AssetPtr a) {
                           ++calls;
                           got = std::move(a);
                         });
  Tick(12);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, nullptr);
  EXPECT_EQ(log.Count("package " + broken.string() + ": is not a valid package"), 3);
  EXPECT_TRUE(log.Contains("Load error......"));

  // Cleared so that the single line counted below can only come from the sound.
  log.Clear();
  AssetPtr clip;
  LoadHelper::LoadObject("", "resources/sound/SE_91.x", eLoadPriority::Normal,
                         [&](const std::string&, AssetPtr a) { clip = std::move(a); });
  // Two of the four steps: the package is open, but its decoder has not run. The next two ticks
  // reach the decoding with the file already cut.
  Tick(2);  // read and opened
  const auto cut = dir / "resources/sound/se_91.x.android";
  std::filesystem::resize_file(cut, 4096);
  Tick(2);
  EXPECT_EQ(decodes, 0);
  EXPECT_EQ(clip, nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  // This line names the path as requested, while the one for the broken package names the file on
  // disk.
  EXPECT_TRUE(log.Contains("package resources/sound/SE_91.x: was cut short on disk")) << log.lines()[0];
  // Nothing is kept for the failed decode, so a later request cannot be answered with a bad asset.
  EXPECT_FALSE(LoadHelper::InMemory("resources/sound/SE_91.x"));
}

}  // namespace
