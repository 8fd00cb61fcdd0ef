/*
 * Forwards loader requests and frame ticks to one current loading job. The constructor publishes
 * the instance and hooks the loader's request observer; StartAddUrl then picks the job that later
 * calls go to. With no job set, those calls do nothing.
 */
#include "game/content/LoadingManager.h"

#include "game/content/LoadHelper.h"
#include "game/content/LoadingBase.h"

namespace mossgrove {

// The driver owns the loading manager; the reset only forgets one that outlived its owner.
const GameStatic LoadingManager::s_GameState{"LoadingManager::s_Instance",
                                             [] {
                                               s_Instance = nullptr;
                                               APACHE_CONNECT_NUM = 8;
                                             },
                                             [] { return s_Instance == nullptr && APACHE_CONNECT_NUM == 8; }};

LoadingManager::LoadingManager() {
  s_Instance = this;
  // The observer captures nothing and looks up s_Instance on each request, so it keeps no pointer
  // to a manager that has ended.
  LoadHelper::SetRequestObserver([](const std::shared_ptr<ResourceInfo>& info) {
    if (s_Instance && s_Instance->m_LoadingBase) s_Instance->m_LoadingBase->AddUrl(info);
  });
}

LoadingManager::~LoadingManager() {
  // A newer manager may have replaced both the instance and the observer; an older one ending must
  // leave them alone.
  if (s_Instance == this) {
    s_Instance = nullptr;
    LoadHelper::SetRequestObserver(nullptr);
  }
}

void LoadingManager::StartAddUrl(LoadingBase* job, int apacheNum, bool bEnterLoading) {
  APACHE_CONNECT_NUM = apacheNum;
  // Set before the job starts, so requests made inside its StartAddUrl already reach it.
  m_LoadingBase = job;
  if (job) job->StartAddUrl(bEnterLoading);
}

void LoadingManager::EndAddUrl() {
  if (m_LoadingBase) m_LoadingBase->EndAddUrl();
}

float LoadingManager::GetProgress() const {
  return m_LoadingBase ? m_LoadingBase->GetProgress() : 0.0f;
}

void LoadingManager::Update() {
  if (m_LoadingBase) m_LoadingBase->UpdateProgress();
}

}  // namespace mossgrove
