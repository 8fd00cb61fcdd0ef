#pragma once
// LoadingBase is a loading job: it counts the loader requests registered while it is collecting (between
// StartAddUrl and EndAddUrl), shows their mean progress, and raises OnLoadComplete on the frame after all of
// them have arrived (a window that registered nothing completes on the next frame). A failed request still
// reaches progress 1, so a job never waits forever for a missing package. Jobs are owned by the scene
// controllers; completions of requests that arrive after a job was disposed or deleted do nothing.
#include <map>
#include <memory>
#include <string>

#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/content/ResourceInfo.h"

namespace mossgrove {

enum class eLoadingState { None = 0, AddUrl = 1, Loading = 2, Completed = 3 };
enum class eResourceType { RESOURCE_NONE = 0, RESOURCE_STATICDATA = 1 };

class LoadingBase {
 public:
  eng::Subject<eng::Unit> OnLoadComplete;
  /// The step in progress, for logs and the scene job's step logic.
  std::string Status;

  LoadingBase();
  virtual ~LoadingBase();
  LoadingBase(const LoadingBase&) = delete;
  LoadingBase& operator=(const LoadingBase&) = delete;

  /// Empties the request map, state None, progress 0; releases the job from the loading manager if it is
  /// current. A disposed job can be started again.
  virtual void Dispose();
  virtual float GetProgress() const { return m_TotalProgress; }
  virtual void Reset();
  virtual void StartAddUrl(bool bEnterLoading);
  /// Registers a request under its path, only while collecting and only once per path.
  virtual void AddUrl(const std::shared_ptr<ResourceInfo>& info);
  virtual void EndAddUrl();
  virtual void SetLoadingContent(eResourceType type, float fMin, float fMax) {
    (void)type, (void)fMin, (void)fMax;
  }
  virtual void Loading() {}
  virtual void LoadingCompleted();
  virtual void Update() {}

  /// Every frame (through the loading manager) and once at EndAddUrl.
  void UpdateProgress();
  /// Asks the loader for `path` (empty tag, no completion, kept in memory).
  void AddAsset(const std::string& path);

  eLoadingState state() const { return m_state; }
  size_t requestCount() const { return m_rerquestList.size(); }

 protected:
  /// A completion that does nothing once this job has been disposed (or deleted) since it was made.
  AssetCallback Guarded(std::function<void(const std::string&, AssetPtr)> fn);
  /// The same for an action without arguments.
  std::function<void()> GuardedAction(std::function<void()> fn);

  std::map<std::string, std::shared_ptr<ResourceInfo>> m_rerquestList;
  eLoadingState m_state = eLoadingState::None;
  float m_TotalProgress = 0;

 private:
  // Replaced at every Dispose, so completions made before it find their token dead.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace mossgrove
