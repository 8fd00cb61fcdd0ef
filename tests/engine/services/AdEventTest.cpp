// An advert's event while its handlers change it: a handler removing itself or a later one, and a
// handler destroying the advert that raises the event.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/services/AdEvent.h"

using eng::services::AdEvent;

namespace {

TEST(AdEventRaise, AHandlerThatRemovesItselfKeepsItsCapturesToItsEnd) {
  AdEvent<int> event;
  std::vector<std::string> heard;
  const std::string label(80, 'h');  // large enough to live on the heap inside the handler
  int token = 0;
  token = event.Add([&event, &token, &heard, label](int v) {
    event.Remove(token);
    heard.push_back(label + std::to_string(v));  // reads a capture after removing itself
  });
  event.Raise(1);
  event.Raise(2);
  EXPECT_EQ(heard, std::vector<std::string>{label + "1"});
  EXPECT_EQ(event.count(), 0u);
}

TEST(AdEventRaise, AHandlerRemovedByAnEarlierOneIsNotCalledAndOneAddedWaitsForTheNextRaise) {
  AdEvent<> event;
  std::vector<std::string> heard;
  int later = 0;
  event.Add([&] {
    heard.push_back("first");
    event.Remove(later);
    event.Add([&] { heard.push_back("added"); });
  });
  later = event.Add([&] { heard.push_back("removed"); });
  event.Raise();
  event.Raise();
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "first", "added"}));
}

// A stand-in for an advert: it owns its events and is freed by whoever ends it.
struct Advert {
  AdEvent<const std::string&> OnAdFailedToLoad;
};

TEST(AdEventRaise, AHandlerThatDestroysTheAdvertEndsTheRaise) {
  auto advert = std::make_unique<Advert>();
  std::vector<std::string> heard;
  advert->OnAdFailedToLoad.Add([&](const std::string& why) { heard.push_back("before " + why); });
  advert->OnAdFailedToLoad.Add([&](const std::string& why) {
    heard.push_back("ender " + why);
    advert.reset();
  });
  // This one would read the advert that is gone.
  advert->OnAdFailedToLoad.Add(
      [&](const std::string&) { heard.push_back(advert ? "after" : "after, advert gone"); });
  advert->OnAdFailedToLoad.Raise("no fill");
  EXPECT_EQ(heard, (std::vector<std::string>{"before no fill", "ender no fill"}));
}

}  // namespace
