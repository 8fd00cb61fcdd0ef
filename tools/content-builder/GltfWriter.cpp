/*
 * Converts a model tree into the bytes of a binary glTF. Write fills a tinygltf model with
 * materials, then nodes and their meshes, then one scene, and serialises it at the end. Builder
 * appends vertex and index data to the shared buffer 0 and hands back the indices by which views,
 * accessors and meshes refer to one another. Positions, normals, translations, rotations and
 * winding are mirrored together; changing one alone would break the model.
 */
#include "tools/content-builder/GltfWriter.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <sstream>
#include <stdexcept>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <tiny_gltf.h>
#pragma GCC diagnostic pop

namespace content {
namespace {

// A number that came from a float is written as the float's shortest text ("0.3", not
// "0.30000001192092896"): tidier files, and the reader gets the very same float back.
double Tidy(double d) {
  // Only a double that holds a float's exact value is shortened. The double 0.1 differs from 0.1f
  // and comes back untouched, as do infinities and NaN.
  const float f = float(d);
  if (double(f) != d || !std::isfinite(f)) return d;
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, f);
  if (ec != std::errc()) return d;
  double back = d;
  std::from_chars(text, end, back);
  return back;
}

// Copies a JSON tree recursively. Null and any other unlisted type become an empty value, and
// object keys end up sorted, because tinygltf keeps objects in a std::map.
tinygltf::Value ToValue(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::boolean:
      return tinygltf::Value(j.get<bool>());
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return tinygltf::Value(j.get<int>());
    case nlohmann::json::value_t::number_float:
      return tinygltf::Value(Tidy(j.get<double>()));
    case nlohmann::json::value_t::string:
      return tinygltf::Value(j.get<std::string>());
    case nlohmann::json::value_t::array: {
      tinygltf::Value::Array a;
      for (const auto& v : j) a.push_back(ToValue(v));
      return tinygltf::Value(std::move(a));
    }
    case nlohmann::json::value_t::object: {
      tinygltf::Value::Object o;
      for (const auto& [k, v] : j.items()) o[k] = ToValue(v);
      return tinygltf::Value(std::move(o));
    }
    default:
      return tinygltf::Value();
  }
}

// Undoes the sRGB curve, since glTF colour factors are linear: 0.5 becomes about 0.214. Alpha is
// not a colour and does not go through here.
float ToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Appends geometry to a model it does not own. The model must outlive it and start without
// buffers, because the constructor adds the one that View writes to as buffers[0].
class Builder {
 public:
  explicit Builder(tinygltf::Model& m) : m_model(m) { m_model.buffers.emplace_back(); }

  int View(const void* data, size_t size, int target) {
    // Padding comes before the offset is taken, so that each view starts on a multiple of 4 as
    // float and 32-bit data need: after 6 bytes of short indices the next view begins at 8.
    // byteLength leaves the padding out.
    auto& bytes = m_model.buffers[0].data;
    while (bytes.size() % 4) bytes.push_back(0);
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = bytes.size();
    v.byteLength = size;
    v.target = target;
    const auto* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
    m_model.bufferViews.push_back(v);
    return int(m_model.bufferViews.size() - 1);
  }

  // Each accessor covers its own view from the start, so byteOffset stays 0 and count is in
  // elements, not in bytes or components.
  int Accessor(int view, int componentType, int type, size_t count) {
    tinygltf::Accessor a;
    a.bufferView = view;
    a.byteOffset = 0;
    a.componentType = componentType;
    a.type = type;
    a.count = count;
    m_model.accessors.push_back(a);
    return int(m_model.accessors.size() - 1);
  }

  // Makes one primitive per part that has triangles. When no part has any, no mesh is added and -1
  // comes back, which tinygltf takes as a node without a mesh.
  int Mesh(const std::string& name, const std::vector<std::pair<int, MeshData>>& parts) {
    tinygltf::Mesh mesh;
    mesh.name = name;
    for (const auto& [material, data] : parts) {
      if (data.indices.empty()) continue;
      // Into glTF's frame: x mirrored, and each triangle re-wound so its front stays in front.
      std::vector<float> pos, nor, uv;
      // The bounds start inside out so that the first vertex sets both. glTF requires them on
      // POSITION, and they are taken after mirroring to match the stored data.
      std::vector<double> lo(3, 1e30), hi(3, -1e30);
      for (size_t i = 0; i < data.positions.size(); ++i) {
        const float p[3] = {-data.positions[i].x, data.positions[i].y, data.positions[i].z};
        for (int c = 0; c < 3; ++c) {
          pos.push_back(p[c]);
          lo[size_t(c)] = std::min(lo[size_t(c)], double(p[c]));
          hi[size_t(c)] = std::max(hi[size_t(c)], double(p[c]));
        }
        nor.insert(nor.end(), {-data.normals[i].x, data.normals[i].y, data.normals[i].z});
        // glTF measures v from the top of the image, hence the flip.
        uv.insert(uv.end(), {data.uvs[i].x, 1.0f - data.uvs[i].y});
      }
      tinygltf::Primitive prim;
      prim.mode = TINYGLTF_MODE_TRIANGLES;
      prim.material = material;
      const size_t n = data.positions.size();
      int a = Accessor(View(pos.data(), pos.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                       TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n);
      for (auto& v : lo) v = Tidy(v);
      for (auto& v : hi) v = Tidy(v);
      m_model.accessors[size_t(a)].minValues = lo;
      m_model.accessors[size_t(a)].maxValues = hi;
      prim.attributes["POSITION"] = a;
      prim.attributes["NORMAL"] = Accessor(View(nor.data(), nor.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                                           TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, n);
      prim.attributes["TEXCOORD_0"] = Accessor(View(uv.data(), uv.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER),
                                               TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2, n);
      // The source mesh is const, so a copy is re-wound: (0, 1, 2) becomes (0, 2, 1).
      std::vector<uint32_t> idx = data.indices;
      for (size_t i = 0; i + 2 < idx.size(); i += 3) std::swap(idx[i + 1], idx[i + 2]);
      // With 65535 vertices the highest index is 65534. glTF reserves 65535 in short indices, so
      // one vertex more needs 32-bit ones.
      if (n <= 65535) {
        std::vector<uint16_t> small(idx.begin(), idx.end());
        prim.indices = Accessor(View(small.data(), small.size() * 2, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                                TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR, small.size());
      } else {
        prim.indices = Accessor(View(idx.data(), idx.size() * 4, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                                TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR, idx.size());
      }
      mesh.primitives.push_back(std::move(prim));
    }
    if (mesh.primitives.empty()) return -1;
    m_model.meshes.push_back(std::move(mesh));
    return int(m_model.meshes.size() - 1);
  }

 private:
  tinygltf::Model& m_model;
};

}  // namespace

std::vector<uint8_t> GltfWriter::Write(const ModelTree& tree) {
  tinygltf::Model model;
  model.asset.version = "2.0";
  model.asset.generator = "Mossgrove content builder";
  Builder builder(model);
  for (const ModelMaterial& mat : tree.materials) {
    tinygltf::Material m;
    m.name = mat.name;
    m.pbrMetallicRoughness.baseColorFactor = {Tidy(ToLinear(mat.color.r)), Tidy(ToLinear(mat.color.g)),
                                              Tidy(ToLinear(mat.color.b)), Tidy(mat.color.a)};
    // glTF's default is 1, which would show every material as metal.
    m.pbrMetallicRoughness.metallicFactor = 0;
    m.pbrMetallicRoughness.roughnessFactor = Tidy(mat.roughness);
    m.emissiveFactor = {Tidy(ToLinear(mat.emission.r)), Tidy(ToLinear(mat.emission.g)),
                        Tidy(ToLinear(mat.emission.b))};
    m.doubleSided = mat.doubleSided;
    m.alphaMode = mat.blend ? "BLEND" : "OPAQUE";
    m.extras = ToValue(eng::TemplateExtras::ToJson(mat.extras));
    model.materials.push_back(std::move(m));
  }
  for (const ModelNode& node : tree.nodes) {
    tinygltf::Node n;
    n.name = node.name;
    n.mesh = builder.Mesh(node.name, node.parts);
    // Child numbers carry over unchanged because this loop keeps the tree's node order.
    n.children = node.children;
    // Identity transforms are left out, as they are glTF's defaults.
    if (node.position != eng::Vec3(0))
      n.translation = {Tidy(-node.position.x), Tidy(node.position.y), Tidy(node.position.z)};
    // Mirroring x turns a rotation about (x, y, z) into one about (x, -y, -z).
    const eng::Quat& q = node.rotation;
    // The constructor takes w first, but glTF stores it last.
    if (q != eng::Quat(1, 0, 0, 0)) n.rotation = {Tidy(q.x), Tidy(-q.y), Tidy(-q.z), Tidy(q.w)};
    if (node.scale != eng::Vec3(1)) n.scale = {Tidy(node.scale.x), Tidy(node.scale.y), Tidy(node.scale.z)};
    const nlohmann::json extras = eng::TemplateExtras::ToJson(node.extras);
    if (!extras.empty()) n.extras = ToValue(extras);
    model.nodes.push_back(std::move(n));
  }
  // A tree without geometry must not leave an empty buffer behind, as glTF wants at least one byte
  // in each. Otherwise the data is padded to whole 4-byte units.
  if (model.buffers[0].data.empty()) model.buffers.clear();
  while (!model.buffers.empty() && model.buffers[0].data.size() % 4) model.buffers[0].data.push_back(0);
  tinygltf::Scene scene;
  // Only node 0 is listed, so it must be the root and the other nodes must be reachable through
  // its children.
  scene.nodes = {0};
  model.scenes.push_back(scene);
  model.defaultScene = 0;

  tinygltf::TinyGLTF writer;
  std::ostringstream out;
  // The flags ask for no pretty printing and for the binary form.
  if (!writer.WriteGltfSceneToStream(&model, out, false, true))
    throw std::runtime_error("tinygltf could not write the model");
  const std::string bytes = out.str();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace content
