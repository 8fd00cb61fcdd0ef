/*
 * Walks a chain of tutorial rows, with one state object for each step kind. BeginTutorial rebuilds
 * the states and enters the first row's kind; FinishStep later swaps in the row named by NextID,
 * and ChangeState exits the old state before entering the new one. The row and the overlay are
 * updated before the state is entered, so Enter already finds the new step. The overlay pointer
 * may be null, and the chain then runs without it.
 */
#include "game/tutorial/CTutorialController.h"

#include "engine/core/Log.h"
#include "engine/rx/Rx.h"
#include "game/data/CSVTutorial.h"
#include "game/data/Panel_Name.h"
#include "game/tutorial/CTutorialStates.h"
#include "game/tutorial/CTutorialVM.h"
#include "game/ui/UIManager.h"

namespace mossgrove {

namespace {
constexpr float kStepChange = 0.2f;
}

CTutorialController::CTutorialController() = default;

CTutorialController::~CTutorialController() {
  Dispose();
}

uint32_t CTutorialController::FirstRowFor(uint32_t tutorialId, bool touchScreen) {
  if (touchScreen || tutorialId == 0) return tutorialId;
  // On a device without touch, id 5 tries row 1005 and falls back to 5 when the table lacks it.
  return CSV::CSVTutorial::Get(tutorialId + kMouseChain) ? tutorialId + kMouseChain : tutorialId;
}

void CTutorialController::BeginTutorial(uint32_t ID) {
  if (!m_TutorialVM)
    if (UIManager* ui = UIManager::Instance())
      m_TutorialVM = ui->GetMediator<CTutorialVM>(Panel_Name::Tutorial);
  // Done before the lookup, so an unknown ID still leaves no state running, even if m_TutorialStep
  // holds an older row.
  RegisterState();
  auto row = CSV::CSVTutorial::Get(ID);
  if (!row) {
    eng::LogError(
        eng::Str("Tutorial: no row ", ID, " in the tutorial table; the course is played without it"));
    return;
  }
  m_TutorialStep = std::move(row);
  eng::LogInfo(eng::Str("Tutorial: step ", m_TutorialStep->id, " ", m_TutorialStep->sName));
  if (m_TutorialVM) m_TutorialVM->SetStep(*m_TutorialStep);
  ChangeState(m_TutorialStep->eState);
}

void CTutorialController::RegisterState() {
  for (auto& [kind, state] : m_States) state->Dispose();
  m_States.clear();
  m_CurState = eTutorialState::None;
  m_States[eTutorialState::Click] = std::make_unique<CTutorialClick>();
  m_States[eTutorialState::DragDrop] = std::make_unique<CTutorialDragDrop>();
  m_States[eTutorialState::Introduce] = std::make_unique<CTutorialIntroduce>();
  m_States[eTutorialState::Press] = std::make_unique<CTutorialPress>();
  m_States[eTutorialState::RotateBlock] = std::make_unique<CTutorialRotateBlock>();
  m_States[eTutorialState::RotateStageOnefinger] = std::make_unique<CTutorialRotateStageOneFinger>();
  m_States[eTutorialState::RotateStageTwofinger] = std::make_unique<CTutorialRotateStageTwoFinger>();
}

CTutorialBaseState* CTutorialController::Current() const {
  auto it = m_States.find(m_CurState);
  return it == m_States.end() ? nullptr : it->second.get();
}

void CTutorialController::ChangeState(eTutorialState state) {
  // Exit must come before m_CurState changes, because Current() finds the state through it.
  if (CTutorialBaseState* cur = Current()) cur->Exit();
  m_CurState = state;
  if (state == eTutorialState::None) return;
  if (CTutorialBaseState* next = Current()) {
    next->Enter();
  } else {
    eng::LogError(eng::Str("Tutorial: a row names the step kind ", static_cast<int>(state),
                           ", which is none of the seven; the tutorial ends here"));
    m_CurState = eTutorialState::None;
  }
}

void CTutorialController::FinishStep() {
  // Repeated calls during the wait are dropped: a step reported twice starts one timer and cannot
  // skip a row.
  if (m_IsChanging) return;
  m_IsChanging = true;
  eng::rx::Timer(kStepChange)
      .Subscribe(
          [this](eng::Unit) {
            const uint32_t next = m_TutorialStep ? m_TutorialStep->NextID : 0;
            if (m_TutorialVM) m_TutorialVM->Finish();
            // Cleared before ChangeState, so a FinishStep made from the next state's Enter is not
            // dropped.
            m_IsChanging = false;
            // Stays None at the end of the chain and for a missing row, so both still go through
            // ChangeState and the last state gets its Exit.
            eTutorialState state = eTutorialState::None;
            if (next != 0) {
              if (auto row = CSV::CSVTutorial::Get(next)) {
                m_TutorialStep = std::move(row);
                eng::LogInfo(eng::Str("Tutorial: step ", m_TutorialStep->id, " ", m_TutorialStep->sName));
                if (m_TutorialVM) m_TutorialVM->SetStep(*m_TutorialStep);
                state = m_TutorialStep->eState;
              } else {
                eng::LogError(eng::Str("Tutorial: row ", m_TutorialStep->id, " goes on to row ", next,
                                       ", which the tutorial table does not have; the tutorial ends here"));
              }
            } else {
              eng::LogInfo("Tutorial: finished");
            }
            ChangeState(state);
          },
          m_Disposable);
}

bool CTutorialController::CheckAction(eAction action, eng::GameObject* obj) const {
  // Tested first because the finished step's state stays current until the timer fires.
  if (m_IsChanging) return false;
  if (!m_TutorialStep) return true;
  CTutorialBaseState* cur = Current();
  if (m_CurState == eTutorialState::None || !cur) return true;
  return cur->CheckAction(action, obj);
}

void CTutorialController::Dispose() {
  // Drops a pending step change first: its callback uses this object and would enter a state after
  // the cleanup.
  m_Disposable.Clear();
  m_IsChanging = false;
  // Exit runs while the states and the overlay pointer are still there; both go afterwards.
  if (CTutorialBaseState* cur = Current()) cur->Exit();
  for (auto& [kind, state] : m_States) state->Dispose();
  m_States.clear();
  m_CurState = eTutorialState::None;
  m_TutorialVM = nullptr;
}

}  // namespace mossgrove
