/*
 * Turns CPU-side meshes, textures and render targets into GL objects on demand. The Ensure
 * functions compare the state cached in an object with its current version or size and upload or
 * allocate only on a difference, so they can be called before every draw. Cached names carry the
 * generation of the context that made them, so BeginGlContext must run first, and a new generation
 * makes older names count as absent. EnsureGlTexture passes render textures on to EnsureGlTarget
 * and sends other pictures through UploadRows. DeleteGlGarbage frees the names queued by owners
 * that have died.
 */
#include "engine/render/detail/GlResources.h"

#include <epoxy/gl.h>

#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/detail/GpuGarbage.h"

namespace eng::detail {
namespace {

// One vertex as it lies in the vertex buffer. EnsureGlMesh sends an array of these byte for byte
// and SetupMeshLayout describes it by offset, so a changed member needs a change in both.
struct GpuVertex {
  float position[3];
  float normal[3];
  float uv[2];
  uint8_t color[4];
};
// 12 + 12 + 8 + 4 bytes; the build stops if padding or a new member changes the stride.
static_assert(sizeof(GpuVertex) == 36);

// Records the attribute layout in the bound vertex array. glVertexAttribPointer also captures the
// buffer bound to GL_ARRAY_BUFFER, so both must be bound before the call. Locations 0 to 3 must
// agree with the mesh vertex shader.
void SetupMeshLayout() {
  const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(GpuVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
  glEnableVertexAttribArray(3);
  // GL_TRUE scales the bytes to 0..1: 255 reaches the shader as 1.0, 51 as 0.2.
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(GpuVertex, color)));
}

// Acts on whichever texture is bound to GL_TEXTURE_2D, so the caller must bind t first.
void ApplySampler(const Texture& t) {
  // EnsureGlTarget allocates level 0 only, and a mipmapped minifying filter on a texture without
  // its other levels would make it incomplete, so trilinear render textures fall back to plain
  // linear.
  const bool mips = t.filterMode() == FilterMode::Trilinear && !t.isRenderTexture();
  const GLint mag = t.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  const GLint min = t.filterMode() == FilterMode::Point ? GL_NEAREST
                    : mips                              ? GL_LINEAR_MIPMAP_LINEAR
                                                        : GL_LINEAR;
  const GLint wrap = t.wrapMode() == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  t.gpu().samplerDirty = false;
}

// CPU rows run top to bottom; GL's row 0 is the bottom, so that uv (0, 0) is the picture's bottom-left.
// A reduced picture sends its stored pixels; texture coordinates still cover the whole picture.
void UploadRows(const Texture& t, bool full) {
  const int w = t.storedWidth(), h = t.storedHeight();
  Texture::GpuState& g = t.gpu();
  int top = full ? 0 : std::max(0, g.dirtyTop);
  int bottom = full ? h - 1 : std::min(h - 1, g.dirtyBottom);
  // An empty range, such as the 0 and -1 left by the previous upload, names no changed rows, so
  // the whole picture is sent.
  if (bottom < top) {
    top = 0;
    bottom = h - 1;
  }
  const int rows = bottom - top + 1;
  const size_t bpp = static_cast<size_t>(t.bytesPerPixel());
  const size_t rowBytes = static_cast<size_t>(w) * bpp;
  // Zero-filled, so when the pixels are missing and the copy below is skipped, transparent black
  // goes up.
  std::vector<uint8_t> flipped(rowBytes * rows);
  const uint8_t* src = t.pixels().data();
  // Pixels let go after an earlier upload are not there for a new context: it gets a transparent
  // picture and the log says why, instead of reading freed memory.
  const bool missing = t.pixels().size() < rowBytes * h;
  if (missing && t.pixelsReleased()) {
    LogError(Str("picture ", t.name(), ": its pixels were let go after upload; drawn transparent"));
  }
  for (int r = 0; !missing && r < rows; ++r) {
    // With h = 4 and dirty rows 1 to 2, r = 0 copies CPU row 2 for GL row 1, and r = 1 copies CPU
    // row 1 for GL row 2.
    const int cpuRow = bottom - r;  // GL row (h-1-bottom)+r
    std::memcpy(&flipped[static_cast<size_t>(r) * rowBytes], src + static_cast<size_t>(cpuRow) * rowBytes,
                rowBytes);
  }
  // A coverage picture is one red byte a texel, read by every shader as white with that alpha.
  const bool coverage = t.pixelFormat() == PixelFormat::Coverage8;
  const GLenum format = coverage ? GL_RED : GL_RGBA;
  // GL expects rows to start at multiples of 4 bytes by default; a coverage picture 5 texels wide
  // has 5-byte rows and would be read askew.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (full) {
    glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, w, h, 0, format, GL_UNSIGNED_BYTE,
                 flipped.data());
    if (coverage) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
  } else {
    // Writes into the existing storage, so the size must not have changed; EnsureGlTexture takes
    // the full path when it has.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, h - 1 - bottom, w, rows, format, GL_UNSIGNED_BYTE, flipped.data());
  }
  // Both paths write level 0 only, so the smaller levels are rebuilt from it after each upload.
  if (t.filterMode() == FilterMode::Trilinear) glGenerateMipmap(GL_TEXTURE_2D);
  g.dirtyTop = 0;
  g.dirtyBottom = -1;
}

uint32_t g_context = 0;      // the current context's generation, 0 when there is none
uint32_t g_lastContext = 0;  // generations handed out so far

}  // namespace

// Counts up before handing out, so the first generation is 1 and 0 stays free to mean no context.
void BeginGlContext() {
  g_context = ++g_lastContext;
}
void EndGlContext() {
  g_context = 0;
}

uint32_t EnsureGlMesh(const Mesh& mesh) {
  Mesh::GpuState& g = mesh.gpu();
  // Names from another generation are dropped without glDelete calls: in the present context the
  // same numbers may belong to other objects.
  if (g.context != g_context) g = Mesh::GpuState{0, 0, 0, 0, 0, g_context};
  if (mesh.vertexCount() == 0 || mesh.indices().empty()) return 0;
  // An unchanged mesh returns here without binding anything, so callers can't count on the vertex
  // array being bound afterwards.
  if (g.vao && g.uploadedVersion == mesh.version()) return g.vao;
  const bool fresh = g.vao == 0;
  if (fresh) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  // Must come before the index buffer is bound below: that binding is stored in the vertex array,
  // and would otherwise alter whichever one was bound before.
  glBindVertexArray(g.vao);
  const size_t n = mesh.vertexCount();
  std::vector<GpuVertex> verts(n);
  const auto& p = mesh.positions();
  const auto& nor = mesh.normals();
  const auto& uv = mesh.uvs();
  const auto& col = mesh.colors();
  for (size_t i = 0; i < n; ++i) {
    GpuVertex& v = verts[i];
    std::memcpy(v.position, &p[i], sizeof v.position);
    // Normals, uvs and colours may be shorter than the positions; vertices past their end get an
    // upward normal, uv (0, 0) and a default Color32.
    const Vec3 nn = i < nor.size() ? nor[i] : Vec3(0, 1, 0);
    std::memcpy(v.normal, &nn, sizeof v.normal);
    const Vec2 tt = i < uv.size() ? uv[i] : Vec2(0.0f);
    std::memcpy(v.uv, &tt, sizeof v.uv);
    const Color32 c = i < col.size() ? col[i] : Color32{};
    v.color[0] = c.r;
    v.color[1] = c.g;
    v.color[2] = c.b;
    v.color[3] = c.a;
  }
  // A bad index would read outside the vertex buffer: its whole primitive becomes degenerate instead,
  // which keeps every sub-mesh's offsets where they were.
  std::vector<uint32_t> idx = mesh.indices();
  const size_t prim = mesh.topology() == MeshTopology::Lines ? 2 : 3;
  // With 4 vertices, the triangles 0 1 2 and 2 3 9 become 0 1 2 and 0 0 0; the second covers no
  // area. The k < idx.size() tests guard a last primitive that is cut short.
  for (size_t i = 0; i < idx.size(); i += prim) {
    bool bad = false;
    for (size_t k = i; k < i + prim && k < idx.size(); ++k) bad |= idx[k] >= n;
    if (bad)
      for (size_t k = i; k < i + prim && k < idx.size(); ++k) idx[k] = 0;
  }
  // A mesh sent a second time has shown that it changes, so the driver is told to expect more
  // updates.
  const GLenum usage = g.uploadedVersion != 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(GpuVertex)), verts.data(),
               usage);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
               usage);
  // Once is enough: later uploads replace the storage behind the same buffer names, which the
  // vertex array keeps pointing to.
  if (fresh) SetupMeshLayout();
  g.indexCount = static_cast<uint32_t>(idx.size());
  g.uploadedVersion = mesh.version();
  return g.vao;
}

uint32_t EnsureGlTexture(const Texture& t) {
  Texture::GpuState& g = t.gpu();
  if (g.context != g_context) {
    g.name = 0;
    g.uploadedVersion = 0;
    g.uploadedWidth = g.uploadedHeight = 0;
    g.samplerDirty = true;
    g.context = g_context;
  }
  if (t.isRenderTexture()) {
    EnsureGlTarget(const_cast<RenderTexture&>(static_cast<const RenderTexture&>(t)));
    // A target just made has had its sampler set by EnsureGlTarget; this catches filter or wrap
    // changes on one that already existed.
    if (g.name && g.samplerDirty) {
      glBindTexture(GL_TEXTURE_2D, g.name);
      ApplySampler(t);
    }
    return g.name;
  }
  const bool fresh = g.name == 0;
  if (fresh) glGenTextures(1, &g.name);
  glBindTexture(GL_TEXTURE_2D, g.name);
  if (fresh || g.samplerDirty) ApplySampler(t);
  const bool resized = g.uploadedWidth != t.storedWidth() || g.uploadedHeight != t.storedHeight();
  if (fresh || resized) {
    UploadRows(t, true);
    g.uploadedWidth = t.storedWidth();
    g.uploadedHeight = t.storedHeight();
  } else if (g.uploadedVersion != t.version()) {
    UploadRows(t, false);
  }
  g.uploadedVersion = t.version();
  // Comes last because UploadRows reads the CPU pixels.
  const_cast<Texture&>(t).ReleasePixelsAfterUpload();
  return g.name;
}

uint32_t EnsureGlTarget(RenderTexture& rt) {
  Texture::GpuState& g = rt.gpu();
  RenderTexture::TargetState& ts = rt.target();
  // Both stamps are tested because EnsureGlTexture may already have moved g.context to the current
  // generation while the framebuffer still belongs to an older one.
  if (ts.context != g_context || g.context != g_context) {
    ts = RenderTexture::TargetState{0, 0, 0, 0, g_context};
    g.name = 0;
    g.context = g_context;
    g.samplerDirty = true;
  }
  if (ts.framebuffer && ts.width == rt.width() && ts.height == rt.height()) return ts.framebuffer;
  // May be called in the middle of a camera's pass (a material samples this target): leave the bound
  // framebuffer and the scissor as they were.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  // The destructor puts the state back on both returns below, including the one for an incomplete
  // framebuffer.
  struct Restore {
    GLint fb;
    GLboolean sc;
    ~Restore() {
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(fb));
      if (sc) glEnable(GL_SCISSOR_TEST);
    }
  } restore{previous, scissor};
  // glClear obeys the scissor box, which would leave part of the new target uncleared.
  glDisable(GL_SCISSOR_TEST);
  if (!g.name) glGenTextures(1, &g.name);
  glBindTexture(GL_TEXTURE_2D, g.name);
  // A null pointer allocates storage with undefined contents, hence the clear at the end. On a
  // resize the same texture name is kept.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt.width(), rt.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  ApplySampler(rt);
  if (!ts.framebuffer) glGenFramebuffers(1, &ts.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, ts.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.name, 0);
  // Any depth above zero gets the same 24-bit depth and 8-bit stencil format, whatever number was
  // asked for.
  if (rt.depthBits() > 0) {
    if (!ts.depthBuffer) glGenRenderbuffers(1, &ts.depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, ts.depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, rt.width(), rt.height());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, ts.depthBuffer);
  }
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  ts.width = rt.width();
  ts.height = rt.height();
  g.uploadedWidth = rt.width();
  g.uploadedHeight = rt.height();
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    LogError(Str("Render texture ", rt.width(), "x", rt.height(), ": framebuffer incomplete (0x", std::hex,
                 status, ")"));
    return 0;
  }
  // A new target starts cleared, so sampling it before any camera drew shows transparent black.
  GLfloat clear[4];
  GLboolean colorMask[4], depthMask;
  GLint stencilMask;
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
  glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
  // glClear also obeys the write masks, so they are opened for the clear and then restored to what
  // the interrupted pass had set.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
  glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
  glDepthMask(depthMask);
  glStencilMask(static_cast<GLuint>(stencilMask));
  return ts.framebuffer;
}

// Taking the queue empties it, so names skipped below are forgotten for good. With no current
// context g_context is 0, which QueueGpuDelete never stores, so nothing is deleted.
void DeleteGlGarbage() {
  for (const GpuName& n : TakeGpuGarbage()) {
    // Deleting it anyway could destroy a live object, since a new context may hand out the same
    // number again.
    if (n.context != g_context) continue;  // its context is gone, and the object with it
    const GLuint name = n.name;
    switch (n.kind) {
      case GpuKind::Texture:
        glDeleteTextures(1, &name);
        break;
      case GpuKind::Buffer:
        glDeleteBuffers(1, &name);
        break;
      case GpuKind::VertexArray:
        glDeleteVertexArrays(1, &name);
        break;
      case GpuKind::Framebuffer:
        glDeleteFramebuffers(1, &name);
        break;
      case GpuKind::Renderbuffer:
        glDeleteRenderbuffers(1, &name);
        break;
    }
  }
}

}  // namespace eng::detail
