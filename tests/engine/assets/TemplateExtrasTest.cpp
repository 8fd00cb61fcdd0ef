/*
 * Checks that the extras of template nodes and materials turn into JSON and back without loss, and
 * that wrong values are refused with a reason. ToJson writes a filled structure; FromJson reads it
 * into another and, when a value does not fit, returns false and sets the error text. That text
 * names the place by its path, such as colliders[0].size.
 */
#include <gtest/gtest.h>

#include "engine/assets/TemplateExtras.h"

namespace {

using eng::TemplateExtras;
using nlohmann::json;

TEST(TemplateExtras, NodeAndMaterialExtrasSurviveTheRoundTrip) {
  eng::NodeExtras node;
  node.layer = "Piece";
  node.tag = "Block";
  node.active = false;
  node.kinematic = true;
  node.colliders = {{eng::ColliderType::Box, true, {0, 0.5f, 0}, {1, 2, 3}},
                    {eng::ColliderType::Capsule, false, {0, 0, 0}, {1, 1, 1}, 0.25f, 1.5f, 2},
                    {eng::ColliderType::Mesh, false, {0, 0, 0}, {1, 1, 1}, 0.5f, 2, 1, true}};
  node.text = eng::TextLabelInfo{"12", "MAXWELL BOLD", 0.4f, {0.2f, 0.2f, 0.1f, 1}, "left"};
  node.camera = eng::CameraInfo{true, 40, 3, 0.1f, 50, 2, "depth", {1, 1, 1, 1}, {"Default", "Node"}};
  node.components = {json{{"type", "Spin"}, {"speed", 90}}};
  eng::NodeExtras back;
  std::string error;
  ASSERT_TRUE(TemplateExtras::FromJson(TemplateExtras::ToJson(node), back, &error)) << error;
  // Exact equality, floats included: a value such as 0.4f has to be written precisely enough to
  // read back as the same float.
  EXPECT_EQ(back, node);

  eng::MaterialExtras mat;
  mat.shader = "Custom/BallFade";
  mat.colors = {{"_Color", {1, 0, 0, 1}}, {"_EmissionColor", {0.1f, 0.1f, 0, 1}}};
  mat.floats = {{"_Glossiness", 0.25f}, {"_ZWrite", 0}};
  mat.textures = {{"_MainTex", "resources/textures/wood.tex"}};
  mat.keywords = {"_EMISSION"};
  mat.renderQueue = 3000;
  eng::MaterialExtras matBack;
  ASSERT_TRUE(TemplateExtras::FromJson(TemplateExtras::ToJson(mat), matBack, &error)) << error;
  EXPECT_EQ(matBack, mat);
}

TEST(TemplateExtras, DefaultsForMissingKeysAndReasonsForWrongOnes) {
  eng::NodeExtras node;
  std::string error;
  ASSERT_TRUE(TemplateExtras::FromJson(json{{"someday", 1}}, node, &error));
  EXPECT_EQ(node, eng::NodeExtras{});

  // In nlohmann's lists, braces become an object when each item is a pair starting with text, and
  // an array otherwise. The extra braces around a collider or component therefore matter:
  // {{"type", "cone"}} is one object, {{{"type", "cone"}}} an array holding it.
  struct Case {
    json extras;
    const char* expected;
  } cases[] = {
      {{{"layer", 3}}, "layer: expected text"},
      {{{"active", "yes"}}, "active: expected true or false"},
      {{{"colliders", {{{"type", "cone"}}}}}, "colliders[0].type"},
      {{{"colliders", {{{"type", "box"}, {"size", {1, 2}}}}}}, "colliders[0].size: expected 3 numbers"},
      {{{"colliders", {{{"type", "sphere"}, {"radius", -1}}}}}, "must not be negative"},
      {{{"text", {{"alignment", "middle"}}}}, "text.alignment"},
      {{{"camera", {{"near", 5}, {"far", 1}}}}, "camera: needs 0 < near < far"},
      {{{"components", {{{"speed", 1}}}}}, "components[0]: expected an object with a text \"type\""},
      // Numbers past the float range would read as infinite and not write back.
      {{{"colliders", {{{"type", "box"}, {"center", {0, 1, 4.4e68}}}}}},
       "colliders[0].center: expected 3 numbers"},
      {{{"colliders", {{{"type", "sphere"}, {"radius", -1e39}}}}}, "colliders[0].radius: expected a number"},
  };
  for (const auto& c : cases) {
    // Emptied first, so that a reason left by the case before cannot pass for this one.
    error.clear();
    EXPECT_FALSE(TemplateExtras::FromJson(c.extras, node, &error)) << c.extras.dump();
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.extras.dump() << " -> " << error;
  }
  eng::MaterialExtras mat;
  EXPECT_FALSE(TemplateExtras::FromJson(json{{"colors", {{"_Color", {1, 0}}}}}, mat, &error));
  EXPECT_NE(error.find("colors._Color: expected 4 numbers"), std::string::npos) << error;
  EXPECT_FALSE(TemplateExtras::FromJson(json{{"renderQueue", 9000}}, mat, &error));
  error.clear();
  // 1e300 is a valid double but far above the largest float, about 3.4e38. It is refused like the
  // radius of -1e39 above, whose range is judged before its sign.
  EXPECT_FALSE(TemplateExtras::FromJson(json{{"floats", {{"_ZWrite", 1e300}}}}, mat, &error));
  EXPECT_NE(error.find("floats._ZWrite: expected a number"), std::string::npos) << error;
}

}  // namespace
