#include "game/app/CWindowManager.h"

#include "game/ui/CMiniloadingMediator.h"
#include "game/ui/CNetworkErrorMediator.h"

namespace mossgrove {

CWindowManager::CWindowManager() = default;
CWindowManager::~CWindowManager() = default;

void CWindowManager::Preload() {
  if (!m_Miniloading) m_Miniloading = std::make_unique<CMiniloadingMediator>();
  if (!m_NetworkError) m_NetworkError = std::make_unique<CNetworkErrorMediator>();
  m_Miniloading->PreloadUI();
  m_NetworkError->PreloadUI();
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

void CWindowManager::Dispose() {
  if (m_Miniloading) m_Miniloading->DestroyAll();
  if (m_NetworkError) m_NetworkError->DestroyAll();
  m_Miniloading.reset();
  m_NetworkError.reset();
}

}  // namespace mossgrove
