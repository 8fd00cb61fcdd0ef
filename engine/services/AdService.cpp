/*
 * Runs adverts through load, show and close against the real clock. Load gives a unit a due time
 * and Tick answers it with loaded or failed; Show makes it the single advert on screen, Tick
 * counts it down and CloseShowing returns it to Idle. Units are held by raw pointer and join and
 * leave the list in their constructor and destructor. Event handlers may destroy, reload or close
 * adverts, so state is changed before an event is raised.
 */
#include "engine/services/AdService.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace eng::services {
namespace {

std::unique_ptr<AdService>& CurrentSlot() {
  static std::unique_ptr<AdService> s;
  return s;
}

constexpr const char* kInterstitialTitle = "advertisement";

}  // namespace

// Ticks one service every frame with the real clock. It holds the service weakly: a service that is gone
// leaves its ticker to remove itself.
class AdServiceTicker : public Behaviour {
 public:
  std::weak_ptr<AdService*> service;
  void Update() override {
    auto alive = service.lock();
    if (!alive || !*alive) {
      Destroy(gameObject());
      SetEnabled(false);
      return;
    }
    (*alive)->Tick(Time::realtimeSinceStartup());
  }
};

// --- AdUnit ---

AdUnit::AdUnit(AdService& service, Format format) : m_service(&service), m_format(format) {
  service.Register(this);
}

AdUnit::~AdUnit() {
  if (m_service) m_service->Unregister(this);
}

void AdUnit::Load(const AdRequest& request, const std::string& unitId) {
  if (m_state == State::Showing) {
    LogWarning(Str("Advert ", unitId, ": a load was asked for while it is on screen; refused"));
    return;
  }
  m_request = request;
  m_unitId = unitId;
  // Counts accepted loads only; one refused during a show leaves the request, unit id and count as
  // they were.
  ++m_loads;
  m_service->StartLoad(*this);
}

bool RewardVideoAd::Show() {
  return service()->BeginShow(*this);
}
bool InterstitialAd::Show() {
  return service()->BeginShow(*this);
}

// --- AdService ---

std::unique_ptr<AdService> AdService::Create(std::string_view mode) {
  if (mode == "test") return std::make_unique<AdService>();
  if (mode == "test-fail") {
    auto s = std::make_unique<AdService>();
    s->SetFailEveryLoad(true);
    return s;
  }
  return nullptr;
}

AdService& AdService::Current() {
  auto& slot = CurrentSlot();
  if (!slot) slot = std::make_unique<AdService>();
  return *slot;
}

// Replacing the slot destroys the previous service, so references taken from Current() earlier
// must not be kept across this call.
void AdService::Install(std::unique_ptr<AdService> service) {
  CurrentSlot() = std::move(service);
}

AdService::AdService() : AdService(Settings{}) {}

AdService::AdService(Settings settings)
    : m_settings(std::move(settings)), m_self(std::make_shared<AdService*>(this)) {
  m_rewardVideo = std::make_unique<RewardVideoAd>(*this);
}

AdService::~AdService() {
  *m_self = nullptr;  // the ticker stops and removes itself; no scene object is touched here
  // Adverts owned by callers can outlive the service, and m_rewardVideo is destroyed after this
  // body; the null pointer makes their destructors skip Unregister.
  for (AdUnit* u : m_units) u->m_service = nullptr;
  m_units.clear();
}

void AdService::Initialize(const std::string& applicationId) {
  // An empty id leaves any earlier one in place, so a service already initialised stays so.
  if (applicationId.empty()) {
    LogError("Advertising service: an empty application id was given; adverts will not load");
    return;
  }
  m_applicationId = applicationId;
  LogInfo(Str("Advertising service initialised for ", applicationId));
}

std::unique_ptr<InterstitialAd> AdService::CreateInterstitial(const std::string& unitId) {
  auto ad = std::make_unique<InterstitialAd>(*this);
  ad->m_unitId = unitId;
  return ad;
}

std::unique_ptr<BannerView> AdService::CreateBanner(const std::string& unitId,
                                                    BannerView::Position position) {
  auto ad = std::make_unique<BannerView>(*this, position);
  ad->m_unitId = unitId;
  return ad;
}

void AdService::SetOverlay(std::unique_ptr<AdOverlay> overlay) {
  // An advert that is playing goes on without a picture: the new overlay is not opened for it, and
  // the isOpen checks skip it until the next show.
  if (m_overlay && m_overlay->isOpen()) m_overlay->Close();
  m_overlay = std::move(overlay);
}

void AdService::Register(AdUnit* unit) {
  m_units.push_back(unit);
}

void AdService::Unregister(AdUnit* unit) {
  std::erase(m_units, unit);
  // An advert destroyed while on screen ends its show here without OnAdClosed, which frees the
  // screen for another.
  if (m_showing == unit) {
    m_showing = nullptr;
    if (m_overlay && m_overlay->isOpen()) m_overlay->Close();
  }
}

bool AdService::Has(const AdUnit* unit) const {
  return std::find(m_units.begin(), m_units.end(), unit) != m_units.end();
}

double AdService::Now() const {
  return Time::realtimeSinceStartup();
}

void AdService::StartLoad(AdUnit& unit) {
  unit.m_state = AdUnit::State::Loading;
  // Loading again restarts the wait: with a delay of 1 second, a load at 10.0 is due at 11.0, and
  // a second one at 10.4 moves that to 11.4.
  unit.m_loadDue = Now() + m_settings.loadDelaySeconds;
  EnsureTicker();
}

bool AdService::BeginShow(AdUnit& unit) {
  if (unit.m_state != AdUnit::State::Loaded) return false;
  if (m_showing) {
    LogWarning(Str("Advert ", unit.m_unitId, ": another advert is on screen"));
    return false;
  }
  const bool rewarded = unit.m_format == AdUnit::Format::RewardVideo;
  m_showing = &unit;
  unit.m_state = AdUnit::State::Showing;
  m_showStart = Now();
  m_rewardGranted = false;
  EnsureTicker();
  if (m_overlay) {
    m_overlay->Open(
        AdOverlayContent{rewarded ? kVideoTitle : kInterstitialTitle, m_settings.videoSeconds, rewarded},
        [this] { CloseShowing(); });
    m_overlay->SetTimeLeft(m_settings.videoSeconds);
  }
  unit.OnAdOpening.Raise();
  // An OnAdOpening handler may have destroyed or closed the advert. Has compares pointers without
  // reading the unit, so it must come before the unit is used again.
  if (rewarded && Has(&unit) && m_showing == &unit) static_cast<RewardVideoAd&>(unit).OnAdStarted.Raise();
  return true;
}

int AdService::secondsLeft() const {
  if (!m_showing) return 0;
  const double left = double(m_settings.videoSeconds) - (Now() - m_showStart);
  // Rounds up, so 3.8 seconds left reads as 4. The small subtraction stops rounding noise just
  // above 3 from showing as 4.
  return left > 0 ? int(std::ceil(left - 1e-9)) : 0;
}

void AdService::CloseShowing() {
  AdUnit* unit = m_showing;
  if (!unit) return;
  // Cleared before the event so that an OnAdClosed handler can load this advert again or show
  // another; Load refuses a unit that is still Showing.
  m_showing = nullptr;
  unit->m_state = AdUnit::State::Idle;  // used up: the next show needs a new load
  if (m_overlay && m_overlay->isOpen()) m_overlay->Close();
  unit->OnAdClosed.Raise();
}

void AdService::Tick(double now) {
  // Collected first because the handlers raised below can add or remove units, which would upset a
  // walk over m_units.
  std::vector<AdUnit*> due;
  for (AdUnit* u : m_units)
    if (u->m_state == AdUnit::State::Loading && now >= u->m_loadDue) due.push_back(u);
  for (AdUnit* u : due) {
    // A handler of an earlier answer may have destroyed this advert or loaded it again.
    if (!Has(u) || u->m_state != AdUnit::State::Loading || now < u->m_loadDue) continue;
    std::string reason;
    // Checked when the answer falls due, not when the load was asked for.
    if (!initialized())
      reason = "The advertising service is not initialised";
    else if (m_settings.failEveryLoad)
      reason = m_settings.failMessage;
    if (reason.empty()) {
      u->m_state = AdUnit::State::Loaded;
      u->OnAdLoaded.Raise();
    } else {
      u->m_state = AdUnit::State::Idle;
      u->OnAdFailedToLoad.Raise(reason);
    }
  }
  if (!m_showing) return;
  const double left = double(m_settings.videoSeconds) - (now - m_showStart);
  if (m_overlay && m_overlay->isOpen()) m_overlay->SetTimeLeft(left > 0 ? float(left) : 0.0f);
  // The flag limits the reward to one per show, since the advert stays on screen after the
  // countdown until CloseShowing. A 5 second video started at 100 pays out on the first tick at or
  // after 105.
  if (m_showing->m_format == AdUnit::Format::RewardVideo && !m_rewardGranted && left <= 0) {
    m_rewardGranted = true;
    if (m_overlay && m_overlay->isOpen()) m_overlay->SetRewardEarned();
    static_cast<RewardVideoAd*>(m_showing)->OnAdRewarded.Raise(m_settings.reward);
  }
}

void AdService::EnsureTicker() {
  // Looked up by id rather than by a kept pointer, so a ticker that no longer exists is replaced
  // at the next load or show.
  if (Object::Find(m_ticker)) return;
  GameObject* g = GameObject::Create("AdvertisingService");
  World::DontDestroyOnLoad(g);
  auto* ticker = g->AddComponent<AdServiceTicker>();
  ticker->service = m_self;
  m_ticker = ticker->id();
}

}  // namespace eng::services
