// Fuzzes the picture decoder on raw bytes: whatever it accepts is within the caps and has as many pixels
// as its size says; a picture it writes itself reads back unchanged.
#include <cstddef>
#include <cstdint>

#include "engine/assets/ImageCodec.h"
#include "engine/core/Log.h"
#include "tests/fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  eng::SetLogLevel(eng::LogLevel::Off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto image = eng::ImageCodec::DecodePng(data, size, "fuzz", fuzzcheck::kCaps);
  fuzzcheck::CheckImage(image, fuzzcheck::kCaps);
  // Small accepted pictures also go round through the encoder.
  if (image && image->rgba.size() <= 64 * 64 * 4) {
    auto back = eng::ImageCodec::DecodePng(eng::ImageCodec::EncodePng(*image), "fuzz", fuzzcheck::kCaps);
    fuzzcheck::Require(back && back->width == image->width && back->rgba == image->rgba);
  }
  return 0;
}
