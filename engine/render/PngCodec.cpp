/*
 * Moves PNG pictures between files and memory, leaving the format itself to ImageCodec. Reading
 * loads the whole file and hands it to Decode; writing encodes fully in memory before it opens the
 * file. Failed reads report through the caller's optional error string, failed writes through the
 * log.
 */
#include "engine/render/PngCodec.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/assets/ImageCodec.h"
#include "engine/core/Log.h"

namespace eng {

bool PngCodec::Decode(const void* data, size_t size, DecodedImage& out, int maxSide, std::string* error) {
  ImageCaps caps;
  caps.maxSide = maxSide;
  std::optional<Image> img = ImageCodec::TryDecodePng(static_cast<const uint8_t*>(data), size, caps, error);
  // On failure `out` is untouched, so a picture it already held survives.
  if (!img) return false;
  out.width = img->width;
  out.height = img->height;
  out.rgba = std::move(img->rgba);
  return true;
}

bool PngCodec::DecodeFile(const std::string& path, DecodedImage& out, int maxSide, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path;
    return false;
  }
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return Decode(bytes.data(), bytes.size(), out, maxSide, error);
}

std::vector<uint8_t> PngCodec::Encode(int width, int height, const uint8_t* rgba) {
  return ImageCodec::EncodePng(width, height, rgba);
}

bool PngCodec::WriteFile(const std::string& path, int width, int height, const uint8_t* rgba) {
  std::vector<uint8_t> png = Encode(width, height, rgba);
  // Checked before fopen, because "wb" would empty an existing file.
  if (png.empty()) {
    LogError(Str("PNG: nothing to write to ", path));
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    LogError(Str("PNG: cannot write ", path));
    return false;
  }
  bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
  // fclose flushes buffered bytes, so a full disk may show only here. It stands left of && so the
  // file is closed even after a short write.
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) LogError(Str("PNG: writing ", path, " failed"));
  return ok;
}

}  // namespace eng
