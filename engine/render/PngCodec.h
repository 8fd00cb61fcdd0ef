#pragma once
// PngCodec reads and writes PNG files of RGBA8 pixels for the screenshot writer and the render tests. It
// is a thin file front over ImageCodec, the one checked picture decoder: only PNG is read, and a picture's
// size and pixel count are checked from its header before anything is decoded.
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
  /// Decodes a PNG to RGBA8. False, with `error` set, for anything that is not a PNG, broken data, or a
  /// picture with a side above maxSide or more pixels than the asset limit.
  static bool Decode(const void* data, size_t size, DecodedImage& out, int maxSide, std::string* error);
  /// Reads and decodes a file.
  static bool DecodeFile(const std::string& path, DecodedImage& out, int maxSide, std::string* error);
  /// Encodes RGBA8 pixels (top row first) as a PNG file image.
  static std::vector<uint8_t> Encode(int width, int height, const uint8_t* rgba);
  /// Writes a PNG file; false (logged) when the file cannot be written.
  static bool WriteFile(const std::string& path, int width, int height, const uint8_t* rgba);
};

}  // namespace eng
