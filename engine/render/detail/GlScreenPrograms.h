#pragma once
// The programs of full-screen pictures (ScreenQuad): a plain copy and the oil-painting filter. Their vertex
// stage takes the quad's positions as they are (clip space), so the picture covers the viewport whatever
// the camera. Internal to engine/render; include only from .cpp files that already include the GL headers.
#include <cstdint>
#include <string>

namespace eng::detail {

struct GlScreenProgram {
  uint32_t id = 0;
  int mainTex = -1, color = -1, texel = -1, radius = -1;
  void Locate();
};

/// Builds the copy (`oil` false) or the oil-painting program; its id stays 0 (with `error` set) on failure.
GlScreenProgram BuildGlScreenProgram(bool oil, bool gles, std::string* error);

}  // namespace eng::detail
