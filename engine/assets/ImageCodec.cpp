#include "engine/assets/ImageCodec.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "engine/core/Log.h"

// stb's inflater grows its output buffer without bound, so a small picture with a compressed "bomb"
// in its data could make it ask for gigabytes. Its allocations go through these, which refuse anything
// above the budget the current decode was given (from the size its header declares).
namespace {
thread_local size_t t_allocationBudget = static_cast<size_t>(-1);
void* BudgetMalloc(size_t n) {
  return n > t_allocationBudget ? nullptr : std::malloc(n);
}
void* BudgetRealloc(void* p, size_t n) {
  return n > t_allocationBudget ? nullptr : std::realloc(p, n);
}
}  // namespace
#define STBI_MALLOC(size) BudgetMalloc(size)
#define STBI_REALLOC(pointer, size) BudgetRealloc(pointer, size)
#define STBI_FREE(pointer) std::free(pointer)

// stb is compiled static into this file (PNG only), so no other module's copy can clash with it. The
// dimension cap inside stb is a second fence behind our own check of the header.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 8192
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace eng {
namespace {
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
static_assert(STBI_MAX_DIMENSIONS == AssetLimits::kMaxImageSide, "stb's fence matches the cap");

// Names the picture formats someone might hand over instead of a PNG, so the refusal says what it got.
// Only their signatures are looked at; none of them is ever decoded.
const char* OtherPictureFormat(const uint8_t* data, size_t size) {
  auto starts = [&](std::initializer_list<uint8_t> sig) {
    return size >= sig.size() && std::equal(sig.begin(), sig.end(), data);
  };
  if (starts({0xFF, 0xD8, 0xFF})) return "JPEG";
  if (starts({'G', 'I', 'F', '8'})) return "GIF";
  if (starts({'B', 'M'})) return "BMP";
  static constexpr char kTgaFooter[] = "TRUEVISION-XFILE.";  // the last 18 bytes of a TGA 2 file
  const size_t footer = sizeof kTgaFooter;
  if (size >= footer && std::memcmp(data + size - footer, kTgaFooter, footer) == 0) return "TGA";
  return nullptr;
}
}  // namespace

std::optional<ImageSize> ImageCodec::TryReadPngSize(const uint8_t* data, size_t size, const ImageCaps& caps,
                                                    std::string* error) {
  auto fail = [&](std::string why) -> std::optional<ImageSize> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (!data || size < sizeof kPngSignature || std::memcmp(data, kPngSignature, sizeof kPngSignature) != 0) {
    if (const char* other = data ? OtherPictureFormat(data, size) : nullptr)
      return fail(Str("is not a PNG file but a ", other, " picture; only PNG pictures are read"));
    return fail("is not a PNG file");
  }
  if (size > AssetLimits::kMaxTextureBytes)
    return fail(Str("is ", size, " bytes, more than the ", AssetLimits::kMaxTextureBytes, " allowed"));
  // The size comes from the IHDR chunk, which a PNG must start with; it is checked before stb sees
  // anything, so the cap, not stb's own limits, decides what is too large.
  if (size < 33 || std::memcmp(data + 12, "IHDR", 4) != 0) return fail("has an unreadable header (no IHDR)");
  auto be32 = [](const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
  };
  const int64_t headerW = be32(data + 16), headerH = be32(data + 20);
  if (headerW == 0 || headerH == 0)
    return fail(Str("is ", headerW, " x ", headerH, " pixels; a picture needs at least one pixel per side"));
  if (headerW > caps.maxSide || headerH > caps.maxSide || headerW * headerH > caps.maxPixels)
    return fail(Str("is ", headerW, " x ", headerH, " pixels, larger than the ", caps.maxSide,
                    " per side and ", caps.maxPixels, " pixels allowed"));
  int w = 0, h = 0, comp = 0;
  if (!stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &comp) || w != headerW || h != headerH)
    return fail(Str("has an unreadable header (", stbi_failure_reason(), ")"));
  return ImageSize{w, h};
}

std::optional<Image> ImageCodec::TryDecodePng(const uint8_t* data, size_t size, const ImageCaps& caps,
                                              std::string* error) {
  auto fail = [&](std::string why) -> std::optional<Image> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const std::optional<ImageSize> header = TryReadPngSize(data, size, caps, error);
  if (!header) return std::nullopt;
  const int w = header->width, h = header->height;
  int comp = 0;
  const int64_t pixels = static_cast<int64_t>(w) * h;
  int dw = 0, dh = 0;
  // Enough for 16-bit RGBA with row filters, and the buffer doubling stb does on the way there.
  t_allocationBudget = static_cast<size_t>(pixels) * 16 + (1u << 20);
  stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &dw, &dh, &comp, 4);
  t_allocationBudget = static_cast<size_t>(-1);
  if (!px) return fail(Str("cannot be decoded (", stbi_failure_reason(), ")"));
  if (dw != w || dh != h) {
    stbi_image_free(px);
    return fail("decodes to another size than its header says");
  }
  Image image;
  image.width = w;
  image.height = h;
  image.rgba.assign(px, px + static_cast<size_t>(pixels) * 4);
  stbi_image_free(px);
  return image;
}

std::optional<Image> ImageCodec::DecodePng(const uint8_t* data, size_t size, std::string_view label,
                                           const ImageCaps& caps) {
  std::string error;
  auto image = TryDecodePng(data, size, caps, &error);
  if (!image) LogError(Str("picture ", label, ": ", error));
  return image;
}

std::vector<uint8_t> ImageCodec::EncodePng(const Image& image) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
    return {};
  return EncodePng(image.width, image.height, image.rgba.data());
}

std::vector<uint8_t> ImageCodec::EncodePng(int width, int height, const uint8_t* rgba) {
  std::vector<uint8_t> out;
  if (width <= 0 || height <= 0 || !rgba) return out;
  auto sink = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    const auto* b = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), b, b + size);
  };
  stbi_write_png_to_func(sink, &out, width, height, 4, rgba, width * 4);
  return out;
}

namespace {
// Which source pixels each new pixel covers along one side, and how much of each: new pixel i covers
// [i * step, (i + 1) * step) of the old side.
struct Cover {
  int first = 0;
  std::vector<double> weights;
};
std::vector<Cover> Covers(int from, int to) {
  std::vector<Cover> covers(static_cast<size_t>(to));
  const double step = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    const double lo = i * step, hi = std::min<double>(from, (i + 1) * step);
    Cover& c = covers[static_cast<size_t>(i)];
    c.first = static_cast<int>(lo);
    for (int j = c.first; j < from && j < hi; ++j) {
      const double w = std::min<double>(hi, j + 1) - std::max<double>(lo, j);
      if (w > 0) c.weights.push_back(w);
    }
  }
  return covers;
}
uint8_t RoundByte(double v) {
  return static_cast<uint8_t>(std::clamp(v + 0.5, 0.0, 255.0));
}
}  // namespace

Image ImageCodec::Reduce(const Image& image, int levels) {
  const int w = image.width, h = image.height;
  if (w <= 0 || h <= 0 || image.rgba.size() != static_cast<size_t>(w) * h * 4) return {};
  if (levels <= 0) return image;
  levels = std::min(levels, 30);
  const int rw =
      std::max(1, static_cast<int>((static_cast<int64_t>(w) + (int64_t{1} << levels) - 1) >> levels));
  const int rh =
      std::max(1, static_cast<int>((static_cast<int64_t>(h) + (int64_t{1} << levels) - 1) >> levels));
  Image out;
  out.width = rw;
  out.height = rh;
  out.rgba.resize(static_cast<size_t>(rw) * rh * 4);
  uint8_t* dst = out.rgba.data();
  const int k = 1 << levels;
  if (levels <= 8 && w % k == 0 && h % k == 0) {
    // Sides that divide evenly: whole blocks of k x k pixels, in integers (the same rounding as below).
    const uint64_t area = static_cast<uint64_t>(k) * k;
    for (int by = 0; by < rh; ++by) {
      for (int bx = 0; bx < rw; ++bx) {
        uint64_t alpha = 0, plain[3] = {0, 0, 0}, weighted[3] = {0, 0, 0};
        for (int y = by * k; y < (by + 1) * k; ++y) {
          const uint8_t* p =
              image.rgba.data() + (static_cast<size_t>(y) * w + static_cast<size_t>(bx) * k) * 4;
          for (int x = 0; x < k; ++x, p += 4) {
            alpha += p[3];
            for (int c = 0; c < 3; ++c) {
              plain[c] += p[c];
              weighted[c] += static_cast<uint64_t>(p[c]) * p[3];
            }
          }
        }
        for (int c = 0; c < 3; ++c)
          dst[c] = static_cast<uint8_t>(alpha > 0 ? (2 * weighted[c] + alpha) / (2 * alpha)
                                                  : (2 * plain[c] + area) / (2 * area));
        dst[3] = static_cast<uint8_t>((2 * alpha + area) / (2 * area));
        dst += 4;
      }
    }
    return out;
  }
  const std::vector<Cover> xs = Covers(w, rw), ys = Covers(h, rh);
  for (const Cover& cy : ys) {
    for (const Cover& cx : xs) {
      double area = 0, alpha = 0, plain[3] = {0, 0, 0}, weighted[3] = {0, 0, 0};
      for (size_t dy = 0; dy < cy.weights.size(); ++dy) {
        const uint8_t* row = image.rgba.data() + static_cast<size_t>(cy.first + static_cast<int>(dy)) * w * 4;
        for (size_t dx = 0; dx < cx.weights.size(); ++dx) {
          const uint8_t* p = row + static_cast<size_t>(cx.first + static_cast<int>(dx)) * 4;
          const double share = cy.weights[dy] * cx.weights[dx];
          area += share;
          alpha += share * p[3];
          for (int c = 0; c < 3; ++c) {
            plain[c] += share * p[c];
            weighted[c] += share * p[c] * p[3];
          }
        }
      }
      // Where everything under the pixel is transparent its colour is the plain mean: nothing shows it,
      // but a filter that reaches it later blends in that picture's own colour rather than black.
      for (int c = 0; c < 3; ++c) dst[c] = RoundByte(alpha > 0 ? weighted[c] / alpha : plain[c] / area);
      dst[3] = RoundByte(alpha / area);
      dst += 4;
    }
  }
  return out;
}

}  // namespace eng
