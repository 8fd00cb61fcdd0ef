#pragma once
// CApplelEntity is the goal: the apple ("resources/prefab/Apple.x") standing on the course's end node,
// tinted in its stage's colour. Its sphere trigger hears the ball (an object on the layer "Ball"): the
// ball clears the course and the apple hides until the retry shows it again. Owned by whoever loads the
// board (the map controller or, while that holds none, the battle controller); the most recent live
// apple is reachable through Current() so the ball can show it again.
#include <cstdint>
#include <string>

#include "engine/rx/Disposable.h"
#include "game/content/CGameObject.h"
#include "game/util/GameState.h"

namespace mossgrove {

class CApplelEntity : public CGameObject {
 public:
  static constexpr const char* PATH = "resources/prefab/Apple.x";

  CApplelEntity();
  ~CApplelEntity() override;

  void LoadObjectCompleted(const std::string& interim, AssetPtr asset) override;
  void DestroyObject(eObjectDestroyType type) override;
  /// Shows the apple again.
  void Reset();

  /// The course's end node.
  uint32_t NodeID = 0;

  /// The apple made last that still exists, or null.
  static CApplelEntity* Current() { return s_Current; }

 private:
  void Touched();

  eng::DisposableGroup m_Disposable;
  static inline CApplelEntity* s_Current = nullptr;
  static const GameStatic s_GameState;
};

}  // namespace mossgrove
