#pragma once
// The program's services and frame stages, set up in one place: the program's RunProgram uses them, and
// so does the test world that boots the whole game, so a test runs on exactly the program's set-up. The
// caller keeps what is its own: the command line, the log file, the window and the frame loop's clock.
#include <functional>
#include <optional>
#include <string>

#include "game/data/eLanguage.h"

namespace eng {
class FrameLoop;
namespace ui {
class EventSystem;
}
}  // namespace eng

namespace mossgrove {

/// What the services are set up from; the program fills it from the command line.
struct ProgramServiceSettings {
  /// The built content folder (already located).
  std::string dataDir;
  /// The preference folder (its store is already installed): the analytics file goes beside the saves;
  /// empty records no analytics file.
  std::string prefDir;
  bool headless = false;
  /// The AR tracking service's mode ("none", "sim", ...) and the advertising service's ("test", ...).
  std::string ar = "none";
  std::string ads = "test";
  /// The driver's `bLock` (no adverts, no web pages).
  bool lockAds = true;
  /// --offline: no network is reachable, whatever the system says.
  bool offline = false;
  /// The web pages' base address; empty: the shipped pages of the data folder.
  std::string webBase;
  /// The content server to refresh the data from at start (the driver's bUseServerStorage); empty: none.
  std::string contentServer;
  /// The web-view helper program; empty: beside the running program. A headless run never starts it.
  std::string webViewHelper;
  /// The language chosen on the command line, if any (the splash then asks nothing).
  std::optional<eLanguage> language;
};

/// In this order: the content folder and the asset readers, the headless flag, the analytics file, the AR
/// and advertising services, the network (offline, web pages, web view, content server), the driver's
/// settings, the language and the fonts. The preference store is
/// the preference folder's, installed before (the program's OpenPrefFolder, with its lock).
void InstallProgramServices(const ProgramServiceSettings& settings);

/// The frame loop's stages as the program runs them: `beforeInput` (the replay tape's feed, if any), input
/// (the window's events or the scripted source) and then the canvas's event system, the collision world in
/// the fixed step, the renderer. Installs the canvas system and lets `events` read the input module.
void SetProgramStages(eng::FrameLoop& loop, eng::ui::EventSystem& events,
                      std::function<void()> beforeInput = {});

/// The end of a run: every scene and the driver go, then every piece of game state, the loader's
/// templates, sound, collision, the canvas system and the renderer, and the services are uninstalled. The
/// caller closes its window afterwards.
void ShutdownProgramServices();

}  // namespace mossgrove
