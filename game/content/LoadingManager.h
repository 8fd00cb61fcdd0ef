#pragma once
// LoadingManager runs the current loading job: it hands the job every new loader request made while the
// job is collecting, and advances the job's progress every frame (from the driver). The loader reads from
// it how many active requests each tick may advance; each loading step sets that number when it starts
// collecting requests. One manager, owned by the driver; jobs reach it through Instance(). A job that is
// disposed while current releases itself, so a job of a scene already left never advances again.
#include "game/util/GameState.h"

namespace mossgrove {

class LoadingBase;

class LoadingManager {
 public:
  /// Active loader requests advanced per tick: 8 (init data), 16 (scene job start), 20, 30 or 50.
  static inline int APACHE_CONNECT_NUM = 8;

  /// Makes this the manager the jobs and the loader use.
  LoadingManager();
  ~LoadingManager();
  LoadingManager(const LoadingManager&) = delete;
  LoadingManager& operator=(const LoadingManager&) = delete;

  /// The manager made last and still alive, or null.
  static LoadingManager* Instance() { return s_Instance; }

  /// APACHE_CONNECT_NUM = apacheNum, `job` becomes current and starts collecting.
  void StartAddUrl(LoadingBase* job, int apacheNum, bool bEnterLoading);
  void EndAddUrl();
  /// The current job's progress; 0 without a job.
  float GetProgress() const;
  /// Every frame: the current job's UpdateProgress.
  void Update();
  /// Forgets the current job.
  void Release() { m_LoadingBase = nullptr; }
  /// Forgets `job` if it is the current one (a job being disposed).
  void Release(const LoadingBase* job) {
    if (m_LoadingBase == job) m_LoadingBase = nullptr;
  }
  LoadingBase* current() const { return m_LoadingBase; }

 private:
  LoadingBase* m_LoadingBase = nullptr;
  static inline LoadingManager* s_Instance = nullptr;
  static const GameStatic s_GameState;
};

}  // namespace mossgrove
