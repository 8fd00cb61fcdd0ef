#pragma once
// Texture is a picture in memory: RGBA8 pixels on the CPU (row 0 is the top row, as in a PNG file) and a
// GPU copy the renderer makes lazily the first time the picture is drawn, and again after the pixels
// change. Texture coordinates follow the usual rule: uv (0, 0) is the bottom-left corner of the picture,
// (1, 1) the top-right. Pictures are shared (std::shared_ptr) by whoever draws them: materials, sprites,
// the canvas's images and glyph atlases. The GPU copy is released by the renderer's own thread when the
// last owner lets go, so a texture may be dropped at any time, with or without a GL context.
// A picture made by DecodeLater keeps only its PNG file until something needs its pixels (its first
// upload, a read, a write), and lets them go again after each upload: a screen's atlas that is never
// shown costs its file, not its pixels, and a new GL context decodes it once more.
// Such a picture may also be kept at a reduced size (SetStoredReduction) when the screen shows it smaller
// than it was drawn: its width() and height() stay the file's, so sprites, texture coordinates and layout
// never see the difference; only the stored pixels and the GPU copy shrink.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SharedBytes.h"
#include "engine/render/ContentId.h"

namespace eng {

enum class FilterMode : uint8_t { Point, Bilinear, Trilinear };
enum class WrapMode : uint8_t { Clamp, Repeat };
/// How a picture keeps its pixels: four bytes (r, g, b, a), or one byte of coverage, read as white with
/// that alpha (a glyph atlas: a quarter of the memory, on the CPU and on the GPU).
enum class PixelFormat : uint8_t { Rgba8, Coverage8 };

/// A rectangle of pixels; x, y from the top-left of the picture (the storage order).
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
};

class Texture {
 public:
  /// A picture of width × height filled with `fill` (transparent black by default). Sizes below 1 become 1.
  Texture(int width, int height, Color fill = Color{0, 0, 0, 0});
  /// Takes RGBA8 pixels (width × height × 4 bytes, top row first). A wrong size is padded/cut to fit.
  Texture(int width, int height, std::vector<uint8_t> rgba);
  /// A picture of one coverage byte a pixel, all 0 (transparent white). Its pixels(), SetPixels and Reset
  /// take one byte a pixel; GetPixel and SetPixel read and write white with the pixel's alpha.
  static std::shared_ptr<Texture> Coverage(int width, int height);
  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// Decodes a PNG picture through ImageCodec. Null for anything else (a JPEG, TGA or BMP picture too), a
  /// broken file, or a picture over kMaxSize on a side or over the asset limit's pixel count (checked from
  /// the header before decoding, so a hostile header costs nothing). The reason goes to `error` when
  /// given, for the caller to log with its own context; without it, to the log as "picture: <reason>".
  static std::shared_ptr<Texture> Decode(const void* data, size_t size, std::string* error = nullptr);
  /// Checks the PNG's header as Decode does (null, with the same reasons, for what it refuses) and keeps
  /// the file; the pixels are decoded the first time they are needed and dropped after every upload,
  /// until a write makes them differ from the file. A file whose data then turns out broken gives a
  /// transparent picture and one log line "picture <name>: <reason>".
  /// The file's bytes are shared, not copied (a package's payload stays alive while the picture holds it).
  static std::shared_ptr<Texture> DecodeLater(SharedBytes png, std::string* error = nullptr);
  /// A 1 × 1 opaque white picture, shared; what an untextured material or canvas image samples.
  static const std::shared_ptr<Texture>& White();
  static constexpr int kMaxSize = 8192;

  /// The picture's own size (the file's), whatever size its pixels are stored at.
  int width() const { return m_width; }
  int height() const { return m_height; }
  /// The size the pixels are kept at: width() and height() halved storedReduction() times, rounded up.
  int storedWidth() const { return ReducedSide(m_width, m_reduction); }
  int storedHeight() const { return ReducedSide(m_height, m_reduction); }
  int storedReduction() const { return m_reduction; }
  /// Keeps a picture decoded later at 1 / 2^levels of its size a side (levels 0..kMaxReduction, each side
  /// rounded up, at least 1 pixel): every stored pixel is the alpha-weighted mean of the picture's pixels
  /// under it, so a transparent neighbour lends an edge no colour. A change lets the pixels in memory go
  /// and sends the picture to the GPU again, decoded from its file at the new size. A picture with no file
  /// to decode from (made from pixels, or written to) stays at full size and ignores this; a write to a
  /// reduced picture brings it back to full size first.
  void SetStoredReduction(int levels);
  static constexpr int kMaxReduction = 4;
  /// A side of `side` pixels halved `levels` times, rounded up; at least 1.
  static int ReducedSide(int side, int levels) {
    return levels <= 0 ? side : std::max(1, (side + (1 << levels) - 1) >> levels);
  }
  const std::string& name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  FilterMode filterMode() const { return m_filter; }
  void SetFilterMode(FilterMode mode);
  WrapMode wrapMode() const { return m_wrap; }
  void SetWrapMode(WrapMode mode);
  PixelFormat pixelFormat() const { return m_format; }
  /// Bytes a pixel in pixels(): 4, or 1 for a coverage picture.
  int bytesPerPixel() const { return m_format == PixelFormat::Coverage8 ? 1 : 4; }

  /// Pixels, top row first, 4 bytes each (r, g, b, a; one for a coverage picture), storedWidth() ×
  /// storedHeight() of them. Empty for a render texture. A picture decoded later is decoded here when its
  /// pixels are not in memory.
  const std::vector<uint8_t>& pixels() const {
    EnsurePixels();
    return m_pixels;
  }
  /// Whether the pixels are in memory now (false for a picture decoded later before its first use and
  /// after each upload, and for one whose pixels were let go).
  bool pixelsInMemory() const { return !m_pixels.empty(); }
  /// True while the pixels can be decoded again from the picture's file.
  bool decodesLater() const { return !m_encoded.empty(); }
  /// The pixel at x, y of the picture (0..width(), 0..height()); in a reduced picture, the stored pixel
  /// that covers it.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  /// Copies a block of pixels (rect.width × rect.height × bytesPerPixel() bytes, top row first) into the
  /// picture at rect.x, rect.y; the part outside the picture is dropped. Only the touched rows are sent
  /// again.
  void SetPixels(const PixelRect& rect, const uint8_t* rgba);
  /// Replaces all pixels (bytesPerPixel() bytes each); the size may change (a glyph atlas that grows).
  void Reset(int width, int height, std::vector<uint8_t> rgba);
  /// Direct access for writers that fill many pixels; call MarkChanged afterwards.
  std::vector<uint8_t>& MutablePixels() {
    SetStoredReduction(0);  // a write changes the picture at its own size
    EnsurePixels();
    m_encoded = {};  // the pixels may now differ from the file
    return m_pixels;
  }
  /// A picture that is only ever drawn (a package's picture) may let its pixels go once the GPU holds
  /// them: afterwards the CPU side reads as transparent and writes change nothing. Off by default; the
  /// null device never uploads, so headless runs keep the pixels.
  void SetReleasePixelsAfterUpload(bool release) { m_releaseAfterUpload = release; }
  bool releasePixelsAfterUpload() const { return m_releaseAfterUpload; }
  /// True once the pixels went to the GPU and were let go.
  bool pixelsReleased() const { return m_pixelsReleased; }
  /// (renderer) Lets the pixels go after an upload, when the texture asked for it.
  void ReleasePixelsAfterUpload();
  /// Marks the whole picture (or the given rows) for sending to the GPU again.
  void MarkChanged();
  void MarkChanged(const PixelRect& rect);

  /// Counts changes; the renderer compares it with what it sent.
  uint64_t version() const { return m_version; }
  /// This object's name for the process's life (a copy has its own).
  const ContentId& contentId() const { return m_contentId; }
  virtual bool isRenderTexture() const { return false; }

  /// The renderer's GPU state of this picture (opaque to everyone else).
  struct GpuState {
    uint32_t name = 0;
    uint64_t uploadedVersion = 0;
    int uploadedWidth = 0, uploadedHeight = 0;
    int dirtyTop = 0, dirtyBottom = -1;  // rows changed since the last upload (inclusive)
    bool samplerDirty = true;
    uint32_t context = 0;  // which GL context the name belongs to (0: none yet)
  };
  GpuState& gpu() const { return m_gpu; }

 protected:
  /// For RenderTexture: a picture that lives only on the GPU.
  struct GpuOnly {};
  Texture(GpuOnly, int width, int height);
  void SetSize(int width, int height) {
    m_width = width;
    m_height = height;
  }
  void Touch() { ++m_version; }

 private:
  /// Decodes the file into the pixels when they are not in memory and the file is there.
  void EnsurePixels() const {
    if (!m_encoded.empty() && m_pixels.empty()) DecodePixels();
  }
  void DecodePixels() const;

  int m_width = 1, m_height = 1;
  mutable std::vector<uint8_t> m_pixels;
  // The PNG file of a picture decoded later; dropped once the pixels are written.
  mutable SharedBytes m_encoded;
  std::string m_name;
  FilterMode m_filter = FilterMode::Bilinear;
  WrapMode m_wrap = WrapMode::Clamp;
  PixelFormat m_format = PixelFormat::Rgba8;
  mutable int m_reduction = 0;  // halvings a side of the stored pixels; a broken file resets it
  uint64_t m_version = 1;
  ContentId m_contentId;
  bool m_releaseAfterUpload = false;
  bool m_pixelsReleased = false;
  mutable GpuState m_gpu;
};

}  // namespace eng
