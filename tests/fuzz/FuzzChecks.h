#pragma once
// Promises the readers of content make about what they accept, shared by the fuzz targets: every index in
// range, every size as declared. A broken promise traps, so the fuzzer reports it as a crash.
#include <cstdint>
#include <optional>

#include "engine/assets/Image.h"
#include "engine/assets/ImageCodec.h"
#include "engine/assets/TemplateModel.h"

namespace fuzzcheck {

inline void Require(bool promise) {
  if (!promise) __builtin_trap();
}

// Small caps keep each run fast; the checks are the same as with the game's caps.
inline const eng::ImageCaps kCaps{512, 512 * 512};

inline void CheckModel(const eng::TemplateModel& m) {
  for (size_t i = 0; i < m.nodes.size(); ++i) {
    const auto& n = m.nodes[i];
    Require(n.mesh >= -1 && n.mesh < int(m.meshes.size()));
    Require(n.parent >= -1 && n.parent < int(m.nodes.size()));
    for (int c : n.children)
      Require(c >= 0 && size_t(c) < m.nodes.size() && m.nodes[size_t(c)].parent == int(i));
  }
  for (int r : m.roots) Require(r >= 0 && size_t(r) < m.nodes.size() && m.nodes[size_t(r)].parent == -1);
  for (const auto& mesh : m.meshes)
    for (const auto& p : mesh.primitives) {
      Require(p.indices.size() % 3 == 0);
      for (uint32_t i : p.indices) Require(i < p.positions.size());
      Require(p.normals.empty() || p.normals.size() == p.positions.size());
      Require(p.uvs.empty() || p.uvs.size() == p.positions.size());
      Require(p.material >= -1 && p.material < int(m.materials.size()));
    }
  for (const auto& mat : m.materials)
    Require(mat.baseColorImage >= -1 && mat.baseColorImage < int(m.images.size()));
  for (const auto& im : m.images) Require(im.rgba.size() == size_t(im.width) * size_t(im.height) * 4);
}

inline void CheckImage(const std::optional<eng::Image>& im, const eng::ImageCaps& caps) {
  if (!im) return;
  Require(im->width > 0 && im->height > 0 && im->width <= caps.maxSide && im->height <= caps.maxSide);
  Require(int64_t(im->width) * im->height <= caps.maxPixels);
  Require(im->rgba.size() == size_t(im->width) * size_t(im->height) * 4);
}

}  // namespace fuzzcheck
