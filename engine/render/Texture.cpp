/*
 * Keeps a picture's pixels in memory along with the marks that say what has changed for the GPU: a
 * version and a range of dirty rows. Pixels come from the caller or from a kept PNG, which
 * DecodeLater stores and DecodePixels unpacks later, at a reduced size if one is set. While the
 * PNG is held, pixels may be thrown away and made again; a write drops the PNG, since it no longer
 * matches. Width and height stay those of the full picture whatever size is stored.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/assets/ImageCodec.h"
#include "engine/core/Log.h"
#include "engine/render/detail/GpuGarbage.h"

namespace eng {
namespace {
uint8_t ToByte(float v) {
  // Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5, stored as 128.
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

Texture::Texture(int width, int height, Color fill)
    : m_width(std::max(1, width)), m_height(std::max(1, height)) {
  m_pixels.resize(static_cast<size_t>(m_width) * m_height * 4);
  const uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
  for (size_t i = 0; i < m_pixels.size(); i += 4) std::memcpy(&m_pixels[i], px, 4);
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : m_width(std::max(1, width)), m_height(std::max(1, height)), m_pixels(std::move(rgba)) {
  // Makes the buffer fit the size: a short one is padded with zeros, transparent black, and a long
  // one is cut.
  m_pixels.resize(static_cast<size_t>(m_width) * m_height * 4, 0);
}

Texture::Texture(GpuOnly, int width, int height)
    : m_width(std::max(1, width)), m_height(std::max(1, height)) {}

std::shared_ptr<Texture> Texture::Coverage(int width, int height) {
  std::shared_ptr<Texture> t(new Texture(GpuOnly{}, width, height));
  t->m_format = PixelFormat::Coverage8;
  t->m_pixels.assign(static_cast<size_t>(t->m_width) * t->m_height, 0);
  return t;
}

Texture::~Texture() {
  // Only queued, together with its context: a GL delete acts on the current context, which need
  // not be this one when the last owner lets go.
  detail::QueueGpuDelete(detail::GpuKind::Texture, m_gpu.name, m_gpu.context);
}

std::shared_ptr<Texture> Texture::Decode(const void* data, size_t size, std::string* error) {
  ImageCaps caps;
  caps.maxSide = kMaxSize;
  std::string why;
  std::optional<Image> img = ImageCodec::TryDecodePng(static_cast<const uint8_t*>(data), size, caps, &why);
  if (!img) {
    if (error)
      *error = why;
    else
      LogError(Str("picture: ", why));
    return nullptr;
  }
  return std::make_shared<Texture>(img->width, img->height, std::move(img->rgba));
}

// Checks the header only, so a picture with a good header but damaged data is accepted here and
// turns transparent in DecodePixels.
std::shared_ptr<Texture> Texture::DecodeLater(SharedBytes png, std::string* error) {
  ImageCaps caps;
  caps.maxSide = kMaxSize;
  std::string why;
  std::optional<ImageSize> size = ImageCodec::TryReadPngSize(png.data(), png.size(), caps, &why);
  if (!size) {
    if (error)
      *error = why;
    else
      LogError(Str("picture: ", why));
    return nullptr;
  }
  png.ReleasePages();  // the header read in place: the file is read again when it decodes
  std::shared_ptr<Texture> t(new Texture(GpuOnly{}, size->width, size->height));
  t->m_encoded = std::move(png);
  return t;
}

void Texture::DecodePixels() const {
  ImageCaps caps;
  caps.maxSide = kMaxSize;
  std::string why;
  // A file read in place may have been cut or rewritten since it was opened: then it is not read at all.
  std::optional<Image> img;
  if (m_encoded.Readable(&why))
    img = ImageCodec::TryDecodePng(m_encoded.data(), m_encoded.size(), caps, &why);
  // The header's size has already been given to callers and fixes the pixel indexing, so a
  // different one counts as a failed decode.
  if (img && (img->width != m_width || img->height != m_height)) {
    why = "decodes to another size than its header says";
    img.reset();
  }
  if (!img) {
    // Neutral from here on: a transparent picture of the size the header gave, never decoded again.
    LogError(Str("picture ", m_name, ": ", why));
    m_encoded = {};
    m_reduction = 0;
    m_pixels.assign(static_cast<size_t>(m_width) * m_height * 4, 0);
    return;
  }
  m_pixels = m_reduction > 0 ? ImageCodec::Reduce(*img, m_reduction).rgba : std::move(img->rgba);
}

void Texture::SetStoredReduction(int levels) {
  levels = std::clamp(levels, 0, kMaxReduction);
  // Only a picture with its PNG still held can change level, as the dropped pixels have to be
  // decoded again.
  if (levels == m_reduction || m_encoded.empty()) return;
  m_reduction = levels;
  std::vector<uint8_t>().swap(m_pixels);
  MarkChanged();
}

const std::shared_ptr<Texture>& Texture::White() {
  // Every caller shares this one object, so a write to it would show wherever white is used.
  static const std::shared_ptr<Texture> white = [] {
    auto t = std::make_shared<Texture>(1, 1, Color{1, 1, 1, 1});
    t->SetName("white");
    return t;
  }();
  return white;
}

void Texture::SetFilterMode(FilterMode mode) {
  if (m_filter == mode) return;
  m_filter = mode;
  // Filtering is sampler state, so the pixels are not marked as changed and the version stays.
  m_gpu.samplerDirty = true;
}

void Texture::SetWrapMode(WrapMode mode) {
  if (m_wrap == mode) return;
  m_wrap = mode;
  m_gpu.samplerDirty = true;
}

Color Texture::GetPixel(int x, int y) const {
  EnsurePixels();
  if (m_pixels.empty() || x < 0 || y < 0 || x >= m_width || y >= m_height) return Color{0, 0, 0, 0};
  const int bpp = bytesPerPixel();
  // Coordinates are in the full picture and each level halves them: at reduction 2, pixel (13, 6)
  // reads stored pixel (3, 1).
  const size_t at = static_cast<size_t>(y >> m_reduction) * storedWidth() + (x >> m_reduction);
  const uint8_t* p = &m_pixels[at * bpp];
  if (bpp == 1) return Color{1, 1, 1, p[0] / 255.0f};
  return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture::SetPixel(int x, int y, Color c) {
  SetStoredReduction(0);  // a write changes the picture at its own size
  EnsurePixels();
  // Runs after the reduction reset and the decode, which both need the PNG. Keeping it would let
  // ReleasePixelsAfterUpload drop the edit and the old picture come back.
  m_encoded = {};
  if (m_pixels.empty() || x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  const int bpp = bytesPerPixel();
  uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * bpp];
  if (bpp == 1) {
    p[0] = ToByte(c.a);
  } else {
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
  }
  MarkChanged(PixelRect{x, y, 1, 1});
}

void Texture::SetPixels(const PixelRect& rect, const uint8_t* rgba) {
  if (!rgba || rect.empty()) return;
  SetStoredReduction(0);  // a write changes the picture at its own size
  EnsurePixels();
  if (m_pixels.empty()) return;
  const int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
  const int x1 = std::min(m_width, rect.x + rect.width), y1 = std::min(m_height, rect.y + rect.height);
  if (x0 >= x1 || y0 >= y1) return;
  m_encoded = {};
  const size_t bpp = static_cast<size_t>(bytesPerPixel());
  for (int y = y0; y < y1; ++y) {
    // The source keeps its own row length of rect.width and uses the texture's bytes per pixel.
    // With rect.x = -2 and width 5 on an 8-pixel row, columns 0 to 2 are written from source
    // columns 2 to 4.
    const uint8_t* src = rgba + (static_cast<size_t>(y - rect.y) * rect.width + (x0 - rect.x)) * bpp;
    std::memcpy(&m_pixels[(static_cast<size_t>(y) * m_width + x0) * bpp], src,
                static_cast<size_t>(x1 - x0) * bpp);
  }
  MarkChanged(PixelRect{x0, y0, x1 - x0, y1 - y0});
}

void Texture::ReleasePixelsAfterUpload() {
  if ((!m_releaseAfterUpload && m_encoded.empty()) || m_pixels.empty()) return;
  std::vector<uint8_t>().swap(m_pixels);
  // Pixels that come back from the file on demand are not lost; the file's pages the decoder read go
  // back to the system when the file is read in place.
  m_pixelsReleased = m_encoded.empty();
  m_encoded.ReleasePages();
}

void Texture::Reset(int width, int height, std::vector<uint8_t> rgba) {
  m_pixelsReleased = false;
  m_encoded = {};
  m_reduction = 0;
  m_width = std::max(1, width);
  m_height = std::max(1, height);
  m_pixels = std::move(rgba);
  m_pixels.resize(static_cast<size_t>(m_width) * m_height * bytesPerPixel(), 0);
  MarkChanged();
}

void Texture::MarkChanged() {
  ++m_version;
  m_gpu.dirtyTop = 0;
  m_gpu.dirtyBottom = m_height - 1;
}

void Texture::MarkChanged(const PixelRect& rect) {
  ++m_version;
  const int top = std::clamp(rect.y, 0, m_height - 1);
  const int bottom = std::clamp(rect.y + rect.height - 1, 0, m_height - 1);
  // A dirtyBottom less than dirtyTop means nothing is pending, so the range starts afresh.
  // Otherwise it grows to cover both: rows 2 to 4 and then row 10 give 2 to 10, the rows between
  // included.
  if (m_gpu.dirtyBottom < m_gpu.dirtyTop) {
    m_gpu.dirtyTop = top;
    m_gpu.dirtyBottom = bottom;
  } else {
    m_gpu.dirtyTop = std::min(m_gpu.dirtyTop, top);
    m_gpu.dirtyBottom = std::max(m_gpu.dirtyBottom, bottom);
  }
}

}  // namespace eng
