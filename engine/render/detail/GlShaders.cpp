/*
 * Holds the GLSL sources for meshes and the canvas and turns them into linked GL programs.
 * BuildGlProgram picks a vertex and a fragment source by kind and adds the cut-out define where
 * needed; LinkGlProgram puts the version header in front of both, compiles them through Compile
 * and links them. A failure at any stage deletes what was made so far, writes the driver's log to
 * the error string if there is one, and returns 0. The caller owns the program returned.
 */
#include "engine/render/detail/GlShaders.h"

#include <epoxy/gl.h>

#include <vector>

namespace eng::detail {
namespace {

// uMainST scales the uv by xy and then shifts it by zw: with (2, 2, 0.5, 0), uv (0.25, 0.5)
// becomes (1, 1). The normal is passed on at whatever length the matrix gives it; the lit fragment
// stage normalises it after interpolation.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uMainST;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uMainST.xy + uMainST.zw;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

// Soft lighting for a toy-like look: the key light wraps a little past the terminator, the fill is a
// sky-to-ground ambient, and a mild highlight follows the material's glossiness. The cut-out test is
// compiled only into the cut-out variant: a shader that may discard keeps a software rasteriser from
// testing depth before shading, so opaque surfaces would be shaded even where they end up hidden. A matte
// material (no gloss) skips the highlight's power.
const char* kLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uCutoff;
uniform float uPremultiply;
uniform float uGloss;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 albedo = texture(uMainTex, vUv) * uColor * vColor;
#ifdef CUTOUT
  if (albedo.a < uCutoff) discard;
#endif
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 l = -uLightDir;
  float ndl = dot(n, l);
  float diffuse = clamp((ndl + 0.3) / 1.3, 0.0, 1.0);
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  float highlight = 0.0;
  if (uGloss > 0.0) {
    vec3 v = normalize(uCameraPos - vWorldPos);
    vec3 h = normalize(l + v);
    float shininess = exp2(uGloss * 8.0 + 2.0);
    highlight = pow(max(dot(n, h), 0.0), shininess) * uGloss * 0.35 * step(0.0, ndl);
  }
  vec3 rgb = albedo.rgb * (ambient + uLightColor * diffuse);
  float alpha = albedo.a;
  if (uPremultiply > 0.5) rgb *= alpha;
  rgb += uLightColor * highlight + uEmission;
  fragColor = vec4(rgb, alpha);
}
)";

// Links with the same vertex stage as the lit source, so its inputs must keep matching
// kMeshVertex's outputs. The cut-out test uses the alpha of texture, material and vertex colour
// multiplied together, and runs before premultiplying.
const char* kUnlitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform float uCutoff;
uniform float uPremultiply;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 c = texture(uMainTex, vUv) * uColor * vColor;
#ifdef CUTOUT
  if (c.a < uCutoff) discard;
#endif
  if (uPremultiply > 0.5) c.rgb *= c.a;
  fragColor = c;
}
)";

// Its attribute locations differ from the mesh programs': 1 is the uv and 2 the colour, where a
// mesh has its normal and uv. A vertex array laid out for meshes therefore can't feed it.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// The test is <=, so a clip value of 0 still drops fully transparent pixels. The mesh cut-out uses
// < and keeps a pixel whose alpha equals the threshold.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uMainTex;
uniform vec4 uTint;
uniform float uAlphaClip;
layout(location = 0) out vec4 fragColor;
void main() {
  vec4 c = texture(uMainTex, vUv) * vColor * uTint;
  if (c.a <= uAlphaClip) discard;
  fragColor = c;
}
)";

// GLSL wants #version ahead of everything else, so the sources leave it out. ES has no default
// float precision in fragment shaders, which is why it is declared here.
std::string Header(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

// Returns a shader the caller must delete, or 0 after deleting it here.
GLuint Compile(GLenum type, const std::string& src, std::string* error) {
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed byte, so log.data() is a valid empty string even when the driver reports
    // no log.
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, log.data());
    if (error) *error = std::string(type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

uint32_t BuildGlProgram(GlProgramKind kind, bool gles, std::string* error) {
  const bool cutout = kind == GlProgramKind::LitCutout || kind == GlProgramKind::UnlitCutout;
  const char* vs = kind == GlProgramKind::Ui ? kUiVertex : kMeshVertex;
  // Kinds not named fall through to kUiFragment, while the line above gives them kMeshVertex; a
  // new kind must be added to both choices.
  const char* fs = kind == GlProgramKind::Lit || kind == GlProgramKind::LitCutout       ? kLitFragment
                   : kind == GlProgramKind::Unlit || kind == GlProgramKind::UnlitCutout ? kUnlitFragment
                                                                                        : kUiFragment;
  // LinkGlProgram adds the header later, so the define ends up after #version and ahead of the
  // shader's #ifdef.
  const std::string fragment = std::string(cutout ? "#define CUTOUT\n" : "") + fs;
  return LinkGlProgram(vs, fragment.c_str(), gles, error);
}

uint32_t LinkGlProgram(const char* vs, const char* fs, bool gles, std::string* error) {
  const std::string head = Header(gles);
  GLuint v = Compile(GL_VERTEX_SHADER, head + vs, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, head + fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Attached shaders are only marked for deletion; GL frees them together with the program, so
  // neither the success nor the failure path has to track them.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    glGetProgramInfoLog(p, len, nullptr, log.data());
    if (error) *error = std::string("link: ") + log.data();
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace eng::detail
