/*
 * Opens a hidden window and starts the GL renderer the first time a suite needs them, then gives
 * each test a fresh simulated loop whose render stage draws a frame. A drawing call advances that
 * loop, asks for a capture just before the last frame and hands the pixels back as a picture. The
 * comparison then measures that picture against a stored PNG, or rewrites the PNG when asked. The
 * window and renderer outlive the suites, so settings a test changes must be reset around it.
 */
#include "tests/render/RenderTestSupport.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Graphics.h"
#include "engine/render/PngCodec.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screenshot.h"

namespace mtest {
namespace {
// Both flags are written only when SetUpTestSuite opens a window; a later suite that finds one
// open relies on the values left here.
bool g_haveWindow = false;
bool g_haveGl = false;

std::filesystem::path OutputDir() {
  const char* env = std::getenv("MOSSGROVE_RENDER_OUT");
  std::filesystem::path dir = env ? env : std::filesystem::temp_directory_path() / "mossgrove-render";
  std::filesystem::create_directories(dir);
  return dir;
}
}  // namespace

uint32_t Picture::At(int x, int y) const {
  // Outside the picture the result is 0, the same value as a fully transparent black pixel.
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void RenderTest::SetUpTestSuite() {
  if (eng::Window::Current()) return;
  eng::WindowSettings ws;
  ws.title = "Mossgrove render tests";
  ws.hidden = true;
  eng::Window* w = eng::Window::Open(ws);
  g_haveWindow = w != nullptr;
  g_haveGl = w && eng::Graphics::Init(w);
}

// Empty because the next suite reuses the window; CloseWindowAtEnd closes it after the last one.
void RenderTest::TearDownTestSuite() {}

bool RenderTest::haveGl() {
  return g_haveGl;
}

void RenderTest::SetUp() {
  // No window at all means this machine cannot draw (no video driver): skip. A window whose renderer did
  // not start is a renderer fault and fails.
  if (!g_haveWindow) GTEST_SKIP() << "no window with a GL context (SDL offscreen driver or Mesa missing)";
  ASSERT_TRUE(g_haveGl) << "the window opened but the GL renderer did not start (see the log)";
  m_sim = std::make_unique<Sim>();
  eng::RenderSettings::Reset();
  eng::Screenshot::Reset();
  m_sim->loop().SetRenderStage([] { eng::Graphics::RenderFrame(); });
}

void RenderTest::TearDown() {
  // GoogleTest calls TearDown even after SetUp skipped or failed, so the loop may be null here.
  m_sim.reset();
  eng::Graphics::SetCanvasSource(nullptr);
  eng::RenderSettings::Reset();
}

bool RenderTest::ReopenWindow() {
  eng::Graphics::Shutdown();
  eng::Window::Close();
  eng::WindowSettings ws;
  ws.hidden = true;
  return eng::Window::Open(ws) != nullptr && eng::Graphics::Init(eng::Window::Current());
}

Picture RenderTest::Draw() {
  return DrawAfter(1);
}

Picture RenderTest::DrawAfter(int frames) {
  // Runs all but the last frame uncaptured: 6 gives five plain frames and one captured. Zero or
  // less still draws one.
  for (int i = 0; i + 1 < frames; ++i) m_sim->RunFrames(1);
  eng::Graphics::RequestCapture();
  m_sim->RunFrames(1);
  Picture p;
  eng::Graphics::TakeCapture(p.rgba, p.width, p.height);
  return p;
}

// The assertion and the skip below leave only this function, so the calling test carries on after
// them.
void RenderTest::ExpectMatchesReference(const Picture& actual, const std::string& name, Tolerance tol) {
  ASSERT_FALSE(actual.empty()) << "nothing was drawn";
  const auto refPath = SourceDir() / "tests" / "render" / "ref" / (name + ".png");
  if (const char* upd = std::getenv("MOSSGROVE_UPDATE_REFS"); upd && std::string(upd) == "1") {
    eng::PngCodec::WriteFile(refPath.string(), actual.width, actual.height, actual.rgba.data());
    GTEST_SKIP() << "reference rewritten: " << refPath;
  }
  const auto out = OutputDir();
  const auto actualPath = out / (name + ".actual.png");
  const auto diffPath = out / (name + ".diff.png");
  eng::DecodedImage ref;
  std::string error;
  if (!eng::PngCodec::DecodeFile(refPath.string(), ref, 8192, &error)) {
    eng::PngCodec::WriteFile(actualPath.string(), actual.width, actual.height, actual.rgba.data());
    ADD_FAILURE() << "no reference " << refPath << " (" << error << "); actual picture written to "
                  << actualPath;
    return;
  }
  if (ref.width != actual.width || ref.height != actual.height) {
    eng::PngCodec::WriteFile(actualPath.string(), actual.width, actual.height, actual.rgba.data());
    ADD_FAILURE() << "size " << actual.width << "x" << actual.height << " differs from the reference's "
                  << ref.width << "x" << ref.height << "; actual picture written to " << actualPath;
    return;
  }
  // The difference picture shows the reference faded to grey with every differing pixel in magenta,
  // so where the frames part is obvious at a glance.
  std::vector<uint8_t> diff(actual.rgba.size());
  size_t differing = 0;
  int worst = 0;
  for (size_t i = 0; i < actual.rgba.size(); i += 4) {
    int d = 0;
    // A pixel's difference is its largest red, green or blue gap; alpha is not compared.
    for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(int(actual.rgba[i + c]) - int(ref.rgba[i + c])));
    worst = std::max(worst, d);
    // The limit itself passes: with a tolerance of 24, a gap of 24 matches and 25 counts.
    const bool off = d > tol.channel;
    differing += off;
    // Dividing the sum by 12 quarters the average, so black becomes 160 and white 765 / 12 + 160 =
    // 223.
    const uint8_t grey = static_cast<uint8_t>((ref.rgba[i] + ref.rgba[i + 1] + ref.rgba[i + 2]) / 12 + 160);
    diff[i] = off ? 255 : grey;
    diff[i + 1] = off ? 0 : grey;
    diff[i + 2] = off ? 255 : grey;
    diff[i + 3] = 255;
  }
  const double fraction = static_cast<double>(differing) / (actual.rgba.size() / 4);
  // At 540 × 960 there are 518400 pixels, so the default fraction of 0.004 lets 2073 differ and
  // fails at 2074.
  if (fraction > tol.fraction) {
    eng::PngCodec::WriteFile(actualPath.string(), actual.width, actual.height, actual.rgba.data());
    eng::PngCodec::WriteFile(diffPath.string(), actual.width, actual.height, diff.data());
    ADD_FAILURE() << name << ": " << differing << " pixels (" << fraction * 100 << "%) differ by more than "
                  << tol.channel << " (worst " << worst << "); actual " << actualPath << ", diff "
                  << diffPath;
  }
}

}  // namespace mtest

namespace {
// Closes the renderer and the window before the program's statics go, so GL objects die with a context.
class CloseWindowAtEnd : public ::testing::Environment {
 public:
  void TearDown() override {
    eng::Graphics::Shutdown();
    eng::Window::Close();
  }
};
// Registered during static initialisation, before the tests run; GoogleTest takes ownership of the
// object and deletes it.
const auto* const g_closeWindow = ::testing::AddGlobalTestEnvironment(new CloseWindowAtEnd);
}  // namespace
