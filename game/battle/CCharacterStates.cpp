#include "game/battle/CCharacterStates.h"

#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/rx/Rx.h"
#include "engine/tween/Tween.h"
#include "game/battle/CCharacterEntity.h"
#include "game/battle/CCharacterStateController.h"
#include "game/board/CMapController.h"
#include "game/services/CSoundManager.h"
#include "game/services/Sound_Name.h"

namespace mossgrove {

void CCharacterMoveState::Enter() {
  child = m_Character->Body();
  path = m_Character->RouteTargets();
  angle = 0.0f;
  index = 0;
  m_direction = eng::Vec3(0.0f);
  m_LastRollingSound = -std::numeric_limits<double>::infinity();
  Step();
  // The first step may already have ended the run (no route): nothing more to start then.
  if (m_Controller->CurState() != eCharacterState::Move) return;
  eng::rx::EveryUpdate().Subscribe([this](long) { Spin(); }, m_Disposable);
  CSoundManager::Instance()->StopAllMusic();
  // The rolling sound starts with the run's first frame and again whenever its loop has played out.
  m_LastRollingSound = eng::Time::time();
  CSoundManager::Instance()->PlaySound(Sound_Name::SE_11);
}

void CCharacterMoveState::Exit() {
  CCharacterBaseState::Exit();
  path.clear();
}

void CCharacterMoveState::Step() {
  eng::Transform* ball = m_Character->transform();
  eng::Transform* target = index < static_cast<int>(path.size()) ? path[index].get() : nullptr;
  if (!ball || !target) {
    // No route (or its node is gone): the run has nowhere to go and fails.
    m_Disposable.Clear();
    m_Character->Lose();
    return;
  }
  const eng::Vec3 to = target->position();
  const eng::Vec3 way = to - ball->position();
  if (glm::length(way) > 1e-7f) m_direction = glm::normalize(way);
  // Each step starts exactly where the last one was meant to end: the timer below may come a fixed step
  // before the move has finished.
  eng::tween::KillAll(ball, true);
  eng::Tween move = eng::tween::Move(ball, to, kStepSeconds);
  move.SetEase(eng::Ease::Linear).SetUpdate(eng::TweenUpdate::Fixed);
  m_Disposable.Add(eng::Disposable([move]() mutable { move.Kill(); }));
  if (glm::length(m_direction) > 0.0f) {
    eng::GameObject* root = CMapController::Root.get();
    const eng::Vec3 up = root ? root->transform()->up() : eng::math::kUp;
    ball->SetRotation(eng::math::LookRotation(m_direction, up));
  }
  eng::rx::Timer(kStepSeconds)
      .Subscribe(
          [this](eng::Unit) {
            // Held in a warp entrance: the entrance decides where the run goes on (WarpTo) or ends.
            if (m_Character->Lock) return;
            if (index < static_cast<int>(path.size()) - 1) {
              ++index;
              Step();
            } else {
              m_Disposable.Clear();
              m_Character->Lose();
            }
          },
          m_Disposable);
}

void CCharacterMoveState::WarpTo(eng::Transform* exit) {
  eng::Transform* ball = m_Character->transform();
  const int next = index + 1;
  if (!ball || !exit || next >= static_cast<int>(path.size()) || path[next].get() != exit) {
    eng::LogError("Character: the warp's exit is not the route's next node; the run ends");
    m_Disposable.Clear();
    m_Character->Lose();
    return;
  }
  eng::tween::KillAll(ball);
  ball->SetPosition(exit->position());
  index = next;
  // Out of the exit the ball rolls on at once; an exit on the goal keeps it there for one step, in which
  // the apple takes it.
  if (index < static_cast<int>(path.size()) - 1) ++index;
  Step();
}

void CCharacterMoveState::Spin() {
  const double now = eng::Time::time();
  if (now - m_LastRollingSound >= kRollingSoundSeconds) {
    m_LastRollingSound = now;
    CSoundManager::Instance()->PlaySound(Sound_Name::SE_11);
  }
  angle += eng::Time::deltaTime() * kSpinSpeed;
  if (angle > 359.0f) angle = 0.0f;
  if (eng::Transform* body = child.get())
    body->SetLocalRotation(eng::math::AngleAxis(angle, eng::math::kRight));
}

}  // namespace mossgrove
