#include "engine/render/PngCodec.h"

#include <algorithm>
#include <optional>

#include "engine/assets/ImageCodec.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

// Both stb parts are compiled static into this one file so no other module's copy can clash with them.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace eng {

bool PngCodec::Decode(const void* data, size_t size, DecodedImage& out, int maxSide, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  if (!data || size == 0) return fail("empty picture");
  if (size > static_cast<size_t>(INT32_MAX)) return fail("picture file too large");
  const auto* bytes = static_cast<const stbi_uc*>(data);
  // PNG goes through the one checked decoder (sizes and a decoding memory budget from the header).
  static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size >= 8 && std::equal(kPngSignature, kPngSignature + 8, bytes)) {
    ImageCaps caps;
    caps.maxSide = maxSide;
    std::string why;
    std::optional<Image> img = ImageCodec::TryDecodePng(bytes, size, caps, &why);
    if (!img) return fail(why);
    out.width = img->width;
    out.height = img->height;
    out.rgba = std::move(img->rgba);
    return true;
  }
  int w = 0, h = 0, comp = 0;
  if (!stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &comp))
    return fail(Str("unreadable picture: ", stbi_failure_reason()));
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide)
    return fail(Str("picture size ", w, "x", h, " is outside 1..", maxSide));
  stbi_uc* px = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &comp, 4);
  if (!px) return fail(Str("unreadable picture: ", stbi_failure_reason()));
  out.width = w;
  out.height = h;
  out.rgba.assign(px, px + static_cast<size_t>(w) * h * 4);
  stbi_image_free(px);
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
  std::vector<uint8_t> out;
  if (width <= 0 || height <= 0 || !rgba) return out;
  auto sink = [](void* ctx, void* data, int size) {
    auto* v = static_cast<std::vector<uint8_t>*>(ctx);
    const auto* b = static_cast<const uint8_t*>(data);
    v->insert(v->end(), b, b + size);
  };
  stbi_write_png_to_func(sink, &out, width, height, 4, rgba, width * 4);
  return out;
}

bool PngCodec::WriteFile(const std::string& path, int width, int height, const uint8_t* rgba) {
  std::vector<uint8_t> png = Encode(width, height, rgba);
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
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) LogError(Str("PNG: writing ", path, " failed"));
  return ok;
}

}  // namespace eng
