#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/support/TestSupport.h"

using namespace eng;

namespace {
void ExpectVec(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct EulerCase {
  Vec3 in;
  Vec3 forward;   // where +z ends up
  Vec3 readBack;  // what eulerAngles gives
};

class EulerTable : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTable, RotatesForwardAndReadsBack) {
  const EulerCase& c = GetParam();
  Quat q = math::Euler(c.in);
  ExpectVec(q * math::kForward, c.forward);
  ExpectVec(math::ToEuler(q), c.readBack, 1e-2f);
  // Read back, then rotate again: the same rotation.
  EXPECT_LT(math::Angle(math::Euler(math::ToEuler(q)), q), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Conventions, EulerTable,
    ::testing::Values(EulerCase{{0, 90, 0}, {1, 0, 0}, {0, 90, 0}},     // yaw right turns forward to +x
                      EulerCase{{90, 0, 0}, {0, -1, 0}, {90, 0, 0}},    // pitch 90 looks down
                      EulerCase{{-90, 0, 0}, {0, 1, 0}, {270, 0, 0}},   // pitch -90 looks up
                      EulerCase{{0, -90, 0}, {-1, 0, 0}, {0, 270, 0}},  // yaw left
                      EulerCase{{0, 0, 90}, {0, 0, 1}, {0, 0, 90}},     // roll keeps forward
                      EulerCase{{30, 45, 60},
                                {0.6123724f, -0.5f, 0.6123724f},  // cos30 sin45, -sin30, cos30 cos45
                                {30, 45, 60}},
                      EulerCase{{-30, 200, 10}, {-0.2961981f, 0.5f, -0.8137977f}, {330, 200, 10}}));

TEST(EulerOrder, ZIsAppliedFirstAndYawLast) {
  // Ry * Rx * Rz: roll first turns x to +y and y to -x, then yaw turns -x to +z.
  Quat q = math::Euler(0, 90, 90);
  ExpectVec(q * math::kRight, {0, 1, 0});
  ExpectVec(q * math::kUp, {0, 0, 1});
}

TEST(LookRotation, AxesFollowTheLeftHandedRule) {
  Quat q = math::LookRotation({1, 0, 0}, {0, 1, 0});
  ExpectVec(q * math::kForward, {1, 0, 0});
  ExpectVec(q * math::kRight, {0, 0, -1});  // cross(up, forward)
  ExpectVec(q * math::kUp, {0, 1, 0});
}

class TransformTest : public ::testing::Test {
 protected:
  mtest::Sim sim;
};

TEST_F(TransformTest, ReparentKeepsWorldOrLocalPlacement) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetEulerAngles({0, 90, 0});
  parent->transform()->SetLocalScale({2, 2, 2});

  GameObject* a = GameObject::Create("a");
  a->transform()->SetPosition({0, 0, 5});
  a->transform()->SetParent(parent->transform(), true);
  ExpectVec(a->transform()->position(), {0, 0, 5});
  ExpectVec(a->transform()->lossyScale(), {1, 1, 1});
  ExpectVec(a->transform()->eulerAngles(), {0, 0, 0}, 1e-2f);

  GameObject* b = GameObject::Create("b");
  b->transform()->SetPosition({0, 0, 1});
  b->transform()->SetParent(parent->transform(), false);
  ExpectVec(b->transform()->localPosition(), {0, 0, 1});
  // Parent turned 90° about y and scaled 2: local +z 1 becomes world +x 2 from the parent.
  ExpectVec(b->transform()->position(), {12, 0, 0});

  // Moving the parent moves the child: cached world matrices must be invalidated.
  parent->transform()->SetPosition({0, 0, 0});
  ExpectVec(b->transform()->position(), {2, 0, 0});
}

TEST_F(TransformTest, PointsDirectionsRotateAround) {
  GameObject* g = GameObject::Create("g");
  g->transform()->SetPosition({1, 2, 3});
  g->transform()->SetEulerAngles({0, 90, 0});
  ExpectVec(g->transform()->TransformPoint({0, 0, 1}), {2, 2, 3});
  ExpectVec(g->transform()->TransformDirection({0, 0, 1}), {1, 0, 0});
  ExpectVec(g->transform()->InverseTransformPoint({2, 2, 3}), {0, 0, 1});
  ExpectVec(g->transform()->forward(), {1, 0, 0});
  ExpectVec(g->transform()->right(), {0, 0, -1});

  g->transform()->RotateAround({0, 2, 3}, {0, 1, 0}, 90);
  ExpectVec(g->transform()->position(), {0, 2, 2});
  ExpectVec(g->transform()->forward(), {0, 0, -1});

  g->transform()->SetRotation(math::Identity());
  g->transform()->Rotate({0, 90, 0}, Space::Self);
  g->transform()->Rotate({90, 0, 0}, Space::Self);  // pitch about the turned x axis
  ExpectVec(g->transform()->forward(), {0, -1, 0});
  g->transform()->SetRotation(math::Identity());
  g->transform()->Rotate({90, 0, 0}, Space::World);
  g->transform()->Rotate({0, 90, 0}, Space::World);  // yaw about world y after pitching
  ExpectVec(g->transform()->forward(), {0, -1, 0});
  ExpectVec(g->transform()->up(), {1, 0, 0});

  g->transform()->LookAt(g->transform()->position() + Vec3(0, 0, -4));
  ExpectVec(g->transform()->forward(), {0, 0, -1});
  ExpectVec(g->transform()->up(), {0, 1, 0});
}

TEST_F(TransformTest, SiblingOrderFindAndCycleRefusal) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a", root->transform());
  GameObject* b = GameObject::Create("b", root->transform());
  GameObject* c = GameObject::Create("c", b->transform());
  c->SetActive(false);
  EXPECT_EQ(root->transform()->GetChild(1), b->transform());
  b->transform()->SetAsFirstSibling();
  EXPECT_EQ(root->transform()->GetChild(0), b->transform());
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
  EXPECT_EQ(root->transform()->Find("b/c"), c->transform());
  EXPECT_EQ(World::Find("root/b/c"), c);  // inactive objects are found
  EXPECT_EQ(World::Find("c"), c);
  EXPECT_EQ(root->transform()->Find("b/x"), nullptr);

  root->transform()->SetParent(c->transform());  // would make a cycle
  EXPECT_EQ(root->transform()->parent(), nullptr);
  EXPECT_EQ(root->transform()->GetChild(99), nullptr);
}

}  // namespace
