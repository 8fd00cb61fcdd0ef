/*
 * Takes a job from None through AddUrl, Loading and Completed and back to None. While collecting,
 * it stores shared requests that the loader goes on updating, so UpdateProgress only has to read
 * their progress. Completions made by Guarded and GuardedAction share the m_alive token, which
 * ends with the job or at Dispose.
 */
#include "game/content/LoadingBase.h"

#include "game/content/LoadHelper.h"
#include "game/content/LoadingManager.h"

namespace mossgrove {

LoadingBase::LoadingBase() {
  Reset();
}

LoadingBase::~LoadingBase() {
  *m_alive = false;
  if (LoadingManager* m = LoadingManager::Instance()) m->Release(this);
}

void LoadingBase::Reset() {
  m_state = eLoadingState::None;
  m_TotalProgress = 0;
  m_rerquestList.clear();
}

void LoadingBase::StartAddUrl(bool) {
  m_state = eLoadingState::AddUrl;
}

void LoadingBase::AddUrl(const std::shared_ptr<ResourceInfo>& info) {
  if (m_state != eLoadingState::AddUrl || !info) return;
  m_rerquestList.emplace(info->originPath, info);
}

void LoadingBase::EndAddUrl() {
  m_state = eLoadingState::Loading;
  UpdateProgress();
}

void LoadingBase::UpdateProgress() {
  if (m_state == eLoadingState::Loading) {
    if (m_rerquestList.empty()) {
      m_state = eLoadingState::Completed;
      m_TotalProgress = 1;
      return;
    }
    float sum = 0;
    for (auto& [path, info] : m_rerquestList) sum += info->progress;
    // Requests at 1 and 0.5 give 0.75; the job completes only when the mean reaches 1.
    m_TotalProgress = sum / static_cast<float>(m_rerquestList.size());
    Loading();
    if (m_TotalProgress >= 1) m_state = eLoadingState::Completed;
  } else if (m_state == eLoadingState::Completed) {
    // Reset comes before the notification, so a handler may start this job again without its new
    // state being wiped.
    Reset();
    LoadingCompleted();
  }
  Update();
}

void LoadingBase::LoadingCompleted() {
  OnLoadComplete.OnNext(eng::Unit{});
}

void LoadingBase::AddAsset(const std::string& path) {
  LoadHelper::LoadObject("", path, eLoadPriority::Normal, nullptr, false, true);
}

void LoadingBase::Dispose() {
  m_rerquestList.clear();
  m_state = eLoadingState::None;
  m_TotalProgress = 0;
  *m_alive = false;
  m_alive = std::make_shared<bool>(true);
  if (LoadingManager* m = LoadingManager::Instance()) m->Release(this);
}

AssetCallback LoadingBase::Guarded(std::function<void(const std::string&, AssetPtr)> fn) {
  // Held weakly, so a stored completion does not keep the token alive after the job has dropped
  // it.
  std::weak_ptr<bool> token = m_alive;
  return [token, fn = std::move(fn)](const std::string& interim, AssetPtr asset) {
    auto t = token.lock();
    if (!t || !*t) return;
    fn(interim, std::move(asset));
  };
}

std::function<void()> LoadingBase::GuardedAction(std::function<void()> fn) {
  std::weak_ptr<bool> token = m_alive;
  return [token, fn = std::move(fn)] {
    auto t = token.lock();
    if (!t || !*t) return;
    fn();
  };
}

}  // namespace mossgrove
