#pragma once
// CStatusScreens is how the device services and the screens below the app reach the two screens every
// scene shares (the mini-loading wheel and the network-error screen with its retry and exit actions),
// which the window manager owns above them. The window manager installs its screens when it preloads
// them and removes them when it goes; with none installed (a test without screens) showing does nothing
// and the error screen reads as not shown. Main thread only.
#include <functional>

#include "game/util/GameState.h"

namespace mossgrove {

class CStatusScreens {
 public:
  struct Screens {
    std::function<void()> showMiniLoading;
    std::function<void()> hideMiniLoading;
    std::function<void(std::function<void()> refresh, std::function<void()> exit)> showNetWorkError;
    std::function<void()> hideNetWorkError;
    std::function<bool()> isShowNetworkError;
  };

  static void Install(Screens screens) { s_screens = std::move(screens); }
  static void Uninstall() { s_screens = Screens{}; }

  static void ShowMiniLoading() {
    if (s_screens.showMiniLoading) s_screens.showMiniLoading();
  }
  static void HideMiniLoading() {
    if (s_screens.hideMiniLoading) s_screens.hideMiniLoading();
  }
  static void ShowNetWorkError(std::function<void()> refresh, std::function<void()> exit) {
    if (s_screens.showNetWorkError) s_screens.showNetWorkError(std::move(refresh), std::move(exit));
  }
  static void HideNetWorkError() {
    if (s_screens.hideNetWorkError) s_screens.hideNetWorkError();
  }
  static bool IsShowNetworkError() { return s_screens.isShowNetworkError && s_screens.isShowNetworkError(); }

 private:
  static inline Screens s_screens;
  static const GameStatic s_GameState;
};

}  // namespace mossgrove
