#pragma once
// AdUnit is one advert of the advertising service: a reward video, an interstitial or a banner. It loads
// for a unit id (the service answers after its load delay, in real time, with loaded or failed to load),
// reports whether it is loaded, and is shown through its own Show. Showing uses the advert up: a shown
// advert needs a new Load before it can be shown again. Made by the service (RewardVideo, Create...), which
// keeps a list of its adverts to advance them; an advert leaves that list when it is destroyed.
#include <string>

#include "engine/services/AdEvent.h"
#include "engine/services/AdRequest.h"

namespace eng::services {

class AdService;

class AdUnit {
 public:
  enum class Format { RewardVideo, Interstitial, Banner };
  enum class State { Idle, Loading, Loaded, Showing };

  virtual ~AdUnit();
  AdUnit(const AdUnit&) = delete;
  AdUnit& operator=(const AdUnit&) = delete;

  AdEvent<> OnAdLoaded;
  /// The reason the service gives.
  AdEvent<const std::string&> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;

  /// Starts loading an advert for `unitId`. A load under way is started again with the new request; a
  /// load while the advert is showing is refused (logged).
  void Load(const AdRequest& request, const std::string& unitId);
  bool IsLoaded() const { return m_state == State::Loaded; }
  State state() const { return m_state; }
  Format format() const { return m_format; }
  const std::string& unitId() const { return m_unitId; }
  /// The request of the last load (what a test can see of it).
  const AdRequest& lastRequest() const { return m_request; }
  int loadsStarted() const { return m_loads; }

 protected:
  AdUnit(AdService& service, Format format);
  AdService* service() const { return m_service; }

 private:
  friend class AdService;
  AdService* m_service;
  Format m_format;
  State m_state = State::Idle;
  std::string m_unitId;
  AdRequest m_request;
  double m_loadDue = 0;
  int m_loads = 0;
};

}  // namespace eng::services
