#pragma once
// Image is a decoded picture: RGBA8 pixels, top row first. Plain data that the texture cache, the glTF
// reader and the content builder pass around without any picture library in sight.
#include <cstdint>
#include <vector>

namespace eng {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

}  // namespace eng
