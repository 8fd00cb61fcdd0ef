/*
 * Checks how pictures get from texture packages to sprites, and how atlas sprites and fonts are
 * looked up. CTextureDynamic turns a short name into a package path, loads it through LoadHelper
 * and hands all requesters one sprite. The PNG bytes are kept and decoded only when pixels are
 * needed, so several tests turn on what happens between loading and the first pixel read: the
 * package is closed, the window changes size, or the file is cut. The real decoders are installed,
 * so the packages hold real PNG data.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "engine/assets/ImageCodec.h"
#include "engine/assets/PackageWriter.h"
#include "engine/camera/Screen.h"
#include "engine/core/Log.h"
#include "engine/io/AsyncFileReader.h"
#include "game/content/AssetDecoders.h"
#include "game/content/CFontManager.h"
#include "game/content/CTextureDynamic.h"
#include "game/content/LoadHelper.h"
#include "game/content/TextureManager.h"
#include "game/content/URLConstants.h"
#include "game/util/GameState.h"
#include "tests/support/TestSupport.h"

using namespace mossgrove;

namespace {

class TexturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameState();
    InstallAssetDecoders();
    dir = mtest::ScratchDir("textures");
    URLConstants::SetInternalPath(dir.string());
  }
  void TearDown() override { ResetGameState(); }
  void WritePicture(const std::string& relative, int w, int h) {
    eng::Image img;
    img.width = w;
    img.height = h;
    // Four bytes for each pixel, all 200, alpha included, so a decoded pixel has alpha 200 / 255.
    // The cast comes first so that the product is worked out in size_t and not in int.
    img.rgba.assign(static_cast<size_t>(w) * h * 4, 200);
    auto png = eng::ImageCodec::EncodePng(img);
    auto bytes = eng::PackageWriter::Build(eng::PackageKind::Texture, "picture.png", png);
    auto path = dir / (ToLowerAscii(relative) + ".android");
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) {
      eng::AsyncFileReader::Drain();
      LoadHelper::Update();
    }
  }
  std::filesystem::path dir;
  mtest::Sim sim;
};

TEST_F(TexturesTest, TwoRequestsForOnePictureReadOnceAndShareTheSprite) {
  WritePicture("resources/textures/Courses/Course11.tex", 8, 4);
  CTextureDynamic dyn;
  std::shared_ptr<eng::Sprite> a, b;
  long reads = eng::AsyncFileReader::ReadsStarted();
  // The short name stands for "resources/textures/Courses/Course11.tex", the path the package was
  // written under.
  dyn.LoadTexture("Courses/Course11", [&](std::shared_ptr<eng::Sprite> s) { a = s; });
  dyn.LoadTexture("Courses/Course11", [&](std::shared_ptr<eng::Sprite> s) { b = s; });
  Ticks(6);
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_EQ(eng::AsyncFileReader::ReadsStarted() - reads, 1);
  EXPECT_EQ(a->name(), "Course11");  // named as the picture
  EXPECT_FLOAT_EQ(a->pivot().x, 0.5f);
  EXPECT_EQ(dyn.GetSprite("Courses/Course11"), a);
}

// A package picture keeps the package's PNG bytes, not a copy, and still decodes after the loader has
// closed the package.
TEST_F(TexturesTest, APictureSharesItsPackagesBytesAndDecodesAfterTheLoaderClosesIt) {
  WritePicture("resources/textures/Courses/Course12.tex", 6, 3);
  CTextureDynamic dyn;
  std::shared_ptr<eng::Sprite> sprite;
  dyn.LoadTexture("Courses/Course12", [&](std::shared_ptr<eng::Sprite> s) { sprite = std::move(s); });
  Ticks(6);
  ASSERT_TRUE(sprite && sprite->texture());
  const std::string path = "resources/textures/Courses/Course12.tex";
  std::shared_ptr<const eng::Package> package = LoadHelper::OpenPackage(path);
  ASSERT_TRUE(package);
  // The test's own pointer shares the package, not its buffer, so it does not add an owner.
  EXPECT_EQ(package->payload.owners(), 2) << "the package's payload and the picture share the one buffer";
  package.reset();
  // The test let go of its package first, so after this only the picture can keep the bytes alive.
  LoadHelper::ClearAll();
  EXPECT_FALSE(LoadHelper::OpenPackage(path));
  const eng::Texture& t = *sprite->texture();
  // Both flags are checked before GetPixel, since asking for a pixel is what makes the picture
  // decode.
  EXPECT_TRUE(t.decodesLater());
  EXPECT_FALSE(t.pixelsInMemory());
  // Column 5, row 2 is the last pixel of a 6 x 3 picture, so the decode has to reach the end.
  EXPECT_EQ(t.GetPixel(5, 2).a, 200 / 255.0f) << "decoded from the bytes the picture kept";
}

// The pictures are drawn for a 1080 x 1920 screen: the canvas's pictures are halved where it shows them at
// half size or less, follow the window both ways, and a picture also shown in the world stays whole.
TEST_F(TexturesTest, CanvasPicturesFollowTheWindowsScaleAndWorldPicturesStayWhole) {
  // The reduction counts halvings: 1 is half size, 2 a quarter.
  struct Size {
    int width, height, reduction;
  };
  // 540 x 960 is half the design size and gives 1, 270 x 480 gives 2, and 135 x 240 stays at 2,
  // the limit. 600 x 900 is 0.56 of the width and 0.47 of the height and stays whole; 500 x 1000
  // is 0.46 and 0.52 and is halved. So neither the larger nor the smaller ratio decides alone.
  for (Size s : {Size{1080, 1920, 0}, Size{2160, 3840, 0}, Size{720, 1280, 0}, Size{540, 960, 1},
                 Size{600, 900, 0}, Size{500, 1000, 1}, Size{270, 480, 2}, Size{135, 240, 2}})
    EXPECT_EQ(CTextureDynamic::ReductionFor(s.width, s.height), s.reduction) << s.width << " x " << s.height;

  WritePicture("resources/textures/Courses/Course13.tex", 30, 34);
  WritePicture("resources/textures/Apple_1.tex", 16, 16);
  // The screen size is global. A destructor restores it even when a failed ASSERT leaves the test
  // early.
  struct ScreenBack {
    ~ScreenBack() { eng::Screen::Reset(); }
  } back;
  eng::Screen::SetSize(540, 960);
  CTextureDynamic dyn;
  std::shared_ptr<eng::Sprite> card, apple;
  dyn.LoadTexture("Courses/Course13", [&](std::shared_ptr<eng::Sprite> s) { card = std::move(s); });
  dyn.LoadTexture("Apple_1", [&](std::shared_ptr<eng::Sprite> s) { apple = std::move(s); });
  // Marks the picture as shown in the world as well, after it was already asked for on the canvas.
  // The null callback is allowed: nobody waits for this request.
  dyn.LoadTexture("Apple_1", nullptr, CTextureDynamic::eShownOn::World);
  Ticks(6);
  ASSERT_TRUE(card && apple);
  const eng::Texture& t = *card->texture();
  // One halving: 30 x 34 becomes 15 x 17.
  EXPECT_EQ(t.storedWidth(), 15);
  EXPECT_EQ(t.storedHeight(), 17);
  EXPECT_EQ(t.pixels().size(), 15u * 17 * 4);
  // Only the stored pixels shrink. Code that lays out by the sprite's rect sees no difference.
  EXPECT_EQ(card->rect(), (eng::Rect{0, 0, 30, 34})) << "the sprite keeps the picture's own size";
  EXPECT_EQ(apple->texture()->storedWidth(), 16) << "shown in the world too";

  eng::Screen::SetSize(1080, 1920);
  // FollowScreen applies the new window size to pictures already loaded. It changes the texture in
  // place, so the reference t and the sprites that use it stay valid.
  dyn.FollowScreen();
  EXPECT_EQ(t.storedWidth(), 30);
  EXPECT_EQ(t.pixels().size(), 30u * 34 * 4);
  eng::Screen::SetSize(270, 480);
  dyn.FollowScreen();
  // Two halvings round up: 30 / 4 is 7.5 and gives 8.
  EXPECT_EQ(t.storedWidth(), 8);
  EXPECT_EQ(apple->texture()->storedWidth(), 16);
  EXPECT_EQ(dyn.GetSprite("Courses/Course13"), card) << "the same sprite throughout";
}

// A picture decodes when first needed, from its package file read in place. If that file was cut short
// meanwhile (an update under a running game), it is not read, which would fault: one line, and the picture
// stays transparent at its size.
TEST_F(TexturesTest, APictureWhosePackageFileWasCutBeforeItDecodedIsTransparent) {
  eng::Image noise;  // a picture that does not shrink, so its file is many pages long
  noise.width = noise.height = 64;
  // A fixed seed gives the same file on every run.
  std::mt19937 random(7);
  for (int i = 0; i < 64 * 64 * 4; ++i) noise.rgba.push_back(static_cast<uint8_t>(random()));
  const auto path = dir / "resources/textures/courses/course13.tex.android";
  std::filesystem::create_directories(path.parent_path());
  const auto bytes =
      eng::PackageWriter::Build(eng::PackageKind::Texture, "picture.png", eng::ImageCodec::EncodePng(noise));
  // The noise is 64 * 64 * 4 = 16384 bytes and hardly compresses, so the PNG stays above 12288.
  // The cut below then removes whole pages that a decode would need.
  ASSERT_GT(bytes.size(), 3u * 4096);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  CTextureDynamic dyn;
  std::shared_ptr<eng::Sprite> sprite;
  dyn.LoadTexture("Courses/Course13", [&](std::shared_ptr<eng::Sprite> s) { sprite = std::move(s); });
  Ticks(6);
  ASSERT_TRUE(sprite && sprite->texture());
  // The sprite exists by now, but its pixels have not been decoded; GetPixel below is the first to
  // need the missing bytes.
  std::filesystem::resize_file(path, 100);
  eng::LogCapture log;
  const eng::Texture& t = *sprite->texture();
  EXPECT_EQ(t.GetPixel(5, 2).a, 0.0f);
  // The size was known before the cut, so layout still works though the pixels are lost.
  EXPECT_EQ(t.width(), 64);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("picture Course13: was cut short on disk")) << log.lines()[0];
}

TEST_F(TexturesTest, AServerPictureIsAnsweredWithoutAPackageAndMissingOnesNeverCallBack) {
  CTextureDynamic dyn;
  // Stored under the same short name that LoadTexture looks up, so the request is answered inside
  // the call.
  dyn.AddSprite("Stage/Icon1", std::make_shared<eng::Texture>(4, 4));
  long reads = eng::AsyncFileReader::ReadsStarted();
  bool answered = false;
  dyn.LoadTexture("Stage/Icon1", [&](std::shared_ptr<eng::Sprite> s) { answered = s != nullptr; });
  EXPECT_TRUE(answered);
  EXPECT_EQ(eng::AsyncFileReader::ReadsStarted(), reads);

  int calls = 0;
  // A failed load ends without a callback, unlike a CGameObject, which calls back with false.
  // Callers have to cope with silence. Twelve ticks cover all three read attempts.
  dyn.LoadTexture("Nowhere", [&](std::shared_ptr<eng::Sprite>) { ++calls; });
  Ticks(12);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(dyn.GetSprite("Nowhere"), nullptr);
}

TEST(TextureManagerTest, SpritesWaitForTheirAtlasAndAreCachedOnce) {
  TextureManager tm;
  tm.AddTexture("resources/uiresources/texture/common.x");
  // The null must not be remembered under "Btn", or the request made after SetTexture would still
  // get it.
  EXPECT_EQ(
      tm.GetSprite("resources/uiresources/texture/common.x", "Btn", {0.5f, 0.5f}, {0, 0, 8, 8}, {2, 2, 2, 2}),
      nullptr);  // not loaded yet: nothing cached
  tm.SetTexture("resources/uiresources/texture/common.x", std::make_shared<eng::Texture>(32, 32));
  auto s1 =
      tm.GetSprite("resources/uiresources/texture/common.x", "Btn", {0.5f, 0.5f}, {0, 0, 8, 8}, {2, 2, 2, 2});
  // Within an atlas the name alone is the key. The other pivot, rectangle and border are ignored
  // and the first sprite comes back.
  auto s2 = tm.GetSprite("resources/uiresources/texture/common.x", "Btn", {0, 0}, {8, 8, 8, 8}, {});
  ASSERT_TRUE(s1);
  EXPECT_EQ(s1, s2);
  EXPECT_EQ(s1->name(), "Btn");
  tm.Dispose();
  EXPECT_EQ(tm.GetTexture("resources/uiresources/texture/common.x"), nullptr);
}

TEST(CFontManagerTest, AnUnknownNameIsLoggedAndGivesNone) {
  eng::LogCapture log;
  CFontManager fm;
  fm.Init();
  // An unknown name gives null and a log line, with no other font in its place, so the caller has
  // to check.
  EXPECT_EQ(fm.GetFont("Comic"), nullptr);
  EXPECT_TRUE(log.Contains("Not found font Comic"));
  // These two counts pin the font and shader tables: adding or removing an entry means changing
  // the number here too.
  EXPECT_EQ(CFontManager::m_DynamicFonts().size(), 9u);
  EXPECT_EQ(DynamicShader::shaderNames().size(), 23u);
}

}  // namespace
