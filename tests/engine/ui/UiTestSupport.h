#pragma once
// Shared set-up for the canvas tests: a clean engine with a simulated frame loop, a 540 × 960 screen
// (half the 1080 × 1920 layout), the M PLUS fonts registered, and helpers to make elements.
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "tests/support/TestSupport.h"

namespace uitest {

inline const char* kFontDir = "/usr/share/fonts/opentype/mplus/";

/// Registers "M PLUS 1 Regular" (the default) and "M PLUS 2 Regular" once per program.
inline std::shared_ptr<eng::ui::Font> TestFont() {
  auto& reg = eng::ui::FontRegistry::Instance();
  if (auto f = reg.Find("M PLUS 1 Regular")) return f;
  auto f = reg.AddFile("M PLUS 1 Regular", std::string(kFontDir) + "Mplus1-Regular.otf");
  reg.AddFile("M PLUS 2 Regular", std::string(kFontDir) + "Mplus2-Regular.otf");
  return f;
}

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::Screen::SetSize(540, 960); }
  void TearDown() override { eng::Screen::Reset(); }

  /// An element with an image, placed by anchors / position / size under `parent`.
  static eng::GameObject* Box(const std::string& name, eng::Transform* parent, eng::Vec2 pos, eng::Vec2 size,
                              eng::Vec2 anchor = eng::Vec2(0.5f)) {
    eng::GameObject* go = eng::ui::UiFactory::CreateElement(name, parent, anchor, anchor, pos, size);
    go->AddComponent<eng::ui::Image>();
    return go;
  }
  static eng::ui::RectTransform* Rt(eng::GameObject* go) {
    return dynamic_cast<eng::ui::RectTransform*>(go->transform());
  }
  /// The screen point at the centre of an element.
  static eng::Vec2 Centre(eng::GameObject* go) {
    auto c = Rt(go)->GetWorldCorners();
    return eng::Vec2((c[0] + c[2]) * 0.5f);
  }

  mtest::Sim sim;
};

}  // namespace uitest
