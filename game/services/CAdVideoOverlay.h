#pragma once
// CAdVideoOverlay draws the advertising service's playing advert with the canvas UI: a canvas above every
// screen covering the whole display, the title ("sponsored video"), the video's picture with a progress
// bar, the countdown ("Reward in 5", then "Reward earned") and a close button "AdOverlay/(Button)Close"
// at the top right. The service drives it (engine/services AdOverlay); CNetworkAd installs it. Its objects
// live in the persistent scene while open and are destroyed on Close.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/rx/Disposable.h"
#include "engine/services/AdOverlay.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace mossgrove {

class CAdVideoOverlay : public eng::services::AdOverlay {
 public:
  static constexpr int kSortingOrder = 32000;
  static constexpr const char* kRootName = "AdOverlay";

  ~CAdVideoOverlay() override;

  void Open(const eng::services::AdOverlayContent& content, std::function<void()> onClose) override;
  void SetTimeLeft(float seconds) override;
  void SetRewardEarned() override;
  void Close() override;
  bool isOpen() const override { return bool(m_root); }

  /// The countdown line as shown now (for tests).
  std::string countdownText() const;

 private:
  eng::ObjectRef<eng::GameObject> m_root;
  eng::ObjectRef<eng::ui::Text> m_countdown;
  eng::ObjectRef<eng::ui::Image> m_progress;
  eng::services::AdOverlayContent m_content;
  std::function<void()> m_onClose;
  eng::DisposableGroup m_group;
  bool m_rewardEarned = false;
};

}  // namespace mossgrove
