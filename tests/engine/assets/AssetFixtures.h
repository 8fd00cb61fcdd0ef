/*
 * Assembles glTF binaries byte by byte. TriangleGlb takes the JSON from TriangleJson, lets the
 * caller edit it, pairs it with the bytes of TriangleBin and has MakeGlb frame the two. The JSON
 * and the bytes describe the same 80-byte buffer separately, so a change to one layout needs the
 * matching change in the other. Nothing is validated, which lets a test build a broken file on
 * purpose.
 */
#pragma once
// Small hand-made inputs for the asset tests: a GLB container around any JSON and binary chunk, and a
// one-triangle template whose JSON a test can alter before it is wrapped.
#include <cstdint>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace fixtures {

// Writes the lowest byte first on any host: 0x4E4F534A goes out as 4A 53 4F 4E, the letters JSON.
inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Both chunks are padded to four bytes before any length is taken, so the sizes written include
// the padding. JSON gets spaces, which keep it parseable, and the binary gets zeros.
inline std::vector<uint8_t> MakeGlb(std::string json, std::vector<uint8_t> bin) {
  while (json.size() % 4) json.push_back(' ');
  while (bin.size() % 4) bin.push_back(0);
  // 12 bytes of file header plus 8 for each chunk's own header; 5 bytes of JSON and no binary give
  // 12 + 8 + 8 = 28.
  const uint32_t total = uint32_t(12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size()));
  std::vector<uint8_t> out = {'g', 'l', 'T', 'F'};
  out.reserve(total);
  PutU32(out, 2);
  PutU32(out, total);
  PutU32(out, uint32_t(json.size()));
  PutU32(out, 0x4E4F534Au);
  out.insert(out.end(), json.begin(), json.end());
  // With no binary data the second chunk is left out altogether, not written with length zero.
  if (!bin.empty()) {
    PutU32(out, uint32_t(bin.size()));
    PutU32(out, 0x004E4942u);
    out.insert(out.end(), bin.begin(), bin.end());
  }
  return out;
}

// Copies each float in host byte order, so the result suits glTF on a little-endian machine.
inline void PutFloats(std::vector<uint8_t>& out, std::initializer_list<float> values) {
  for (float f : values) {
    uint8_t b[4];
    std::memcpy(b, &f, 4);
    out.insert(out.end(), b, b + 4);
  }
}

/// One triangle (positions at x = 1, 2, 3 so mirroring shows), normals, u16 indices 0 1 2, one material,
/// one node "Tri" with extras. Buffer layout: positions 0..35, normals 36..71, indices 72..77.
inline nlohmann::json TriangleJson() {
  using nlohmann::json;
  // json::array is spelled out around lists of objects because nlohmann reads a brace list of
  // string-and-value pairs as an object.
  return json{
      {"asset", {{"version", "2.0"}}},
      {"scene", 0},
      {"scenes", json::array({{{"nodes", {0}}}})},
      {"nodes", json::array({{{"name", "Tri"},
                              {"mesh", 0},
                              {"translation", {1.0, 2.0, 3.0}},
                              {"extras",
                               {{"layer", "Node"},
                                {"colliders", json::array({{{"type", "sphere"}, {"radius", 0.5}}})}}}}})},
      {"meshes", json::array({{{"name", "TriMesh"},
                               {"primitives", json::array({{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}}},
                                                            {"indices", 2},
                                                            {"material", 0}}})}}})},
      {"materials",
       json::array(
           {{{"name", "Moss"},
             {"extras", {{"shader", "Standard"}, {"colors", {{"_Color", {1.0, 0.5, 0.25, 1.0}}}}}}}})},
      {"buffers", json::array({{{"byteLength", 80}}})},
      {"bufferViews", json::array({{{"buffer", 0}, {"byteOffset", 0}, {"byteLength", 72}},
                                   {{"buffer", 0}, {"byteOffset", 72}, {"byteLength", 6}}})},
      {"accessors",
       json::array(
           {{{"bufferView", 0}, {"byteOffset", 0}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}},
            {{"bufferView", 0}, {"byteOffset", 36}, {"componentType", 5126}, {"count", 3}, {"type", "VEC3"}},
            {{"bufferView", 1}, {"componentType", 5123}, {"count", 3}, {"type", "SCALAR"}}})},
  };
}

// A lastIndex of 3 or more points past the three vertices.
inline std::vector<uint8_t> TriangleBin(uint16_t lastIndex = 2) {
  std::vector<uint8_t> bin;
  PutFloats(bin, {1, 0, 0, 2, 1, 0, 3, 0, 1});
  PutFloats(bin, {1, 0, 0, 0, 1, 0, 0, 0, 1});
  for (uint16_t i : {uint16_t(0), uint16_t(1), lastIndex}) {
    bin.push_back(uint8_t(i));
    bin.push_back(uint8_t(i >> 8));
  }
  // 36 + 36 + 6 = 78 bytes, filled up to the declared byteLength of 80. Tests that append a
  // picture rely on it starting at 80.
  bin.resize(80, 0);
  return bin;
}

inline std::vector<uint8_t> TriangleGlb(const std::function<void(nlohmann::json&)>& change = {},
                                        uint16_t lastIndex = 2) {
  nlohmann::json j = TriangleJson();
  // The default is an empty std::function, and calling one throws.
  if (change) change(j);
  return MakeGlb(j.dump(), TriangleBin(lastIndex));
}

}  // namespace fixtures
