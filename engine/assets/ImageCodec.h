#pragma once
// ImageCodec is the one checked picture decoder for content: PNG only, with the picture's width, height
// and pixel count read from its header and checked against the caps BEFORE anything is decoded, so a
// hostile header costs nothing. It also encodes pictures as PNG for the content builder and the tests.
// Stateless and thread-safe.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetLimits.h"
#include "engine/assets/Image.h"

namespace eng {

struct ImageCaps {
  int maxSide = AssetLimits::kMaxImageSide;
  int64_t maxPixels = AssetLimits::kMaxImagePixels;
};

struct ImageSize {
  int width = 0;
  int height = 0;
};

class ImageCodec {
 public:
  /// A PNG's width and height from its header, after the same checks DecodePng makes before decoding
  /// (signature, file size, the caps); nothing is decoded. Nothing, with the reason in `error`, otherwise.
  static std::optional<ImageSize> TryReadPngSize(const uint8_t* data, size_t size, const ImageCaps& caps,
                                                 std::string* error);
  /// Decodes a PNG to RGBA8. Nothing, with one error line "picture <label>: <what>", for anything that is
  /// not a PNG (a JPEG, TGA, BMP or GIF picture is named as such), is broken, or is larger than the caps.
  static std::optional<Image> DecodePng(const uint8_t* data, size_t size, std::string_view label,
                                        const ImageCaps& caps = {});
  static std::optional<Image> DecodePng(const std::vector<uint8_t>& bytes, std::string_view label,
                                        const ImageCaps& caps = {}) {
    return DecodePng(bytes.data(), bytes.size(), label, caps);
  }
  /// Same checks, reporting the reason instead of logging it.
  static std::optional<Image> TryDecodePng(const uint8_t* data, size_t size, const ImageCaps& caps,
                                           std::string* error);
  /// Encodes RGBA8 pixels as PNG; the same pixels always give the same bytes. Empty for an empty picture.
  static std::vector<uint8_t> EncodePng(const Image& image);
  /// The same for pixels held elsewhere (width × height × 4 bytes, top row first), such as a screenshot.
  static std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgba);
  /// The picture at 1 / 2^levels of its size a side, each side rounded up (at least 1 pixel). Every new
  /// pixel covers its share of the old picture (2^levels pixels a side when the side divides evenly, a
  /// little less at the last pixel otherwise) and is the mean of what it covers, its colour weighted by
  /// alpha: a transparent pixel beside an opaque one lends the edge no colour, so edges keep their colour
  /// and only their alpha softens. levels <= 0 gives the picture unchanged; a wrong-sized buffer, nothing.
  static Image Reduce(const Image& image, int levels);
};

}  // namespace eng
