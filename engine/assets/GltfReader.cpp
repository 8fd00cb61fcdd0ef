/*
 * Turns the bytes of a glTF binary into a TemplateModel, or into a text saying why it cannot. The
 * bytes pass two gates first, the container check and the raw JSON check, so tinygltf works on
 * ranges already known to fit. Its model then supplies pictures, materials, meshes and nodes,
 * while the JSON parsed beforehand is kept for the extras. Helpers report trouble by throwing
 * through Fail, and TryRead turns that into the error text. Geometry and placements come out in
 * the engine's left-handed frame, and each list keeps the file's order, so indices between lists
 * carry over unchanged.
 */
#include "engine/assets/GltfReader.h"

#include <cmath>
#include <cstring>
#include <fstream>  // tinygltf uses it even without file access
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <limits>

#include "engine/assets/AssetLimits.h"
#include "engine/assets/ImageCodec.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Log.h"

// tinygltf's one implementation in the program; its configuration (no file access, no bundled picture
// code) comes from the mossgrove_tinygltf target so every includer agrees on it.
#define TINYGLTF_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#if defined(__clang__)
#pragma GCC diagnostic ignored "-Wshadow-uncaptured-local"
#endif
#include <tiny_gltf.h>
#pragma GCC diagnostic pop

namespace eng {
namespace {

using nlohmann::json;

// Not derived from std::exception, so the handlers for library exceptions in TryRead do not catch
// it and its text reaches the caller without the "cannot be read" wrapping.
struct Failure {
  std::string what;
};
[[noreturn]] void Fail(std::string what) {
  throw Failure{std::move(what)};
}

// Builds the value low byte first, so it works at any alignment and on any host byte order: the
// bytes 2, 1, 0, 0 give 2 + 256 = 258. The caller must make sure that four bytes are there.
uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The json view points into the caller's bytes and is valid only as long as they are.
struct Container {
  std::string_view json;
  size_t binSize = 0;
  bool hasBin = false;
};

// The GLB container, checked completely before tinygltf looks at it (its own check lets a BIN chunk run
// up to 8 bytes past the end of the data).
Container CheckContainer(const uint8_t* data, size_t size) {
  // Twenty bytes are the 12-byte file header plus the 8-byte header of the first chunk, so the
  // fixed-offset reads below, which end at byte 19, stay inside the data.
  if (!data || size < 20) Fail("is too short to be a glTF binary");
  if (std::memcmp(data, "glTF", 4) != 0) Fail("is not a glTF binary (no \"glTF\" header)");
  if (ReadU32(data + 4) != 2) Fail(Str("is glTF version ", ReadU32(data + 4), "; only version 2 is read"));
  if (size > AssetLimits::kMaxTemplateBytes)
    Fail(Str("is ", size, " bytes, more than the ", AssetLimits::kMaxTemplateBytes, " allowed"));
  if (ReadU32(data + 8) != size) Fail(Str("says it is ", ReadU32(data + 8), " bytes long but is ", size));
  const uint64_t jsonLength = ReadU32(data + 12);
  if (ReadU32(data + 16) != 0x4E4F534Au) Fail("does not start with a JSON chunk");
  if (jsonLength == 0 || jsonLength % 4 != 0) Fail("has a JSON chunk of a bad length");
  if (jsonLength > AssetLimits::kMaxGltfJsonBytes) Fail("has a JSON chunk larger than allowed");
  if (20 + jsonLength > size) Fail("is truncated inside its JSON chunk");
  Container c;
  c.json = std::string_view(reinterpret_cast<const char*>(data + 20), static_cast<size_t>(jsonLength));
  // What follows the JSON chunk. With size 100 and a JSON chunk of 60, rest is 20: 8 bytes of
  // chunk header and room for at most 12 bytes of BIN data. A rest of 0 is accepted and leaves
  // hasBin false.
  const uint64_t rest = size - 20 - jsonLength;
  if (rest > 0) {
    if (rest < 8) Fail("is truncated inside a chunk header");
    const uint64_t binLength = ReadU32(data + 20 + jsonLength);
    if (ReadU32(data + 24 + jsonLength) != 0x004E4942u) Fail("has a second chunk that is not BIN");
    if (binLength % 4 != 0 || binLength == 0) Fail("has a BIN chunk of a bad length");
    if (binLength > rest - 8) Fail("is truncated inside its BIN chunk");
    c.hasBin = true;
    c.binSize = static_cast<size_t>(binLength);
  }
  return c;
}

// Reads a whole number without letting a negative or fractional one be converted silently: -1 and
// 4.0 both fail. The fallback covers a missing key only; a key with a value of the wrong kind is
// an error even when it is optional.
uint64_t Unsigned(const json& o, const char* key, const std::string& where, bool required,
                  uint64_t fallback) {
  auto it = o.find(key);
  if (it == o.end()) {
    if (required) Fail(Str(where, " has no ", key));
    return fallback;
  }
  if (!it->is_number_unsigned() && !(it->is_number_integer() && it->get<int64_t>() >= 0))
    Fail(Str(where, ".", key, " is not a whole number of at least 0"));
  return it->get<uint64_t>();
}

// A missing list counts as empty, so callers can loop without a test. The static array gives the
// returned reference something that outlives the call; a key that holds anything but a list, null
// included, fails.
const json& ArrayOrEmpty(const json& root, const char* key) {
  static const json empty = json::array();
  auto it = root.find(key);
  if (it == root.end()) return empty;
  if (!it->is_array()) Fail(Str("\"", key, "\" is not a list"));
  return *it;
}

// Checks, on the raw JSON, everything tinygltf itself would use unchecked while loading: the buffer
// (only the GLB's own BIN chunk), buffer view ranges, and pictures (only from buffer views). No URI of
// any kind is allowed, so no file outside the package can ever be asked for.
void PreCheck(const json& root, const Container& c) {
  if (!root.is_object()) Fail("has a JSON chunk that is not an object");
  if (auto it = root.find("extensionsRequired"); it != root.end() && !(it->is_array() && it->empty()))
    Fail("requires glTF extensions, which are not supported");
  const json& buffers = ArrayOrEmpty(root, "buffers");
  if (buffers.size() > 1) Fail("has more than one buffer; a template keeps its data in the BIN chunk");
  std::vector<uint64_t> bufferLengths;
  for (size_t i = 0; i < buffers.size(); ++i) {
    const json& b = buffers[i];
    const std::string where = Str("buffers[", i, "]");
    if (!b.is_object()) Fail(where + " is not an object");
    if (b.contains("uri"))
      Fail(Str(where, " names the URI \"", b["uri"].is_string() ? b["uri"].get<std::string>() : "?",
               "\"; templates may not refer to anything outside their package"));
    if (!c.hasBin) Fail(where + " needs the BIN chunk, which is missing");
    const uint64_t length = Unsigned(b, "byteLength", where, true, 0);
    // The buffer may be shorter than the chunk, since chunk lengths are multiples of 4: a 10-byte
    // buffer sits in a 12-byte chunk. A longer one would reach past the data.
    if (length == 0 || length > c.binSize)
      Fail(Str(where, ".byteLength ", length, " does not fit the BIN chunk"));
    bufferLengths.push_back(length);
  }
  const json& views = ArrayOrEmpty(root, "bufferViews");
  for (size_t i = 0; i < views.size(); ++i) {
    const json& v = views[i];
    const std::string where = Str("bufferViews[", i, "]");
    if (!v.is_object()) Fail(where + " is not an object");
    const uint64_t buffer = Unsigned(v, "buffer", where, true, 0);
    if (buffer >= bufferLengths.size()) Fail(Str(where, " names buffer ", buffer, ", which does not exist"));
    const uint64_t offset = Unsigned(v, "byteOffset", where, false, 0);
    const uint64_t length = Unsigned(v, "byteLength", where, true, 0);
    // Comparing by subtraction avoids the overflow that offset + length could have, and the offset
    // test must come first or the subtraction would wrap. For a buffer of 100, offset 80 with
    // length 30 fails because 30 is more than the 20 left.
    if (length == 0 || offset > bufferLengths[buffer] || length > bufferLengths[buffer] - offset)
      Fail(Str(where, " (offset ", offset, ", length ", length, ") runs past the end of its buffer"));
  }
  const json& images = ArrayOrEmpty(root, "images");
  if (images.size() > AssetLimits::kMaxGltfImages) Fail("has too many pictures");
  for (size_t i = 0; i < images.size(); ++i) {
    const json& im = images[i];
    const std::string where = Str("images[", i, "]");
    if (!im.is_object()) Fail(where + " is not an object");
    if (im.contains("uri"))
      Fail(where + " names a URI; templates may not refer to anything outside their package");
    const uint64_t view = Unsigned(im, "bufferView", where, true, 0);
    if (view >= views.size()) Fail(Str(where, " names buffer view ", view, ", which does not exist"));
  }
  // Counted on the raw JSON, before tinygltf builds an object for each entry.
  if (ArrayOrEmpty(root, "nodes").size() > AssetLimits::kMaxGltfNodes) Fail("has too many nodes");
  if (ArrayOrEmpty(root, "accessors").size() > AssetLimits::kMaxGltfAccessors) Fail("has too many accessors");
}

// Pictures are decoded afterwards by our own checked decoder, so tinygltf only records where they are.
bool KeepImageUndecoded(tinygltf::Image*, const int, std::string*, std::string*, int, int,
                        const unsigned char*, int, void*) {
  // Reporting success lets the load go on; ReadImages later finds the picture through its buffer
  // view.
  return true;
}

// A checked window onto accessor data. It borrows from the model's buffer, so the model must
// outlive it, and element i starts at base + i * stride.
struct AccessorView {
  const uint8_t* base = nullptr;
  size_t count = 0;
  size_t stride = 0;
  int components = 0;
  int componentType = 0;
  bool normalized = false;
};

// Follows accessor, buffer view and buffer, testing each index before using it, and proves that
// every element lies inside the view. ReadVectors and ReadIndices rely on this and do no bounds
// checks of their own while reading. A count of 0 fails, so the result has at least one element.
AccessorView CheckAccessor(const tinygltf::Model& m, int index, const std::string& use) {
  if (index < 0 || static_cast<size_t>(index) >= m.accessors.size())
    Fail(Str(use, " names accessor ", index, ", which does not exist"));
  const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(index)];
  const std::string where = Str("accessors[", index, "] (", use, ")");
  if (a.sparse.isSparse) Fail(where + " is sparse, which is not supported");
  if (a.bufferView < 0 || static_cast<size_t>(a.bufferView) >= m.bufferViews.size())
    Fail(where + " has no buffer view");
  const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
  if (v.buffer < 0 || static_cast<size_t>(v.buffer) >= m.buffers.size()) Fail(where + " has no buffer");
  const tinygltf::Buffer& b = m.buffers[static_cast<size_t>(v.buffer)];
  if (v.byteOffset > b.data.size() || v.byteLength > b.data.size() - v.byteOffset)
    Fail(where + " lies in a buffer view that runs past its buffer");
  const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
  const int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
  if (componentSize <= 0 || components <= 0 || components > 4) Fail(where + " has an unsupported type");
  const size_t element = static_cast<size_t>(componentSize) * static_cast<size_t>(components);
  // A byteStride of 0 means tightly packed elements. A larger stride skips over other data
  // interleaved in the same view.
  const size_t stride = v.byteStride ? v.byteStride : element;
  if (stride < element) Fail(where + " has a stride smaller than its elements");
  if (a.count == 0 || a.count > AssetLimits::kMaxGltfIndices) Fail(Str(where, " has a bad count ", a.count));
  // Last byte used, computed in 64 bits from values that are all far below 2^40.
  const uint64_t end = uint64_t(a.byteOffset) + uint64_t(stride) * (a.count - 1) + element;
  if (a.byteOffset > v.byteLength || end > v.byteLength)
    Fail(Str(where, ": ", a.count, " elements from offset ", a.byteOffset,
             " run past the end of its buffer view"));
  AccessorView out;
  out.base = b.data.data() + v.byteOffset + a.byteOffset;
  out.count = a.count;
  out.stride = stride;
  out.components = components;
  out.componentType = a.componentType;
  out.normalized = a.normalized;
  return out;
}

// Gives one number as a float. Normalized unsigned values are scaled to 0..1, so byte 51 becomes
// 51 / 255 = 0.2; the same types without the normalized flag fail. Values are copied with memcpy
// because p may not be aligned for them.
float ReadComponent(const AccessorView& a, const uint8_t* p, const std::string& use) {
  switch (a.componentType) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
      float f;
      std::memcpy(&f, p, 4);
      if (!std::isfinite(f)) Fail(use + " holds a value that is not a finite number");
      return f;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
      if (a.normalized) return float(*p) / 255.0f;
      break;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
      if (a.normalized) {
        uint16_t s;
        std::memcpy(&s, p, 2);
        return float(s) / 65535.0f;
      }
      break;
    default:
      break;
  }
  Fail(use + " has a component type that is not supported here");
}

// Reads an accessor into vectors of N floats. altComponents names a second accepted width; its
// default of 0 matches nothing, because CheckAccessor refuses accessors without components.
template <int N>
std::vector<glm::vec<N, float>> ReadVectors(const tinygltf::Model& m, int index, const std::string& use,
                                            bool allowNormalized, int altComponents = 0) {
  AccessorView a = CheckAccessor(m, index, use);
  if (a.components != N && a.components != altComponents)
    Fail(Str(use, " has ", a.components, " components"));
  if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT && !(allowNormalized && a.normalized))
    Fail(use + " must be floats");
  const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
  // Filling with 1 first supplies what a narrower accessor lacks: a three-component COLOR_0 read
  // as four keeps 1 as its alpha.
  std::vector<glm::vec<N, float>> out(a.count, glm::vec<N, float>(1.0f));
  for (size_t i = 0; i < a.count; ++i) {
    const uint8_t* p = a.base + i * a.stride;
    for (int c = 0; c < a.components && c < N; ++c) out[i][c] = ReadComponent(a, p + c * size, use);
  }
  return out;
}

// Widens 8-, 16- and 32-bit indices to 32 bits and checks each against vertexCount, so later code
// can look up positions with them directly. With 4 vertices, index 3 passes and index 4 fails.
std::vector<uint32_t> ReadIndices(const tinygltf::Model& m, int index, size_t vertexCount,
                                  const std::string& use) {
  AccessorView a = CheckAccessor(m, index, use);
  if (a.components != 1) Fail(use + " must be single numbers");
  std::vector<uint32_t> out(a.count);
  for (size_t i = 0; i < a.count; ++i) {
    const uint8_t* p = a.base + i * a.stride;
    uint32_t v = 0;
    switch (a.componentType) {
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        v = *p;
        break;
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
        uint16_t s;
        std::memcpy(&s, p, 2);
        v = s;
        break;
      }
      case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        std::memcpy(&v, p, 4);
        break;
      default:
        Fail(use + " must be unsigned whole numbers");
    }
    if (v >= vertexCount)
      Fail(Str(use, ": index ", v, " at ", i, " is out of range for ", vertexCount, " vertices"));
    out[i] = v;
  }
  return out;
}

// Flips handedness for points and normals. Triangle order and rotations have to change along with
// it, which ReadMeshes and ReadNodes do.
Vec3 Mirror(Vec3 v) {
  return Vec3(-v.x, v.y, v.z);
}

// Builds one TemplateMesh per glTF mesh. Each primitive gets its own copy of the accessor data, so
// primitives that share an accessor are still mirrored just once each.
void ReadMeshes(const tinygltf::Model& m, TemplateModel& out) {
  size_t totalVertices = 0, totalIndices = 0;
  for (size_t mi = 0; mi < m.meshes.size(); ++mi) {
    const tinygltf::Mesh& mesh = m.meshes[mi];
    TemplateMesh tm;
    tm.name = mesh.name;
    for (size_t pi = 0; pi < mesh.primitives.size(); ++pi) {
      const tinygltf::Primitive& p = mesh.primitives[pi];
      const std::string where = Str("meshes[", mi, "].primitives[", pi, "]");
      if (p.mode != -1 && p.mode != TINYGLTF_MODE_TRIANGLES) Fail(where + " is not made of triangles");
      if (p.material < -1 || p.material >= static_cast<int>(m.materials.size()))
        Fail(Str(where, " names material ", p.material, ", which does not exist"));
      // Absence is -2, not -1, so an attribute that is present with the value -1 still goes to
      // CheckAccessor and fails there.
      auto attr = [&](const char* name) {
        auto it = p.attributes.find(name);
        return it == p.attributes.end() ? -2 : it->second;
      };
      if (attr("POSITION") == -2) Fail(where + " has no POSITION");
      MeshPrimitive prim;
      prim.material = p.material;
      prim.positions = ReadVectors<3>(m, attr("POSITION"), where + " POSITION", false);
      const size_t n = prim.positions.size();
      // The sum needs its own cap because many primitives can reuse one accessor, so the file's
      // size does not limit how much they expand to.
      totalVertices += n;
      if (totalVertices > AssetLimits::kMaxGltfVertices) Fail("has more vertices than allowed");
      auto sameCount = [&](size_t count, const char* name) {
        if (count != n) Fail(Str(where, " ", name, " has ", count, " entries for ", n, " positions"));
      };
      if (attr("NORMAL") != -2) {
        prim.normals = ReadVectors<3>(m, attr("NORMAL"), where + " NORMAL", false);
        sameCount(prim.normals.size(), "NORMAL");
      }
      if (attr("TEXCOORD_0") != -2) {
        prim.uvs = ReadVectors<2>(m, attr("TEXCOORD_0"), where + " TEXCOORD_0", true);
        sameCount(prim.uvs.size(), "TEXCOORD_0");
      }
      if (attr("COLOR_0") != -2) {
        prim.colors = ReadVectors<4>(m, attr("COLOR_0"), where + " COLOR_0", true, 3);
        sameCount(prim.colors.size(), "COLOR_0");
      }
      if (p.indices >= 0) {
        prim.indices = ReadIndices(m, p.indices, n, where + " indices");
      } else if (p.indices == -1) {
        // Without an index list the vertices are used in order, 0, 1, 2 and so on, so every
        // primitive leaves here indexed.
        prim.indices.resize(n);
        for (size_t i = 0; i < n; ++i) prim.indices[i] = static_cast<uint32_t>(i);
      } else {
        Fail(where + " has a bad indices accessor");
      }
      // Checked before the re-winding below, which works in whole groups of three and would leave
      // a remainder untouched.
      if (prim.indices.size() % 3 != 0) Fail(where + " has a number of indices that is not a multiple of 3");
      totalIndices += prim.indices.size();
      if (totalIndices > AssetLimits::kMaxGltfIndices) Fail("has more indices than allowed");
      // glTF is right-handed; mirroring x brings it into the engine's left-handed frame, and re-winding
      // each triangle keeps its front face in front.
      for (auto& v : prim.positions) v = Mirror(v);
      for (auto& v : prim.normals) v = Mirror(v);
      // glTF measures v from the top of the picture; after the flip it runs from the bottom, so
      // 0.25 becomes 0.75.
      for (auto& uv : prim.uvs) uv.y = 1.0f - uv.y;
      // Triangle (0, 1, 2) becomes (0, 2, 1).
      for (size_t i = 0; i + 2 < prim.indices.size(); i += 3)
        std::swap(prim.indices[i + 1], prim.indices[i + 2]);
      tm.primitives.push_back(std::move(prim));
    }
    out.meshes.push_back(std::move(tm));
  }
}

// Finds the raw JSON entry behind a tinygltf object by its position, as tinygltf keeps the order
// of the file's lists. Null when the list is missing or too short.
const json* RawItem(const json& root, const char* list, size_t i) {
  auto it = root.find(list);
  if (it == root.end() || !it->is_array() || i >= it->size()) return nullptr;
  return &(*it)[i];
}

// Yields a JSON null when there is no entry or no extras. The result is a reference into the
// parsed document or to a static value, so nothing is copied.
const json& RawExtras(const json* item) {
  static const json none;
  if (!item || !item->is_object()) return none;
  auto it = item->find("extras");
  return it == item->end() ? none : *it;
}

// Copies the material factors, resolves the base color picture and reads the extras from the raw
// JSON. The factor lists are used only at their full length; otherwise the TemplateMaterial keeps
// its own defaults.
void ReadMaterials(const tinygltf::Model& m, const json& root, TemplateModel& out) {
  for (size_t i = 0; i < m.materials.size(); ++i) {
    const tinygltf::Material& mat = m.materials[i];
    TemplateMaterial tm;
    tm.name = mat.name;
    const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
    if (f.size() == 4) tm.baseColor = Color{float(f[0]), float(f[1]), float(f[2]), float(f[3])};
    tm.metallic = float(mat.pbrMetallicRoughness.metallicFactor);
    tm.roughness = float(mat.pbrMetallicRoughness.roughnessFactor);
    if (mat.emissiveFactor.size() == 3)
      tm.emissive =
          Vec3(float(mat.emissiveFactor[0]), float(mat.emissiveFactor[1]), float(mat.emissiveFactor[2]));
    tm.doubleSided = mat.doubleSided;
    tm.alphaBlend = mat.alphaMode == "BLEND";
    const int texture = mat.pbrMetallicRoughness.baseColorTexture.index;
    // A material names a texture and the texture names a picture. Only the picture's index is
    // kept, and it is also the index in out.images because ReadImages adds one entry per picture
    // or fails.
    if (texture >= 0) {
      if (static_cast<size_t>(texture) >= m.textures.size())
        Fail(Str("materials[", i, "] names texture ", texture, ", which does not exist"));
      const int source = m.textures[static_cast<size_t>(texture)].source;
      if (source < 0 || static_cast<size_t>(source) >= m.images.size())
        Fail(Str("textures[", texture, "] names picture ", source, ", which does not exist"));
      tm.baseColorImage = source;
    }
    std::string error;
    if (!TemplateExtras::FromJson(RawExtras(RawItem(root, "materials", i)), tm.extras, &error))
      Fail(Str("materials[", i, "] \"", mat.name, "\" extras: ", error));
    out.materials.push_back(std::move(tm));
  }
}

// Decodes every embedded picture. The view and buffer indices are used without a test here because
// PreCheck has already proved them and the byte range, so this must not run on a model that
// skipped that check.
void ReadImages(const tinygltf::Model& m, TemplateModel& out) {
  for (size_t i = 0; i < m.images.size(); ++i) {
    const tinygltf::Image& im = m.images[i];
    if (im.mimeType != "image/png") Fail(Str("images[", i, "] is not a PNG picture"));
    const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(im.bufferView)];
    const tinygltf::Buffer& b = m.buffers[static_cast<size_t>(v.buffer)];
    std::string error;
    auto image = ImageCodec::TryDecodePng(b.data.data() + v.byteOffset, v.byteLength, ImageCaps{}, &error);
    if (!image) Fail(Str("images[", i, "] ", error));
    out.images.push_back(std::move(*image));
  }
}

// Converts placements, links parents and children, and then settles the roots. Links are checked
// as they are made; loops and roots need the complete set of parents, so they come after the first
// pass.
void ReadNodes(const tinygltf::Model& m, const json& root, TemplateModel& out) {
  const size_t count = m.nodes.size();
  // Sized in full before the loop: a node may name a child that comes later in the list, and the
  // references tn and child stay valid because the vector no longer grows.
  out.nodes.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const tinygltf::Node& n = m.nodes[i];
    TemplateNode& tn = out.nodes[i];
    tn.name = n.name;
    const std::string where = Str("nodes[", i, "] \"", n.name, "\"");
    if (n.mesh < -1 || n.mesh >= static_cast<int>(m.meshes.size()))
      Fail(Str(where, " names mesh ", n.mesh, ", which does not exist"));
    tn.mesh = n.mesh;
    Vec3 t(0), s(1);
    glm::dquat r(1, 0, 0, 0);
    // A full matrix takes precedence over separate translation, rotation and scale. It is split
    // into those three, and any skew or perspective in it is dropped.
    if (n.matrix.size() == 16) {
      glm::dmat4 mat = glm::make_mat4(n.matrix.data());
      glm::dvec3 scale, translation, skew;
      glm::dvec4 perspective;
      if (!glm::decompose(mat, scale, r, translation, skew, perspective))
        Fail(where + " has a matrix that is not a placement");
      t = Vec3(translation);
      s = Vec3(scale);
    } else {
      if (n.translation.size() == 3)
        t = Vec3(float(n.translation[0]), float(n.translation[1]), float(n.translation[2]));
      if (n.scale.size() == 3) s = Vec3(float(n.scale[0]), float(n.scale[1]), float(n.scale[2]));
      // glTF stores x, y, z, w, while the glm constructor takes w first.
      if (n.rotation.size() == 4) r = glm::dquat(n.rotation[3], n.rotation[0], n.rotation[1], n.rotation[2]);
    }
    // One infinite or NaN part makes the whole sum non-finite, so a single test per sum covers all
    // of its parts.
    if (!std::isfinite(t.x + t.y + t.z + s.x + s.y + s.z) || !std::isfinite(r.w + r.x + r.y + r.z))
      Fail(where + " has a placement that is not finite");
    tn.position = Mirror(t);
    // Scale needs no mirroring: stretching along x is the same in both frames.
    tn.scale = s;
    // Mirroring x turns a rotation about (x, y, z) by a into one about (x, -y, -z) by a.
    Quat q(float(r.w), float(r.x), float(-r.y), float(-r.z));
    const float len = glm::length(q);
    // Normalizes the rotation. One of almost no length has no direction to keep and would divide
    // by nearly zero, so it becomes the identity.
    tn.rotation = len > 1e-6f ? q / len : Quat(1, 0, 0, 0);
    for (int c : n.children) {
      if (c < 0 || static_cast<size_t>(c) >= count)
        Fail(Str(where, " names child ", c, ", which does not exist"));
      if (static_cast<size_t>(c) == i) Fail(where + " is its own child");
      TemplateNode& child = out.nodes[static_cast<size_t>(c)];
      // Also catches a child listed twice by the same node, since the first mention has already
      // set its parent.
      if (child.parent != -1) Fail(Str("nodes[", c, "] has more than one parent"));
      child.parent = static_cast<int>(i);
      tn.children.push_back(c);
    }
    std::string error;
    if (!TemplateExtras::FromJson(RawExtras(RawItem(root, "nodes", i)), tn.extras, &error))
      Fail(Str(where, " extras: ", error));
    if (tn.mesh < 0)
      for (const auto& collider : tn.extras.colliders)
        if (collider.shape == ColliderType::Mesh) Fail(where + " has a mesh collider but no mesh");
  }
  // With one parent each, a loop shows as a walk up the parents that never ends.
  for (size_t i = 0; i < count; ++i) {
    // A loop-free chain among count nodes has at most count - 1 parents, so passing count steps
    // proves a loop. The root checks below could miss one that sits beside a valid root.
    size_t steps = 0;
    for (int p = out.nodes[i].parent; p != -1; p = out.nodes[static_cast<size_t>(p)].parent)
      if (++steps > count) Fail(Str("nodes[", i, "] is part of a loop of parents"));
  }
  // Remembers the accepted roots, so a node that the scene lists twice fails and does not end up
  // in roots twice.
  std::vector<bool> isRoot(count, false);
  auto addRoot = [&](int r) {
    if (r < 0 || static_cast<size_t>(r) >= count)
      Fail(Str("the scene names node ", r, ", which does not exist"));
    if (out.nodes[static_cast<size_t>(r)].parent != -1) Fail(Str("the scene's node ", r, " has a parent"));
    if (isRoot[static_cast<size_t>(r)]) Fail(Str("the scene lists node ", r, " twice"));
    isRoot[static_cast<size_t>(r)] = true;
    out.roots.push_back(r);
  };
  if (!m.scenes.empty()) {
    // Without a default scene the first one is used. Nodes outside the chosen scene stay in
    // out.nodes, which keeps indices valid, but are not reachable from the roots.
    const int scene = m.defaultScene >= 0 ? m.defaultScene : 0;
    if (static_cast<size_t>(scene) >= m.scenes.size()) Fail("names a default scene that does not exist");
    for (int r : m.scenes[static_cast<size_t>(scene)].nodes) addRoot(r);
  } else {
    // A file without scenes takes every parentless node as a root, in file order.
    for (size_t i = 0; i < count; ++i)
      if (out.nodes[i].parent == -1) addRoot(static_cast<int>(i));
  }
  if (out.roots.empty()) Fail("has no root object");
}

}  // namespace

// Runs the checks, the tinygltf load and the conversion in that order; both checks must pass
// before tinygltf sees the data. On failure the partly filled model is discarded and the reason
// goes to error, which may be null.
std::optional<TemplateModel> GltfReader::TryRead(const uint8_t* data, size_t size, std::string* error) {
  try {
    Container container = CheckContainer(data, size);
    std::string jsonError;
    auto root = JsonReader::TryParse(container.json, &jsonError, AssetLimits::kMaxGltfJsonBytes,
                                     AssetLimits::kMaxJsonDepth);
    if (!root) Fail("JSON chunk " + jsonError);
    PreCheck(*root, container);

    tinygltf::TinyGLTF loader;
    // Must be set before the load, which calls it for the pictures.
    loader.SetImageLoader(&KeepImageUndecoded, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    bool ok = false;
    try {
      // The narrowing of size loses nothing, because CheckContainer has already limited it to 32
      // MiB.
      ok = loader.LoadBinaryFromMemory(&model, &err, &warn, data, static_cast<unsigned int>(size), "");
    } catch (const std::exception& e) {
      // Thrown from inside a handler, so it leaves the inner try and lands in the Failure handler
      // below.
      Fail(Str("cannot be parsed (", e.what(), ")"));
    }
    if (!ok) {
      while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
      Fail(Str("cannot be parsed (", err, ")"));
    }

    TemplateModel out;
    ReadImages(model, out);
    ReadMaterials(model, *root, out);
    ReadMeshes(model, out);
    ReadNodes(model, *root, out);
    return out;
  } catch (const Failure& f) {
    if (error) *error = f.what;
    return std::nullopt;
  } catch (const std::exception& e) {
    // Catches what the libraries and containers throw during the checks and the conversion, such
    // as a failed allocation, so it becomes an ordinary error result.
    if (error) *error = Str("cannot be read (", e.what(), ")");
    return std::nullopt;
  }
}

// Adds the label to the reason and logs it as one line; callers that want the bare reason use
// TryRead.
std::optional<TemplateModel> GltfReader::Read(const uint8_t* data, size_t size, std::string_view label) {
  std::string error;
  auto model = TryRead(data, size, &error);
  if (!model) LogError(Str("template ", label, ": ", error));
  return model;
}

}  // namespace eng
