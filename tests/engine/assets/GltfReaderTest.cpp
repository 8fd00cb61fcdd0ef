/*
 * Tests GltfReader on GLB bytes made by the fixtures. Good templates are checked for the change
 * from glTF's frame to the engine's, which mirrors x and so also affects rotations and triangle
 * winding, and for embedded pictures. A table of damaged templates then checks that each is
 * refused with a single log line naming the template and the reason.
 */
#include <gtest/gtest.h>

#include "engine/assets/GltfReader.h"
#include "engine/assets/ImageCodec.h"
#include "engine/core/Log.h"
#include "tests/engine/assets/AssetFixtures.h"

namespace {

using eng::GltfReader;
using nlohmann::json;

TEST(GltfReader, ReadsATemplateIntoTheEngineFrame) {
  eng::LogCapture log;
  auto model = GltfReader::Read(fixtures::TriangleGlb(), "tri");
  // A failed read might log nothing, so the message checks before taking the first line.
  ASSERT_TRUE(model) << (log.lines().empty() ? "" : log.lines()[0]);
  ASSERT_EQ(model->nodes.size(), 1u);
  // The braces make a list with one element, node index 0, not an empty list.
  ASSERT_EQ(model->roots, std::vector<int>{0});
  const auto& node = model->nodes[0];
  EXPECT_EQ(node.name, "Tri");
  EXPECT_EQ(node.position, eng::Vec3(-1, 2, 3));  // glTF's x mirrored
  EXPECT_EQ(node.extras.layer, "Node");
  ASSERT_EQ(node.extras.colliders.size(), 1u);
  EXPECT_EQ(node.extras.colliders[0].shape, eng::ColliderType::Sphere);
  EXPECT_FLOAT_EQ(node.extras.colliders[0].radius, 0.5f);

  ASSERT_EQ(model->meshes.size(), 1u);
  const auto& prim = model->meshes[0].primitives.at(0);
  // The fixture's second vertex is (2, 1, 0); only x changes sign.
  EXPECT_EQ(prim.positions[1], eng::Vec3(-2, 1, 0));
  EXPECT_EQ(prim.normals[0], eng::Vec3(-1, 0, 0));
  // Mirroring one axis turns a triangle's front to its back, and swapping the last two indices
  // turns it round again.
  EXPECT_EQ(prim.indices, (std::vector<uint32_t>{0, 2, 1}));  // re-wound for the mirror
  EXPECT_EQ(prim.material, 0);
  ASSERT_EQ(model->materials.size(), 1u);
  EXPECT_EQ(model->materials[0].extras.shader, "Standard");
  EXPECT_EQ(model->materials[0].extras.colors.at("_Color"), (eng::Color{1, 0.5f, 0.25f, 1}));
}

TEST(GltfReader, TurnsRotationsWithTheMirror) {
  // A quarter turn about y in glTF (right-handed) is a quarter turn the other way in the engine.
  const float s = std::sqrt(0.5f);
  // glTF stores a rotation as x, y, z, w, so y and w are both sin 45° = cos 45° = s, a turn of 90°
  // about y.
  auto glb = fixtures::TriangleGlb([&](json& j) { j["nodes"][0]["rotation"] = {0.0, s, 0.0, s}; });
  auto model = GltfReader::Read(glb, "rot");
  ASSERT_TRUE(model);
  const eng::Quat q = model->nodes[0].rotation;
  EXPECT_NEAR(q.w, s, 1e-6);
  // Mirroring x keeps a quaternion's w and x and negates its y and z.
  EXPECT_NEAR(q.y, -s, 1e-6);
  // A point on glTF's +z turns to glTF +x, which is the engine's -x.
  const eng::Vec3 turned = q * eng::Vec3(0, 0, 1);
  EXPECT_NEAR(turned.x, -1, 1e-5);
}

// Nearly every case is the working triangle with one thing altered, so the expected text shows
// which check stopped it.
TEST(GltfReader, RefusesBrokenOrOverreachingTemplates) {
  auto withJson = [](const std::function<void(json&)>& f) { return fixtures::TriangleGlb(f); };
  auto glb = fixtures::TriangleGlb();
  // The header still states the full length, now 8 bytes more than there are.
  std::vector<uint8_t> truncated(glb.begin(), glb.end() - 8);
  std::vector<uint8_t> badMagic = glb;
  badMagic[0] = 'x';
  auto png = eng::ImageCodec::EncodePng(eng::Image{2, 2, std::vector<uint8_t>(16, 200)});
  // A PNG holds its width at bytes 16 to 19 and its height at 20 to 23, highest byte first, so
  // 0x40 in the third byte of each gives 0x4000 = 16384. The pixel data stays that of a 2 x 2
  // picture, so the file itself is tiny.
  for (int i = 0; i < 4; ++i)
    png[16 + i] = i == 2 ? 0x40 : 0, png[20 + i] = i == 2 ? 0x40 : 0;  // 16384 x 16384
  std::vector<uint8_t> binWithPng = fixtures::TriangleBin();
  // The picture starts at byte 80, right after the triangle's data, which is the offset its view
  // gives below.
  binWithPng.insert(binWithPng.end(), png.begin(), png.end());
  json withImage = fixtures::TriangleJson();
  withImage["buffers"][0]["byteLength"] = binWithPng.size();
  // The fixture already has views 0 and 1, so this becomes view 2. The picture is reached from the
  // material through texture 0, image 0 and then this view.
  withImage["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", 80}, {"byteLength", png.size()}});
  withImage["images"] = json::array({{{"bufferView", 2}, {"mimeType", "image/png"}}});
  withImage["textures"] = json::array({{{"source", 0}}});
  withImage["materials"][0]["pbrMetallicRoughness"] = {{"baseColorTexture", {{"index", 0}}}};
  // 200 nested lists, joined as raw text into a minimal document with no binary chunk.
  std::string deep(200, '[');
  deep += std::string(200, ']');

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    // Part of the expected reason. The range cases come down to sums: four normals from offset 36
    // need 36 + 48 = 84 bytes of a 72-byte view, three indices from offset 4 need 10 of 6, and a
    // 60-byte view at 72 ends at 132 in an 80-byte buffer.
    const char* expected;
  } cases[] = {
      {"truncated", truncated, "says it is"},
      {"bad magic", badMagic, "not a glTF binary"},
      {"index out of range", fixtures::TriangleGlb({}, 7), "index 7 at 2 is out of range for 3 vertices"},
      {"accessor past its view", withJson([](json& j) { j["accessors"][1]["count"] = 4; }),
       "run past the end of its buffer view"},
      {"accessor offset past its view", withJson([](json& j) { j["accessors"][2]["byteOffset"] = 4; }),
       "run past the end of its buffer view"},
      {"accessor that does not exist",
       withJson([](json& j) { j["meshes"][0]["primitives"][0]["indices"] = 9; }), "accessor out of bounds"},
      {"view past the buffer", withJson([](json& j) { j["bufferViews"][1]["byteLength"] = 60; }),
       "runs past the end of its buffer"},
      {"buffer larger than BIN", withJson([](json& j) { j["buffers"][0]["byteLength"] = 4000; }),
       "does not fit the BIN chunk"},
      {"external buffer", withJson([](json& j) { j["buffers"][0]["uri"] = "../../secret.bin"; }),
       "names the URI \"../../secret.bin\""},
      {"absolute buffer", withJson([](json& j) { j["buffers"][0]["uri"] = "/etc/passwd"; }), "names the URI"},
      {"data URI buffer",
       withJson([](json& j) { j["buffers"][0]["uri"] = "data:application/octet-stream;base64,AAAA"; }),
       "names the URI"},
      {"external picture", withJson([](json& j) {
         j["images"] = json::array({{{"uri", "apple.png"}}});
       }),
       "names a URI"},
      {"missing mesh", withJson([](json& j) { j["nodes"][0]["mesh"] = 3; }), "names mesh 3"},
      {"missing material", withJson([](json& j) { j["meshes"][0]["primitives"][0]["material"] = 5; }),
       "names material 5"},
      {"lines, not triangles", withJson([](json& j) { j["meshes"][0]["primitives"][0]["mode"] = 1; }),
       "is not made of triangles"},
      {"loop of parents", withJson([](json& j) {
         // Nodes 0 and 1 each have just one parent, the other, so the refusal has to come from
         // finding the loop and not from counting parents.
         j["nodes"][0]["children"] = {1};
         j["nodes"].push_back({{"name", "B"}, {"children", {0}}});
       }),
       "loop of parents"},
      {"two parents", withJson([](json& j) {
         j["nodes"].push_back({{"name", "B"}, {"children", {0}}});
         j["nodes"].push_back({{"name", "C"}, {"children", {0}}});
         // The scene starts at the two parents, so node 0 is reached only as their shared child
         // and there is no loop.
         j["scenes"][0]["nodes"] = {1, 2};
       }),
       "has more than one parent"},
      {"bad extras", withJson([](json& j) { j["nodes"][0]["extras"]["colliders"][0]["radius"] = "big"; }),
       "extras: colliders[0].radius: expected a number"},
      {"mesh collider without mesh", withJson([](json& j) {
         // The mesh has to go first, since a mesh collider on a node that has one would not meet
         // this refusal.
         j["nodes"][0].erase("mesh");
         j["nodes"][0]["extras"]["colliders"] = json::array({{{"type", "mesh"}}});
       }),
       "has a mesh collider but no mesh"},
      {"required extension",
       withJson([](json& j) { j["extensionsRequired"] = {"KHR_draco_mesh_compression"}; }),
       "requires glTF extensions"},
      {"too deep", fixtures::MakeGlb(R"({"asset":{"version":"2.0"},"extras":)" + deep + "}", {}),
       "deeper than"},
      {"oversized picture", fixtures::MakeGlb(withImage.dump(), binWithPng), "is 16384 x 16384 pixels"},
  };
  for (const auto& c : cases) {
    eng::LogCapture log;
    EXPECT_FALSE(GltfReader::Read(c.bytes, "resources/prefab/x.android")) << c.name;
    // Exactly one line: a refusal must neither pass silently nor be reported again by an outer
    // step. Stopping here also guards lines()[0] below.
    ASSERT_EQ(log.lines().size(), 1u) << c.name;
    EXPECT_TRUE(log.Contains("template resources/prefab/x.android: ")) << c.name;
    EXPECT_TRUE(log.Contains(c.expected)) << c.name << ": " << log.lines()[0];
  }
}

// Uses the same buffer layout as the oversized picture above, but with the PNG left intact.
TEST(GltfReader, DecodesEmbeddedPicturesThroughTheCheckedDecoder) {
  auto png = eng::ImageCodec::EncodePng(eng::Image{2, 2, std::vector<uint8_t>(16, 200)});
  std::vector<uint8_t> bin = fixtures::TriangleBin();
  bin.insert(bin.end(), png.begin(), png.end());
  json j = fixtures::TriangleJson();
  // Must grow with the appended picture, or its view would run past the declared buffer.
  j["buffers"][0]["byteLength"] = bin.size();
  j["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", 80}, {"byteLength", png.size()}});
  j["images"] = json::array({{{"bufferView", 2}, {"mimeType", "image/png"}}});
  j["textures"] = json::array({{{"source", 0}}});
  j["materials"][0]["pbrMetallicRoughness"] = {{"baseColorTexture", {{"index", 0}}}};
  auto model = GltfReader::Read(fixtures::MakeGlb(j.dump(), bin), "pic");
  ASSERT_TRUE(model);
  ASSERT_EQ(model->images.size(), 1u);
  EXPECT_EQ(model->images[0].width, 2);
  // The material ends up with an index into model->images: its texture 0 has source 0, the only
  // image.
  EXPECT_EQ(model->materials[0].baseColorImage, 0);
}

}  // namespace
