/*
 * Folds the inputs of a frame into one running 64-bit hash, so that frames can be compared by a
 * single number. The size goes in first, then passes and UI lists in the order they are added, all
 * through Mix, whose result depends on that order. Textures, meshes and materials enter as an
 * identity and a change counter, not by content, so a change that does not raise the counter goes
 * unnoticed.
 */
#include "engine/render/detail/FrameSignature.h"

#include <cstring>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace eng::detail {

FrameSignature::FrameSignature(int width, int height) {
  // The casts through uint32_t stop a negative height from sign-extending over the width's half.
  Mix(static_cast<uint64_t>(static_cast<uint32_t>(width)) << 32 | static_cast<uint32_t>(height));
}

void FrameSignature::Mix(uint64_t v) {
  // A multiply-rotate step (as in the xxHash family): every input bit reaches every output bit.
  m_hash ^= v * 0xc2b2ae3d27d4eb4full;
  // Multiplication carries changes only towards higher bits; the rotation by 31 brings high bits
  // down so that later steps spread them too. Both multipliers are odd, so neither multiplication
  // loses information.
  m_hash = ((m_hash << 31) | (m_hash >> 33)) * 0x9e3779b185ebca87ull;
}

void FrameSignature::MixBytes(const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t w = 0;
    // memcpy reads the word without requiring `data` to be aligned to 8 bytes.
    std::memcpy(&w, p + i, 8);
    Mix(w);
  }
  // Starting from the size tells a short tail from one with extra zero bytes. For 11 bytes, one
  // word is mixed above and the last three are shifted in below the 11.
  uint64_t tail = size;
  for (; i < size; ++i) tail = (tail << 8) | p[i];
  Mix(tail);
}

void FrameSignature::MixTexture(const Texture* texture) {
  if (!texture) {
    // Null still mixes a value, so a missing texture leaves its mark in the sequence.
    Mix(0);
    return;
  }
  Mix(texture->contentId().value());
  Mix(texture->version());
}

void FrameSignature::MixMesh(const Mesh* mesh) {
  if (!mesh) {
    Mix(0);
    return;
  }
  Mix(mesh->contentId().value());
  Mix(mesh->version());
}

void FrameSignature::MixMaterial(const Material* material) {
  if (!material) {
    Mix(0);
    return;
  }
  Mix(material->contentId().value());
  Mix(material->version());
  // A texture's pixels change without the material hearing of it (a glyph atlas grows, a camera draws
  // into its render texture).
  for (const auto& [name, texture] : material->textures()) MixTexture(texture.get());
}

void FrameSignature::MixView(const RenderView& view) {
  MixValue(view.view);
  MixValue(view.projection);
  Mix(static_cast<uint64_t>(view.orthographic));
}

// The item's queue, sortingOrder and distance are not mixed; they count only through the order in
// which the caller lists the items.
void FrameSignature::MixItem(const DrawItem& item) {
  MixMesh(item.mesh);
  Mix(static_cast<uint64_t>(item.firstIndex) << 32 | item.indexCount);
  MixMaterial(item.material);
  MixTexture(item.texture);
  MixValue(item.model);
  Mix(static_cast<uint64_t>(item.twoSided));
}

void FrameSignature::AddPass(const CameraPass& pass, const std::vector<const DrawItem*>& items) {
  AddPassHeader(pass);
  // The count marks where this pass's items end and whatever is added next begins.
  Mix(items.size());
  for (const DrawItem* item : items) MixItem(*item);
}

void FrameSignature::AddPassHeader(const CameraPass& pass) {
  MixTexture(pass.target);
  Mix(static_cast<uint64_t>(static_cast<uint32_t>(pass.viewportX)) << 32 |
      static_cast<uint32_t>(pass.viewportY));
  Mix(static_cast<uint64_t>(static_cast<uint32_t>(pass.viewportWidth)) << 32 |
      static_cast<uint32_t>(pass.viewportHeight));
  // Colour only gives 2, depth only 1, both 3.
  Mix(static_cast<uint64_t>(pass.clearColor) << 1 | static_cast<uint64_t>(pass.clearDepth));
  MixValue(pass.background);
  MixView(pass.view);
  MixValue(pass.lighting);
}

void FrameSignature::AddUi(const std::vector<const UiDrawList*>& lists) {
  Mix(lists.size());
  for (const UiDrawList* list : lists) {
    Mix(static_cast<uint64_t>(static_cast<uint32_t>(list->sortingOrder)));
    MixValue(list->referenceWidth);
    MixValue(list->referenceHeight);
    Mix(list->vertices.size());
    // Raw bytes are hashed, so UiVertex must stay free of padding, whose contents could differ
    // between equal vertices.
    if (!list->vertices.empty()) MixBytes(list->vertices.data(), list->vertices.size() * sizeof(UiVertex));
    Mix(list->indices.size());
    if (!list->indices.empty()) MixBytes(list->indices.data(), list->indices.size() * sizeof(uint32_t));
    for (const UiDrawCommand& c : list->commands) {
      MixTexture(c.texture);
      MixMaterial(c.material);
      Mix(static_cast<uint64_t>(c.firstIndex) << 32 | c.indexCount);
      // Each field gets its own bits, with meshBatch from bit 40 up. Only its low 24 bits fit, so
      // -1 becomes 0xFFFFFF there.
      Mix(static_cast<uint64_t>(c.clip) | static_cast<uint64_t>(c.mask) << 8 |
          static_cast<uint64_t>(c.stencilRef) << 16 | static_cast<uint64_t>(c.writeColor) << 24 |
          static_cast<uint64_t>(c.blend) << 32 |
          static_cast<uint64_t>(static_cast<uint32_t>(c.meshBatch)) << 40);
      if (c.clip) {
        MixValue(c.clipX);
        MixValue(c.clipY);
        MixValue(c.clipWidth);
        MixValue(c.clipHeight);
      }
    }
    // A command carries only the batch's index, so a moved model or changed view shows up through
    // the contents mixed here.
    for (const UiMeshBatch& batch : list->meshBatches) {
      MixView(batch.view);
      Mix(static_cast<uint64_t>(batch.clip));
      if (batch.clip) {
        MixValue(batch.clipX);
        MixValue(batch.clipY);
        MixValue(batch.clipWidth);
        MixValue(batch.clipHeight);
      }
      Mix(batch.items.size());
      for (const DrawItem& item : batch.items) MixItem(item);
    }
  }
}

}  // namespace eng::detail
