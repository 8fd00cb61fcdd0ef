#pragma once
// AssetLimits holds the caps every reader of outside data applies before it allocates: a package file, each
// payload kind, picture size, JSON size and nesting, glTF element counts. One set of numbers for the
// loader, the content builder (which refuses to make anything the game would refuse) and the fuzz target.
#include <cstddef>
#include <cstdint>

namespace eng {

struct AssetLimits {
  static constexpr size_t kMiB = 1024 * 1024;

  /// A whole package file as read from storage.
  static constexpr size_t kMaxPackageBytes = 64 * kMiB;
  /// package.json, which holds three keys.
  static constexpr size_t kMaxManifestBytes = 4096;
  /// One payload, after decompression, by kind.
  static constexpr size_t kMaxTemplateBytes = 32 * kMiB;
  static constexpr size_t kMaxTextureBytes = 16 * kMiB;
  static constexpr size_t kMaxSoundBytes = 48 * kMiB;
  static constexpr size_t kMaxTextBytes = 4 * kMiB;
  static constexpr size_t kMaxJsonBytes = 4 * kMiB;
  static constexpr size_t kMaxFontBytes = 32 * kMiB;

  /// Pictures: each side and the pixel count, checked from the header before decoding.
  static constexpr int kMaxImageSide = 8192;
  static constexpr int64_t kMaxImagePixels = 4096LL * 4096LL;

  /// JSON nesting (objects and arrays) in any JSON we read: data, UI trees, glTF, package.json.
  static constexpr int kMaxJsonDepth = 64;

  /// glTF templates.
  static constexpr size_t kMaxGltfJsonBytes = 8 * kMiB;
  static constexpr size_t kMaxGltfNodes = 20000;
  static constexpr size_t kMaxGltfAccessors = 20000;
  static constexpr size_t kMaxGltfVertices = 2'000'000;  // summed over all primitives
  static constexpr size_t kMaxGltfIndices = 6'000'000;   // summed over all primitives
  static constexpr size_t kMaxGltfImages = 64;
};

}  // namespace eng
