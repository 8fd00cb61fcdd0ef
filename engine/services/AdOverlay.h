#pragma once
// AdOverlay is how the advertising service puts a playing advert on screen: a full-screen layer with a
// title, a countdown and a close button. The service drives it (Open, the countdown, Close) and the
// overlay reports the close button through the callback it was opened with. Without an overlay installed
// the service plays its adverts just the same, unseen (headless runs and the service's own tests), and
// the close button is pressed through AdService::CloseShowing.
#include <functional>
#include <string>

namespace eng::services {

struct AdOverlayContent {
  /// The line across the top ("sponsored video").
  std::string title;
  /// Seconds the advert runs.
  float seconds = 5;
  /// A reward comes at the end of the countdown (a reward video).
  bool rewarded = false;
};

class AdOverlay {
 public:
  virtual ~AdOverlay() = default;
  /// Covers the screen with the advert; `onClose` is what the close button does.
  virtual void Open(const AdOverlayContent& content, std::function<void()> onClose) = 0;
  /// Seconds left of the countdown (0 when it has run out); called every frame while the advert plays.
  virtual void SetTimeLeft(float seconds) = 0;
  /// The countdown of a reward video has run out and the reward is granted.
  virtual void SetRewardEarned() = 0;
  /// Takes the advert off the screen.
  virtual void Close() = 0;
  /// True while the advert is on screen.
  virtual bool isOpen() const = 0;
};

}  // namespace eng::services
