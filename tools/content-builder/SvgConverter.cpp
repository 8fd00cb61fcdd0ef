/*
 * Draws an SVG into a straight-alpha RGBA image and can pack that image as a PNG texture. Render
 * refuses text, parses the SVG, settles the pixel size, draws through cairo and converts the
 * pixels, holding one lock from parsing to return. BuildTexture is Render at scale 1 followed by
 * encoding and packing.
 */
#include "tools/content-builder/SvgConverter.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <mutex>
#include <string_view>

#include "engine/assets/ImageCodec.h"
#include "engine/assets/PackageWriter.h"
#include "tools/content-builder/BuildError.h"

namespace content {
namespace {

std::mutex g_rsvg;  // librsvg and its font machinery are not used from two threads at once
constexpr int kMaxSide = 4096;

}  // namespace

eng::Image SvgConverter::Render(const std::string& source, const std::vector<uint8_t>& svg, double scale) {
  const std::string_view text(reinterpret_cast<const char*>(svg.data()), svg.size());
  // A plain search of the bytes before any parsing, so it also matches "<textPath" and text
  // elements inside comments.
  if (text.find("<text") != std::string_view::npos)
    throw BuildError(source,
                     "uses SVG text, which depends on the building machine's fonts; draw it as paths");
  // Released on return and on each throw below.
  std::lock_guard<std::mutex> lock(g_rsvg);
  GError* error = nullptr;
  // No base file: librsvg then loads nothing outside the SVG itself.
  RsvgHandle* handle = rsvg_handle_new_from_data(svg.data(), svg.size(), &error);
  // The handle, the surface and the GError are freed by hand, so any new early exit must free what
  // exists at that point.
  if (!handle) {
    std::string why = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    throw BuildError(source, "is not a readable SVG (" + why + ")");
  }
  double w = 0, h = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
    g_object_unref(handle);
    throw BuildError(source, "has no width and height in pixels; give the <svg> element width and height");
  }
  // Rounded to the nearest pixel: 33 at scale 1.5 is 49.5 and becomes 50. The viewport below uses
  // the rounded size, so the drawing is fitted to the picture.
  const int width = int(std::lround(w * scale)), height = int(std::lround(h * scale));
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    g_object_unref(handle);
    throw BuildError(source, "would be " + std::to_string(width) + " x " + std::to_string(height) +
                                 " pixels; pictures are 1 to 4096 pixels on a side");
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, double(width), double(height)};
  const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
  // The context holds its own reference to the surface, which stays alive here because its pixels
  // are still needed.
  cairo_destroy(cr);
  g_object_unref(handle);
  if (!ok) {
    std::string why = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    cairo_surface_destroy(surface);
    throw BuildError(source, "cannot be drawn (" + why + ")");
  }
  // Cairo requires a flush before the pixels are read directly.
  cairo_surface_flush(surface);
  // Cairo keeps premultiplied native-endian ARGB; pictures are straight RGBA.
  eng::Image image{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4)};
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // Rows may be padded, so the source advances by stride, while the target is packed at 4 bytes
  // per pixel.
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
    for (int x = 0; x < width; ++x) {
      const uint32_t p = row[x];
      const uint32_t a = p >> 24;
      uint8_t* o = &image.rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
      // Undoes the premultiplying with rounding: alpha 128 and a stored 64 give (16320 + 64) / 128
      // = 128. Alpha 0 has no colour to recover and gives 0, which also avoids the division.
      auto straight = [a](uint32_t c) { return uint8_t(a ? (c * 255 + a / 2) / a : 0); };
      o[0] = straight((p >> 16) & 255);
      o[1] = straight((p >> 8) & 255);
      o[2] = straight(p & 255);
      o[3] = uint8_t(a);
    }
  }
  cairo_surface_destroy(surface);
  return image;
}

std::vector<uint8_t> SvgConverter::BuildTexture(const std::string& source, const std::vector<uint8_t>& svg,
                                                const std::string& payloadName) {
  eng::Image image = Render(source, svg);
  auto png = eng::ImageCodec::EncodePng(image);
  // An empty result is how the encoder, and the packer below, report failure.
  if (png.empty()) throw BuildError(source, "could not be encoded as PNG");
  auto package = eng::PackageWriter::Build(eng::PackageKind::Texture, payloadName, png);
  if (package.empty()) throw BuildError(source, "could not be packed");
  return package;
}

}  // namespace content
