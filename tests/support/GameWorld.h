#pragma once
// GameWorld is the one way a game test runs the game: a simulated frame loop over a freshly reset engine
// and game state, a content folder (a scratch folder the test writes small packages into, or the build's
// own data folder), the asset and panel readers, an in-memory preference store and a recording analytics
// service. On request it stands in for the driver: the three screen canvases, the loading and UI managers
// and a behaviour that runs the driver's own frame step (Driver::FrameStep), with Tick running the
// driver's loader tick before each frame. Its destructor puts every piece of game state back through
// ResetGameState() and checks that none stays behind, then resets the engine.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/Package.h"
#include "engine/services/RecordingAnalytics.h"
#include "tests/support/TestSupport.h"

namespace mossgrove {
class LoadingManager;
class UIManager;
class Data;
}  // namespace mossgrove

namespace mtest {

/// The build's data folder (MOSSGROVE_DATA, else beside the test program's bin folder, else build/data).
std::string BuiltDataDir();

class GameWorld {
 public:
  /// Where the loader reads: a new scratch folder named after `hint`, or the build's data folder.
  enum class Content { Scratch, Built };

  explicit GameWorld(const std::string& hint, Content content = Content::Scratch);
  ~GameWorld();
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  /// A new run after the last one ended (its driver destroyed, the engine reset): the content folder,
  /// the readers and the analytics service are set up again, as a new process would.
  void Restart();

  /// The three canvases of the main scene.
  void MakeCanvases();
  /// Canvases, the loading manager and the UI manager (Init registers and opens the loading screen), and
  /// the driver's frame step over them.
  void MakeManagers(bool initUi = true);

  /// A player record in memory (the first-start values, English).
  mossgrove::Data& Player();

  /// Packages in the content folder (scratch content only).
  void Write(const std::string& relative, eng::PackageKind kind, const std::string& payloadName,
             const std::string& payload);
  void WriteUi(const std::string& relative, const std::string& json);
  void WriteData(const std::string& relative, const std::string& json);
  void WriteText(const std::string& relative, const std::string& text);
  /// A panel package and its (empty unless given) configuration.
  void WritePanel(const std::string& name, const std::string& tree,
                  const std::string& config = R"({"content": []})");

  /// The driver's loader tick (after the reader thread has finished what it was given), then one frame.
  void Tick(int n = 1);
  /// One frame with the driver ticking the loader itself (after the reader thread has caught up).
  void Frame(int n = 1);
  /// Ticks until `seconds` of game time have passed.
  void Wait(double seconds);
  /// Frames until `done` or `limit` frames; answers whether it became true.
  template <class F>
  bool FramesUntil(F done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }
  /// Ticks until `done` or `limit` ticks; answers whether it became true.
  template <class F>
  bool TickUntil(F done, int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Tick();
    }
    return done();
  }

  Sim sim;
  std::filesystem::path dir;
  eng::services::RecordingAnalytics* analytics = nullptr;
  std::unique_ptr<mossgrove::LoadingManager> loading;
  std::unique_ptr<mossgrove::UIManager> ui;

 private:
  void Install();
};

}  // namespace mtest
