/*
 * Keeps one program-wide factory for web views; Create falls back to a RecordingWebView when none
 * is set or it returns null, so callers always get a view.
 */
#include "engine/services/WebView.h"

#include "engine/services/RecordingWebView.h"

namespace eng::services {

namespace {
WebView::Factory& FactorySlot() {
  static WebView::Factory factory;
  return factory;
}
}  // namespace

void WebView::InstallFactory(Factory factory) {
  FactorySlot() = std::move(factory);
}

std::unique_ptr<WebView> WebView::Create() {
  if (const Factory& f = FactorySlot()) {
    if (auto view = f()) return view;
  }
  return std::make_unique<RecordingWebView>();
}

}  // namespace eng::services
