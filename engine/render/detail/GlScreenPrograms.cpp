#include "engine/render/detail/GlScreenPrograms.h"

#include <epoxy/gl.h>

#include "engine/render/detail/GlShaders.h"

namespace eng::detail {
namespace {

const char* kScreenVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = vec4(aPosition.xy, 0.0, 1.0);
}
)";

const char* kCopyFragment = R"(
in vec2 vUv;
uniform sampler2D uMainTex;
uniform vec4 uColor;
layout(location = 0) out vec4 fragColor;
void main() {
  fragColor = vec4(texture(uMainTex, vUv).rgb * uColor.rgb, 1.0);
}
)";

// An oil painting of the picture. Around each pixel four overlapping squares of (r + 1)² texels meet at
// the pixel (Kuwahara's filter); the square whose colours vary least gives its mean colour. Flat parts so
// become even strokes of paint while edges between them stay sharp, since a square that straddles an edge
// varies much and loses. The paint is then a little richer in colour, and a faint canvas weave shows
// through where the strokes are thin.
const char* kOilFragment = R"(
in vec2 vUv;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec2 uTexel;
uniform float uRadius;
layout(location = 0) out vec4 fragColor;
void main() {
  int r = int(uRadius + 0.5);
  vec3 m0 = vec3(0.0), m1 = vec3(0.0), m2 = vec3(0.0), m3 = vec3(0.0);
  vec3 s0 = vec3(0.0), s1 = vec3(0.0), s2 = vec3(0.0), s3 = vec3(0.0);
  for (int j = -r; j <= r; ++j) {
    for (int i = -r; i <= r; ++i) {
      vec3 c = texture(uMainTex, vUv + vec2(float(i), float(j)) * uTexel).rgb;
      vec3 c2 = c * c;
      if (i <= 0 && j <= 0) { m0 += c; s0 += c2; }
      if (i >= 0 && j <= 0) { m1 += c; s1 += c2; }
      if (i <= 0 && j >= 0) { m2 += c; s2 += c2; }
      if (i >= 0 && j >= 0) { m3 += c; s3 += c2; }
    }
  }
  float n = float((r + 1) * (r + 1));
  m0 /= n; m1 /= n; m2 /= n; m3 /= n;
  vec3 v0 = s0 / n - m0 * m0, v1 = s1 / n - m1 * m1, v2 = s2 / n - m2 * m2, v3 = s3 / n - m3 * m3;
  float w0 = v0.r + v0.g + v0.b, w1 = v1.r + v1.g + v1.b, w2 = v2.r + v2.g + v2.b,
        w3 = v3.r + v3.g + v3.b;
  vec3 paint = m0;
  float least = w0;
  if (w1 < least) { least = w1; paint = m1; }
  if (w2 < least) { least = w2; paint = m2; }
  if (w3 < least) { least = w3; paint = m3; }
  float grey = dot(paint, vec3(0.299, 0.587, 0.114));
  paint = clamp(mix(vec3(grey), paint, 1.15), 0.0, 1.0);
  vec2 weave = abs(fract(gl_FragCoord.xy / 3.0) - 0.5);
  paint *= 0.985 + 0.03 * max(weave.x, weave.y);
  fragColor = vec4(paint * uColor.rgb, 1.0);
}
)";

}  // namespace

void GlScreenProgram::Locate() {
  const auto program = static_cast<GLuint>(id);
  mainTex = glGetUniformLocation(program, "uMainTex");
  color = glGetUniformLocation(program, "uColor");
  texel = glGetUniformLocation(program, "uTexel");
  radius = glGetUniformLocation(program, "uRadius");
}

GlScreenProgram BuildGlScreenProgram(bool oil, bool gles, std::string* error) {
  GlScreenProgram p;
  p.id = LinkGlProgram(kScreenVertex, oil ? kOilFragment : kCopyFragment, gles, error);
  if (p.id) p.Locate();
  return p;
}

}  // namespace eng::detail
