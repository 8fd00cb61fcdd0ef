#pragma once
// AdService is the device's advertising service as the game sees it: initialised with the application's
// id, it serves reward videos, interstitials and banners. This is the service of our own: an advert loads
// after a short delay of real time (so time scale and pauses of the game do not touch it) and plays as a
// full-screen overlay, "sponsored video" with a countdown and a close button; a reward video grants its
// reward when the countdown runs out, and closing it earlier grants nothing. In the "test-fail" mode
// every load fails, so the callers' retry paths can be seen.
//
// One service is current for the process (Install / Current; a "test" service until one is installed).
// It advances itself from a small behaviour in the persistent scene, made when something is loading or
// showing; Tick is public so its logic can be driven and tested without frames. Events are raised from
// Tick (loads, the end of a countdown) or from the call that causes them (Show, CloseShowing), always on
// the main thread.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/BannerView.h"
#include "engine/services/InterstitialAd.h"
#include "engine/services/RewardVideoAd.h"

namespace eng::services {

class AdService {
 public:
  struct Settings {
    /// Real seconds from a load to its answer.
    float loadDelaySeconds = 1.0f;
    /// Real seconds a video or interstitial runs before its countdown ends.
    float videoSeconds = 5.0f;
    /// Every load fails (the "test-fail" mode).
    bool failEveryLoad = false;
    /// What a failed load says.
    std::string failMessage = "No fill";
    /// What a watched reward video grants.
    AdReward reward;
  };

  /// The title a playing reward video shows.
  static constexpr const char* kVideoTitle = "sponsored video";
  /// The names Create understands, for the command line's help and checks.
  static constexpr std::string_view kModes[] = {"test", "test-fail"};
  /// A service by mode name ("test": loads succeed; "test-fail": every load fails); null when unknown.
  static std::unique_ptr<AdService> Create(std::string_view mode);

  /// The current service (a "test" one until Install).
  static AdService& Current();
  /// Makes `service` current; null goes back to a fresh "test" service.
  static void Install(std::unique_ptr<AdService> service);

  AdService();
  explicit AdService(Settings settings);
  ~AdService();
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  const Settings& settings() const { return m_settings; }
  void SetSettings(Settings settings) { m_settings = std::move(settings); }
  /// The "test-fail" switch on its own.
  void SetFailEveryLoad(bool fail) { m_settings.failEveryLoad = fail; }

  /// Starts the service for the application; loads asked for before this fail ("not initialised").
  void Initialize(const std::string& applicationId);
  bool initialized() const { return !m_applicationId.empty(); }
  const std::string& applicationId() const { return m_applicationId; }

  /// The service's single reward-video object.
  RewardVideoAd& RewardVideo() { return *m_rewardVideo; }
  /// A new interstitial for a unit id; the caller owns it.
  std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId);
  /// A new banner; the caller owns it.
  std::unique_ptr<BannerView> CreateBanner(const std::string& unitId, BannerView::Position position);

  /// Draws playing adverts; null: they play unseen.
  void SetOverlay(std::unique_ptr<AdOverlay> overlay);
  AdOverlay* overlay() const { return m_overlay.get(); }

  /// The advert on screen, or null.
  AdUnit* showing() const { return m_showing; }
  /// Whole seconds left of the playing advert's countdown (0 when none plays or it has run out).
  int secondsLeft() const;
  /// What the overlay's close button does: ends the playing advert (OnAdClosed); nothing when none plays.
  void CloseShowing();

  /// Advances loads and the playing advert to real time `now` (seconds since start, as
  /// Time::realtimeSinceStartup reads it). The service's behaviour calls it every frame.
  void Tick(double now);

 private:
  friend class AdUnit;
  friend class RewardVideoAd;
  friend class InterstitialAd;
  void Register(AdUnit* unit);
  void Unregister(AdUnit* unit);
  void StartLoad(AdUnit& unit);
  bool BeginShow(AdUnit& unit);
  bool Has(const AdUnit* unit) const;
  void EnsureTicker();
  double Now() const;

  Settings m_settings;
  std::string m_applicationId;
  std::vector<AdUnit*> m_units;
  std::unique_ptr<RewardVideoAd> m_rewardVideo;
  std::unique_ptr<AdOverlay> m_overlay;
  AdUnit* m_showing = nullptr;
  double m_showStart = 0;
  bool m_rewardGranted = false;
  ObjectId m_ticker;                   // the behaviour that ticks this service
  std::shared_ptr<AdService*> m_self;  // what the ticker holds weakly; cleared when this service goes
};

}  // namespace eng::services
