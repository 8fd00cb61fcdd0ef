// Materials: what the blend-mode properties and keywords mean to the GPU, shader names and their
// fallback, properties a shader reads, and a renderer's own material copy.
#include <gtest/gtest.h>

#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/detail/MaterialState.h"
#include "tests/render/TestScenes.h"
#include "tests/support/TestSupport.h"

namespace {

using eng::BlendFactor;
using eng::Material;
using eng::detail::ResolveMaterialState;

// One row of the blend-mode table: the mode to apply and the state that ResolveMaterialState must
// return for it. The cutout flag has no field of its own in that state; it is compared with
// whether the resolved cutoff is zero or above.
struct ModeCase {
  int mode;
  bool blend;
  BlendFactor src, dst;
  bool zWrite, cutout, premultiply, transparentQueue;
};

class BlendModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(BlendModes, LitMaterialDrawsAsTheModeSays) {
  const ModeCase c = GetParam();
  Material m("Standard");
  // Set for all four modes, so a negative cutoff in modes 0, 2 and 3 comes from the mode and not
  // from a missing value.
  m.SetFloat("_Cutoff", 0.3f);
  mtest::scenes::ApplyBlendMode(m, c.mode);
  const auto s = ResolveMaterialState(m);
  EXPECT_EQ(s.blend, c.blend);
  EXPECT_EQ(s.src, c.src);
  EXPECT_EQ(s.dst, c.dst);
  EXPECT_EQ(s.zWrite, c.zWrite);
  EXPECT_EQ(s.cutoff >= 0, c.cutout);
  if (c.cutout) {
    EXPECT_FLOAT_EQ(s.cutoff, 0.3f);
  }
  EXPECT_EQ(s.premultiply, c.premultiply);
  EXPECT_EQ(s.transparentQueue, c.transparentQueue);
  EXPECT_TRUE(s.cullBack);
}

// Values follow the field order of ModeCase, and the four trailing bools are easy to swap
// unnoticed. Mode 1 differs from mode 0 only in cutout. Mode 3 differs from mode 2 in its source
// factor, One instead of SrcAlpha, and in premultiply: colour already multiplied by alpha must not
// be multiplied again while blending.
INSTANTIATE_TEST_SUITE_P(
    Modes, BlendModes,
    ::testing::Values(
        ModeCase{0, false, BlendFactor::One, BlendFactor::Zero, true, false, false, false},
        ModeCase{1, false, BlendFactor::One, BlendFactor::Zero, true, true, false, false},
        ModeCase{2, true, BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha, false, false, false, true},
        ModeCase{3, true, BlendFactor::One, BlendFactor::OneMinusSrcAlpha, false, false, true, true}));

TEST(MaterialState, BackToOpaqueRestoresTheShadersQueue) {
  Material m("Standard");
  // Going through mode 3 first gives the material a queue of 3000, so the return to mode 0 has
  // something to undo. A setting of -1 then means the material has no queue of its own, and
  // renderQueue() answers with 2000.
  mtest::scenes::ApplyBlendMode(m, 3);
  EXPECT_EQ(m.renderQueue(), 3000);
  mtest::scenes::ApplyBlendMode(m, 0);
  EXPECT_EQ(m.renderQueueSetting(), -1);
  EXPECT_EQ(m.renderQueue(), 2000);
  EXPECT_FALSE(ResolveMaterialState(m).blend);
}

TEST(MaterialState, FixedLooksIgnoreTheBlendProperties) {
  Material sprite("Sprites/Default");
  // These values must have no effect here: the sprite still blends with SrcAlpha and leaves depth
  // unwritten.
  sprite.SetFloat("_SrcBlend", 1);
  sprite.SetFloat("_DstBlend", 0);
  auto s = ResolveMaterialState(sprite);
  EXPECT_TRUE(s.blend);
  EXPECT_EQ(s.src, BlendFactor::SrcAlpha);
  EXPECT_FALSE(s.zWrite);
  EXPECT_FALSE(s.cullBack);
  EXPECT_EQ(sprite.renderQueue(), 3000);

  Material add("Particles/Addtive");  // the content's spelling
  s = ResolveMaterialState(add);
  // A destination factor of One keeps the whole background and adds the particle to it.
  EXPECT_EQ(s.dst, BlendFactor::One);
  Material pre("Particles/Alpha Blended Premultiply");
  EXPECT_EQ(ResolveMaterialState(pre).src, BlendFactor::One);

  Material tint("Particles/Alpha Blended");
  // Doubling takes red from 0.5 to 1.0 and green from 0.25 to 0.5, so neither expected value goes
  // beyond 1.
  tint.SetColor("_TintColor", eng::Color{0.5f, 0.25f, 0.5f, 0.5f});
  s = ResolveMaterialState(tint);
  EXPECT_FLOAT_EQ(s.color.r, 1.0f);  // the classic particle shaders double their tint
  EXPECT_FLOAT_EQ(s.color.g, 0.5f);
}

TEST(MaterialState, OutOfRangeBlendFactorsFallBackToOpaque) {
  Material m("Standard");
  m.SetFloat("_SrcBlend", 42);
  m.SetFloat("_DstBlend", -3);
  const auto s = ResolveMaterialState(m);
  EXPECT_FALSE(s.blend);
}

TEST(ShaderNames, UnknownNameDrawsLitAndIsLoggedOnce) {
  // The capture has to exist before the first material, or the line logged for the unknown name
  // would be missed.
  eng::LogCapture log;
  Material a("Custom/Does Not Exist");
  Material b("Custom/Does Not Exist");
  EXPECT_EQ(a.shader().program, eng::ShaderProgram::Lit);
  EXPECT_FALSE(a.shader().known);
  EXPECT_EQ(log.Count("unknown shader 'Custom/Does Not Exist'"), 1);
  Material c("Unlit/Color");
  EXPECT_EQ(c.shader().program, eng::ShaderProgram::Unlit);
  // Counting without a name covers other shaders too: a total still at 1 shows that Unlit/Color
  // logged nothing.
  EXPECT_EQ(log.Count("unknown shader"), 1);
}

TEST(MaterialProperties, ShaderPropertiesExistBeforeTheyAreSet) {
  Material lit("Standard");
  EXPECT_TRUE(lit.HasProperty("_EmissionColor"));
  EXPECT_FALSE(lit.IsSet("_EmissionColor"));
  EXPECT_EQ(lit.GetColor("_EmissionColor"), (eng::Color{0, 0, 0, 1}));
  Material unlit("Unlit/Color");
  EXPECT_FALSE(unlit.HasProperty("_EmissionColor"));
  // HasProperty is also true for a property the shader lacks once the material has a value for it.
  unlit.SetColor("_EmissionColor", eng::Color{1, 0, 0, 1});
  EXPECT_TRUE(unlit.HasProperty("_EmissionColor"));
  // Read after SetColor, so the difference counts the two keyword calls alone.
  const uint64_t v = unlit.version();
  unlit.EnableKeyword("_ALPHABLEND_ON");
  unlit.EnableKeyword("_ALPHABLEND_ON");
  EXPECT_EQ(unlit.version(), v + 1) << "enabling an enabled keyword changes nothing";
}

TEST(RendererMaterial, OwnCopyOnFirstUseAndCopiesShareAgain) {
  mtest::Sim sim;
  auto shared = std::make_shared<Material>("Standard");
  eng::GameObject* a = eng::GameObject::Create("a");
  auto* ra = a->AddComponent<eng::MeshRenderer>();
  ra->SetSharedMaterial(shared);
  // Cloned before material() is called on the original, so b keeps the shared material whatever a
  // does later.
  eng::GameObject* b = eng::Instantiate(*a);
  auto* rb = b->GetComponent<eng::MeshRenderer>();
  EXPECT_EQ(rb->sharedMaterial(), shared);

  eng::Material* own = ra->material();
  own->SetColor(eng::Color{1, 0, 0, 1});
  EXPECT_NE(ra->sharedMaterial(), shared);
  EXPECT_EQ(ra->material(), own) << "the copy is made once";
  EXPECT_EQ(shared->color(), (eng::Color{1, 1, 1, 1})) << "the template's material is untouched";
  EXPECT_EQ(rb->sharedMaterial(), shared);

  eng::GameObject* c = eng::Instantiate(*a);
  auto* rc = c->GetComponent<eng::MeshRenderer>();
  // Checked before rc->material(), because that call swaps the renderer's material for a fresh
  // copy.
  EXPECT_EQ(rc->sharedMaterial().get(), own) << "a copy starts with the original's current material";
  EXPECT_NE(rc->material(), own) << "and makes its own on first use";
}

}  // namespace
