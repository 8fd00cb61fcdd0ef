#pragma once
// BannerView is a strip advert at an edge of the screen, made by AdService::CreateBanner and owned by its
// caller. It loads like the other adverts and can be shown and hidden; the service draws no banner (the
// game asks for none), it only keeps the banner's state.
#include "engine/services/AdUnit.h"

namespace eng::services {

class BannerView : public AdUnit {
 public:
  enum class Position { Top, Bottom };
  BannerView(AdService& service, Position position) : AdUnit(service, Format::Banner), m_position(position) {}

  Position position() const { return m_position; }
  void Show() { m_visible = true; }
  void Hide() { m_visible = false; }
  bool visible() const { return m_visible; }

 private:
  Position m_position;
  bool m_visible = false;
};

}  // namespace eng::services
