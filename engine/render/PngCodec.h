#pragma once
// PngCodec reads pictures (PNG, JPEG, TGA, BMP) into RGBA8 pixels and writes RGBA8 pixels as PNG. Used by
// Texture::Decode, the screenshot writer and the render tests. Plain functions over byte buffers so no
// picture library leaks into the headers.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct DecodedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first
};

class PngCodec {
 public:
  /// Decodes to RGBA8. False, with `error` set, for broken data or a side above maxSide (the header is
  /// read first, so nothing large is allocated for a lying file).
  static bool Decode(const void* data, size_t size, DecodedImage& out, int maxSide, std::string* error);
  /// Reads and decodes a file.
  static bool DecodeFile(const std::string& path, DecodedImage& out, int maxSide, std::string* error);
  /// Encodes RGBA8 pixels (top row first) as a PNG file image.
  static std::vector<uint8_t> Encode(int width, int height, const uint8_t* rgba);
  /// Writes a PNG file; false (logged) when the file cannot be written.
  static bool WriteFile(const std::string& path, int width, int height, const uint8_t* rgba);
};

}  // namespace eng
