// CPU cost of the canvas on its own (no GPU): building the draw lists of 200 texts in English and
// Japanese each frame with their layouts cached, the same with every text changing each frame (a HUD's
// counters), laying them out from a cold glyph atlas, a ray cast over a full screen of controls, and one
// frame of the event system with two fingers down. Printed: median and 99th percentile per frame.
//   build/bin/bench_ui_canvas
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasDrawBuilder.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiRaycaster.h"

namespace {
using namespace eng;
using namespace eng::ui;

// Even indexes are English and odd ones Japanese, so i % 8 alternates the two languages and gives
// each line to 25 of the 200 texts.
const char* kLines[] = {"Course 12 cleared!",       "コース１２クリア！",      "Tap to continue",
                        "タップしてつづける",       "Apples 45 / 90",          "りんご 45 / 90",
                        "Drag a block onto a node", "ブロックをノードに置こう"};

// Looks the font up before adding it, so repeated calls share one font until the registry is
// cleared. Callers skip their benchmark when the result is null.
std::shared_ptr<Font> Fonts() {
  auto& reg = FontRegistry::Instance();
  if (auto f = reg.Find("M PLUS 1 Medium")) return f;
  return reg.AddFile("M PLUS 1 Medium", "/usr/share/fonts/opentype/mplus/Mplus1-Medium.otf");
}

// Places the texts in 4 columns and 50 rows, with the whole-number division i / 4 giving the row.
// Text 5 is in column 1, row 1, at (-135, 893). Rows are 37 apart but boxes are 44 high, so
// neighbouring rows overlap by 7. The returned pointers let a caller change the strings later.
std::vector<Text*> TwoHundredTexts(Canvas* canvas) {
  std::vector<Text*> texts;
  for (int i = 0; i < 200; ++i) {
    GameObject* go =
        UiFactory::CreateElement("(Text)" + std::to_string(i), canvas->transform(), Vec2(0.5f), Vec2(0.5f),
                                 Vec2(-405.0f + (i % 4) * 270.0f, 930.0f - (i / 4) * 37.0f), Vec2(260, 44));
    auto* t = go->AddComponent<Text>();
    t->SetText(kLines[i % 8]);
    t->SetFontSize(36);
    texts.push_back(t);
  }
  return texts;
}

double Ms(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * (v.size() - 1) + 0.5))];
}

// The samples must be in milliseconds, whatever unit the benchmark is registered with.
void Report(benchmark::State& state, const char* label, const std::vector<double>& ms,
            const char* extra = "") {
  const double med = Percentile(ms, 0.5), p99 = Percentile(ms, 0.99);
  state.counters["median_ms"] = med;
  state.counters["p99_ms"] = p99;
  std::printf("%-34s median %.3f ms, p99 %.3f ms %s\n", label, med, p99, extra);
}

// The world goes down before the queue is flushed, so that anything its shutdown puts there is
// destroyed too and does not carry over into the next benchmark.
void Clean() {
  World::Shutdown();
  DestroyQueue::Flush(1e18);
}

void BM_Build200TextsCached(benchmark::State& state) {
  Screen::SetSize(540, 960);
  if (!Fonts()) return state.SkipWithError("fonts-mplus missing");
  Canvas* canvas = UiFactory::CreateCanvas("Canvas");
  TwoHundredTexts(canvas);
  // This untimed build does the first layouts and glyph work, so the timed builds find them
  // cached.
  CanvasDrawBuilder::BuildAll();
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    auto lists = CanvasDrawBuilder::BuildAll();
    benchmark::DoNotOptimize(lists);
    // The elapsed time is worked out before push_back runs, so growth of the vector is not
    // counted.
    ms.push_back(Ms(std::chrono::steady_clock::now() - t0));
    // Manual time is passed in seconds: 0.25 ms goes in as 0.00025.
    state.SetIterationTime(ms.back() / 1e3);
  }
  char extra[96];
  // The counts come from the last build and must be read before Clean takes the canvas down.
  std::snprintf(extra, sizeof extra, "| %zu vertices, %zu commands", canvas->drawList().vertices.size(),
                canvas->drawList().commands.size());
  Report(state, "200 texts EN+JP, cached", ms, extra);
  Clean();
}

void BM_Build200TextsChanging(benchmark::State& state) {
  Screen::SetSize(540, 960);
  if (!Fonts()) return state.SkipWithError("fonts-mplus missing");
  Canvas* canvas = UiFactory::CreateCanvas("Canvas");
  auto texts = TwoHundredTexts(canvas);
  CanvasDrawBuilder::BuildAll();
  std::vector<double> ms;
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    const auto t0 = std::chrono::steady_clock::now();
    // Each text's number goes up by one per frame, wrapping from 99 to 0, so no string stays the
    // same between frames: text 0 reads "Apples 1 / 90" in frame 1 and "Apples 2 / 90" in frame 2.
    // Setting the strings is part of the measured time.
    for (size_t i = 0; i < texts.size(); ++i)
      texts[i]->SetText((i % 2 ? "りんご " : "Apples ") + std::to_string((frame + i) % 100) + " / 90");
    auto lists = CanvasDrawBuilder::BuildAll();
    benchmark::DoNotOptimize(lists);
    ms.push_back(Ms(std::chrono::steady_clock::now() - t0));
    state.SetIterationTime(ms.back() / 1e3);
  }
  Report(state, "200 texts EN+JP, all changing", ms);
  Clean();
}

void BM_Layout200TextsColdAtlas(benchmark::State& state) {
  Screen::SetSize(540, 960);
  std::vector<double> ms;
  for (auto _ : state) {
    // A fresh font each time: every glyph is rasterised and packed again.
    FontRegistry::Instance().Clear();
    if (!Fonts()) return state.SkipWithError("fonts-mplus missing");
    Canvas* canvas = UiFactory::CreateCanvas("Canvas");
    TwoHundredTexts(canvas);
    // The clock starts after the font is loaded and the objects exist, so only the build on the
    // cold atlas is measured.
    const auto t0 = std::chrono::steady_clock::now();
    auto lists = CanvasDrawBuilder::BuildAll();
    benchmark::DoNotOptimize(lists);
    ms.push_back(Ms(std::chrono::steady_clock::now() - t0));
    state.SetIterationTime(ms.back() / 1e3);
    // Removes this turn's canvas, so the next build covers only its own 200 texts.
    Clean();
  }
  Report(state, "200 texts EN+JP, cold glyph atlas", ms);
}

// A full screen of buttons with labels: 10 × 16 buttons, each an image, a button and a text.
Canvas* ButtonWall() {
  Canvas* canvas = UiFactory::CreateCanvas("Canvas");
  for (int i = 0; i < 160; ++i) {
    // Button 37 is in column 7, row 3, at (270, 540). The spacing of 108 by 120 leaves gaps of 8
    // and 10 between the 100 by 110 boxes, so some rays can pass between buttons.
    GameObject* b = UiFactory::CreateElement(
        "(Button)" + std::to_string(i), canvas->transform(), Vec2(0.5f), Vec2(0.5f),
        Vec2(-486.0f + (i % 10) * 108.0f, 900.0f - (i / 10) * 120.0f), Vec2(100, 110));
    b->AddComponent<Image>();
    b->AddComponent<Button>();
    UiFactory::CreateStretched("(Text)Label", b->transform())->AddComponent<Text>()->SetText("OK");
  }
  return canvas;
}

void BM_RaycastButtonWall(benchmark::State& state) {
  Screen::SetSize(540, 960);
  ButtonWall();
  std::vector<double> ms;
  int i = 0;
  for (auto _ : state) {
    // The steps 37 and 53 share no factor with 540 and 960, so the points spread over the whole
    // screen and repeat only after 8,640 turns, more than the 2,000 run here.
    const Vec2 p(static_cast<float>((i * 37) % 540), static_cast<float>((i * 53) % 960));
    ++i;
    const auto t0 = std::chrono::steady_clock::now();
    auto hit = UiRaycaster::Raycast(p);
    benchmark::DoNotOptimize(hit);
    ms.push_back(Ms(std::chrono::steady_clock::now() - t0));
    state.SetIterationTime(ms.back() / 1e3);
  }
  Report(state, "ray cast, 160 buttons (480 objects)", ms);
  Clean();
}

void BM_EventFrameTwoFingers(benchmark::State& state) {
  Screen::SetSize(540, 960);
  ButtonWall();
  EventSystem es;
  // Both fingers go down once, outside the timing, and are never lifted, so each timed frame
  // continues the same two presses.
  es.Process({{0, Vec2(100, 100), PointerPhase::Began}, {1, Vec2(400, 700), PointerPhase::Began}});
  std::vector<double> ms;
  int i = 0;
  for (auto _ : state) {
    ++i;
    // The offset runs from 1 to 39 and then drops to 0, so both fingers move in every frame, with
    // one jump back of 39 in each 40.
    const float d = static_cast<float>(i % 40);
    const auto t0 = std::chrono::steady_clock::now();
    es.Process({{0, Vec2(100 + d, 100), PointerPhase::Moved}, {1, Vec2(400, 700 - d), PointerPhase::Moved}});
    ms.push_back(Ms(std::chrono::steady_clock::now() - t0));
    state.SetIterationTime(ms.back() / 1e3);
  }
  Report(state, "event frame, 2 fingers dragging", ms);
  Clean();
}

BENCHMARK(BM_Build200TextsCached)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);
BENCHMARK(BM_Build200TextsChanging)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(500);
// With only 20 samples the 99th percentile is index 19, the slowest run.
BENCHMARK(BM_Layout200TextsColdAtlas)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_RaycastButtonWall)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_EventFrameTwoFingers)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
