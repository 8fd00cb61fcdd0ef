#pragma once
// CQuickCourse is the command line's quick way into one course (--course ID), a developer and test
// convenience: once asked for, it stands in front of the game's scene switch as soon as the game has made
// one, and when the init scene is over it makes that course current and loads the game scene instead of
// going home (or into the first tutorial course). A course the course table does not have is logged and
// the normal flow runs. Without a request nothing changes. Main thread only.
#include <cstdint>
#include <memory>

#include "engine/rx/Disposable.h"
#include "game/core/ISceneManager.h"
#include "game/util/GameState.h"

namespace mossgrove {

class CQuickCourse : public ISceneManager {
 public:
  /// Asks for `courseId` after the init scene; 0 asks for nothing.
  static void Request(uint32_t courseId);
  /// The course asked for and not yet entered, or 0.
  static uint32_t Pending() { return s_Pending; }
  /// Forgets the request (tests).
  static void Reset();

  explicit CQuickCourse(std::unique_ptr<ISceneManager> inner) : m_Inner(std::move(inner)) {}
  void LoadNextSceneAfterInit() override;
  void LoadScene(eSceneType type) override;
  ISceneManager* inner() const { return m_Inner.get(); }

  /// Puts a CQuickCourse in front of the game's own scene switch once the game has made it; true when one
  /// stands there.
  static bool WrapInstalled();

 private:
  std::unique_ptr<ISceneManager> m_Inner;
  static inline uint32_t s_Pending = 0;
  static inline eng::Disposable s_Watch;
  static const GameStatic s_GameState;
};

}  // namespace mossgrove
