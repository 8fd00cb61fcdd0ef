/*
 * Owns the three shared screens and routes outside events to them. Preload creates them and hands
 * callbacks to CPlayerData and CStatusScreens, which look the manager up through Instance() when
 * called. Before Preload and after Dispose the pointers are null, so show and hide calls do
 * nothing and the queries answer false.
 */
#include "game/app/CWindowManager.h"

#include "game/data/CPlayerData.h"
#include "game/services/CStatusScreens.h"
#include "game/ui/CMiniloadingMediator.h"
#include "game/ui/CNetworkErrorMediator.h"
#include "game/ui/CSaveErrorMediator.h"

namespace mossgrove {

// Defined here because unique_ptr needs the complete mediator types, which the header only
// declares.
CWindowManager::CWindowManager() = default;
CWindowManager::~CWindowManager() {
  Dispose();
}

void CWindowManager::Preload() {
  if (!m_Miniloading) m_Miniloading = std::make_unique<CMiniloadingMediator>();
  if (!m_NetworkError) m_NetworkError = std::make_unique<CNetworkErrorMediator>();
  if (!m_SaveError) m_SaveError = std::make_unique<CSaveErrorMediator>();
  m_Miniloading->PreloadUI();
  m_NetworkError->PreloadUI();
  m_SaveError->PreloadUI();
  CPlayerData::OnSaveFailed([] { CWindowManager::Instance()->ShowSaveError(); });
  CStatusScreens::Install({
      [] { CWindowManager::Instance()->ShowMiniLoading(); },
      [] { CWindowManager::Instance()->HideMiniLoading(); },
      [](std::function<void()> refresh, std::function<void()> exit) {
        CWindowManager::Instance()->ShowNetWorkError(std::move(refresh), std::move(exit));
      },
      [] { CWindowManager::Instance()->HideNetWorkError(); },
      [] { return CWindowManager::Instance()->IsShowNetworkError(); },
  });
}

void CWindowManager::ShowMiniLoading() {
  if (m_Miniloading) m_Miniloading->Open();
}

void CWindowManager::HideMiniLoading() {
  if (m_Miniloading) m_Miniloading->Close();
}

void CWindowManager::ShowNetWorkError(std::function<void()> refreshEvent,
                                      std::function<void()> exitCallback) {
  if (!m_NetworkError) return;
  m_NetworkError->SetCallback(std::move(refreshEvent), std::move(exitCallback));
  m_NetworkError->Open();
}

void CWindowManager::HideNetWorkError() {
  if (m_NetworkError) m_NetworkError->Close();
}

bool CWindowManager::IsShowNetworkError() const {
  return m_NetworkError && m_NetworkError->IsOpen();
}

void CWindowManager::ShowSaveError() {
  // An open notice is left alone, so repeated failed saves do not open it again.
  if (m_SaveError && !m_SaveError->IsOpen()) m_SaveError->Open();
}

bool CWindowManager::IsShowSaveError() const {
  return m_SaveError && m_SaveError->IsOpen();
}

// The callbacks are withdrawn first, so no event reaches a screen being destroyed. The null checks
// let the destructor run this again after an explicit call.
void CWindowManager::Dispose() {
  CPlayerData::OnSaveFailed(nullptr);
  CStatusScreens::Uninstall();
  if (m_Miniloading) m_Miniloading->DestroyAll();
  if (m_NetworkError) m_NetworkError->DestroyAll();
  if (m_SaveError) m_SaveError->DestroyAll();
  m_Miniloading.reset();
  m_NetworkError.reset();
  m_SaveError.reset();
}

}  // namespace mossgrove
