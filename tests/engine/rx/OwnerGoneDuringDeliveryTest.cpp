// An observer may end the object that owns the stream it is hearing (a finish observer that ends the
// battle, a click that closes the screen): the delivery must finish on live memory, and the observers
// after it hear nothing from a stream that is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

using namespace eng;

namespace {

// A stand-in for an owner such as a battle: it owns its streams and is freed by whoever ends it.
struct Owner {
  Subject<int> finished;
  ReactiveProperty<int> score{0};
};

TEST(OwnerGoneDuringDelivery, SubjectFinishesItsDeliveryAndTellsNoOneAfterTheOwnerWent) {
  auto owner = std::make_unique<Owner>();
  std::vector<std::string> heard;
  DisposableGroup g;
  owner->finished.Subscribe([&](const int& v) { heard.push_back("before " + std::to_string(v)); }, g);
  owner->finished.Subscribe(
      [&](const int& v) {
        heard.push_back("ender " + std::to_string(v));
        owner.reset();  // ends the owner, and with it the subject that is delivering
      },
      g);
  Disposable after =
      owner->finished.Subscribe([&](const int& v) { heard.push_back("after " + std::to_string(v)); });
  owner->finished.OnNext(7);
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"before 7", "ender 7"}));
  after.Dispose();  // a subscription of a subject that is gone: harmless
  g.Clear();
}

TEST(OwnerGoneDuringDelivery, TheObserverThatEndedTheOwnerKeepsItsCapturesToItsEnd) {
  auto owner = std::make_unique<Owner>();
  std::vector<std::string> heard;
  const std::string label(80, 'c');  // large enough to live on the heap inside the observer
  owner->finished.Subscribe([&owner, &heard, label](const int&) {
    owner.reset();
    heard.push_back(label);  // reads a capture after its subject went
  });
  owner->finished.OnNext(1);
  EXPECT_EQ(heard, std::vector<std::string>{label});
}

TEST(OwnerGoneDuringDelivery, ANestedDeliveryThatEndsTheOwnerLeavesTheOuterOneSafe) {
  auto owner = std::make_unique<Owner>();
  std::vector<int> heard;
  owner->finished.Subscribe([&](const int& v) {
    heard.push_back(v);
    if (v == 1) owner->finished.OnNext(2);  // the inner delivery ends the owner
  });
  owner->finished.Subscribe([&](const int& v) {
    heard.push_back(10 * v);
    if (v == 2) owner.reset();
  });
  owner->finished.OnNext(1);
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(heard, (std::vector<int>{1, 2, 20}));
}

TEST(OwnerGoneDuringDelivery, ASubscriberThroughOperatorsMayEndTheOwner) {
  auto owner = std::make_unique<Owner>();
  int heard = 0;
  DisposableGroup g;
  owner->finished.AsObservable()
      .Where([](const int& v) { return v > 0; })
      .First()
      .Subscribe(
          [&](const int&) {
            ++heard;
            owner.reset();
          },
          g);
  owner->finished.OnNext(0);
  owner->finished.OnNext(3);
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(heard, 1);
}

// Setting the property and forcing a notification both deliver; either way an observer may end the owner.
struct PropertyCase {
  const char* name;
  void (*set)(ReactiveProperty<int>&, int);
};

class PropertyOwnerGone : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(PropertyOwnerGone, ThePropertyFinishesItsDeliveryAfterAnObserverEndedTheOwner) {
  auto owner = std::make_unique<Owner>();
  std::vector<std::string> heard;
  DisposableGroup g;
  owner->score.Subscribe([&](const int& v) { heard.push_back("first " + std::to_string(v)); }, g);
  owner->score.Changes().Subscribe(
      [&](const int& v) {
        heard.push_back("ender " + std::to_string(v));
        owner.reset();
      },
      g);
  owner->score.Subscribe([&](const int& v) { heard.push_back("after " + std::to_string(v)); }, g);
  GetParam().set(owner->score, 5);
  EXPECT_EQ(owner, nullptr);
  EXPECT_EQ(heard, (std::vector<std::string>{"first 0", "after 0", "first 5", "ender 5"}));
}

std::string SetterName(const ::testing::TestParamInfo<PropertyCase>& p) {
  return p.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Setters, PropertyOwnerGone,
    ::testing::Values(PropertyCase{"SetValue", [](ReactiveProperty<int>& p, int v) { p.SetValue(v); }},
                      PropertyCase{"ForceNotify",
                                   [](ReactiveProperty<int>& p, int v) { p.SetValueAndForceNotify(v); }},
                      PropertyCase{"Assign", [](ReactiveProperty<int>& p, int v) { p = v; }}),
    SetterName);

TEST(OwnerGoneDuringDelivery, APropertyEndedOutsideADeliveryEndsItsStreams) {
  auto owner = std::make_unique<Owner>();
  int heard = 0;
  Observable<int> stream = owner->score.AsObservable();
  Disposable d = stream.Subscribe([&](const int&) { ++heard; });
  owner.reset();
  EXPECT_EQ(heard, 1);  // the current value on subscribe
  EXPECT_TRUE(stream.Subscribe([&](const int&) { ++heard; }).IsDisposed());
  EXPECT_EQ(heard, 1);
  d.Dispose();
}

}  // namespace
