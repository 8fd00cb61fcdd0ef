// The OpenGL 3.3 core (or ES 3.0) device: draws the cameras' sorted items with the lit and unlit
// programs and the canvases' lists with the canvas program, keeping GL state changes to what differs
// from the previous draw.
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/detail/GlResources.h"
#include "engine/render/detail/GlScreenPrograms.h"
#include "engine/render/detail/GlShaders.h"
#include "engine/render/detail/GpuGarbage.h"
#include "engine/render/detail/MaterialState.h"
#include "engine/render/detail/RenderDevice.h"
#include "engine/render/detail/RenderQueueSort.h"

namespace eng::detail {
namespace {

// Maps factor by factor with no default label, so a compiler that checks enum switches can point
// out a BlendFactor added without a case here. A value outside the enum drops through to GL_ONE.
GLenum ToGl(BlendFactor f) {
  switch (f) {
    case BlendFactor::Zero:
      return GL_ZERO;
    case BlendFactor::One:
      return GL_ONE;
    case BlendFactor::DstColor:
      return GL_DST_COLOR;
    case BlendFactor::SrcColor:
      return GL_SRC_COLOR;
    case BlendFactor::OneMinusDstColor:
      return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlpha:
      return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcColor:
      return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::DstAlpha:
      return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha:
      return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::SrcAlphaSaturate:
      return GL_SRC_ALPHA_SATURATE;
    case BlendFactor::OneMinusSrcAlpha:
      return GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;
}

// One linked mesh program with its uniform locations. The lit, unlit and cutout variants share
// this struct: a uniform a variant doesn't have keeps location -1, which GL ignores on upload, so
// the drawing code can treat the variants alike and test for -1 where it wants to skip work.
struct MeshProgram {
  GLuint id = 0;
  GLint model = -1, viewProj = -1, normalMatrix = -1, mainST = -1, mainTex = -1, color = -1, cutoff = -1,
        premultiply = -1, emission = -1, gloss = -1, lightDir = -1, lightColor = -1, ambientSky = -1,
        ambientGround = -1, cameraPos = -1;
  // Uniform values stay with their program when another one is bound, so a pass uploads them once
  // per program, at its first draw with it. ForgetPassUniforms clears the flag whenever the view
  // or lighting may have changed.
  bool passSet = false;  // this camera pass's uniforms are set
  // Needs a linked program in `id`. Locations belong to that link, so a rebuilt program has to be
  // located again.
  void Locate() {
    model = glGetUniformLocation(id, "uModel");
    viewProj = glGetUniformLocation(id, "uViewProj");
    normalMatrix = glGetUniformLocation(id, "uNormalMatrix");
    mainST = glGetUniformLocation(id, "uMainST");
    mainTex = glGetUniformLocation(id, "uMainTex");
    color = glGetUniformLocation(id, "uColor");
    cutoff = glGetUniformLocation(id, "uCutoff");
    premultiply = glGetUniformLocation(id, "uPremultiply");
    emission = glGetUniformLocation(id, "uEmission");
    gloss = glGetUniformLocation(id, "uGloss");
    lightDir = glGetUniformLocation(id, "uLightDir");
    lightColor = glGetUniformLocation(id, "uLightColor");
    ambientSky = glGetUniformLocation(id, "uAmbientSky");
    ambientGround = glGetUniformLocation(id, "uAmbientGround");
    cameraPos = glGetUniformLocation(id, "uCameraPos");
  }
};

// The canvas program's counterpart of MeshProgram. It has no passSet flag: the projection is
// uploaded for each list, and again after a mesh batch, while tint and alphaClip go up with each
// draw command.
struct UiProgram {
  GLuint id = 0;
  GLint projection = -1, mainTex = -1, tint = -1, alphaClip = -1;
  void Locate() {
    projection = glGetUniformLocation(id, "uProjection");
    mainTex = glGetUniformLocation(id, "uMainTex");
    tint = glGetUniformLocation(id, "uTint");
    alphaClip = glGetUniformLocation(id, "uAlphaClip");
  }
};

// The blend and depth state last set, so draws that share it set nothing.
struct StateCache {
  // -1 and ~0u stand for "unknown". They match no real state, so the first setter call after
  // Invalidate reaches GL whatever it asks for.
  int blend = -1;  // 0 off, 1 on
  GLenum src = 0, dst = 0;
  int depthWrite = -1, depthTest = -1, cull = -1;
  GLuint program = 0, texture = ~0u, vao = ~0u;
  // Called at the start of a frame, when other code may have changed GL state since the last one.
  // Code that calls GL directly in mid-frame has to update the matching field or reset it to
  // unknown, or a later setter would skip a change that is needed.
  void Invalidate() { *this = StateCache{}; }
};

// BeginFrame has to come before the frame's draws: it picks the framebuffer (m_windowFb), the
// redraw rectangle and an empty state cache, and DrawCamera and DrawUi rely on these. EndFrame
// then copies the picture to the window and swaps. The window's GL context must be current in each
// call, the destructor included.
class GlDevice final : public RenderDevice {
 public:
  explicit GlDevice(Window& w) : m_window(w) {}
  ~GlDevice() override;
  bool Start();

  bool isNull() const override { return false; }
  void BeginFrame(int width, int height, const PixelRect& redraw) override;
  // True when the last finished picture is still in m_frame at exactly this size, which is the
  // condition for a partial redraw. At another size BeginFrame makes new storage and draws the
  // whole area.
  bool keepsFrame(int width, int height) const override {
    return m_frameKept && m_frame.framebuffer && m_frame.width == width && m_frame.height == height;
  }
  // Not a plain query: it tries to create the frame buffer at this size, and on success that
  // buffer is kept for BeginFrame. A window with a depth buffer, or an empty drawable, answers
  // false without trying.
  bool needsWindowDepth(int width, int height) override {
    return !m_window.hasDepthBuffer() && width > 0 && height > 0 && !EnsureFrameTarget(width, height);
  }
  void ReleaseFrame() override;
  bool holdsFrameBuffer() const override { return m_frame.framebuffer != 0; }
  /// Never tries the frame's own buffer: every frame is drawn whole into the window.
  void DrawIntoTheWindow() { m_frame.failed = true; }
  void DrawCamera(const CameraPass& pass, const std::vector<const DrawItem*>& items) override;
  void DrawUi(const std::vector<const UiDrawList*>& lists, int width, int height,
              const LightingState& lighting) override;
  bool ReadFrame(int width, int height, std::vector<uint8_t>& rgba) override;
  bool ReadTexture(RenderTexture& texture, std::vector<uint8_t>& rgba) override;
  void EndFrame() override;
  uint32_t drawCalls() const override { return m_drawCalls; }
  void Finish() override { glFinish(); }
  // Set by DrawUi before it walks the lists, so that DrawUiMeshBatch can light the 3D items
  // embedded in a canvas.
  LightingState m_uiLighting;

 private:
  void SetBlend(bool on, GLenum src, GLenum dst);
  void SetDepth(bool test, bool write);
  void SetCull(bool cull);
  void UseProgram(GLuint id);
  void BindTexture(const Texture* t, const RenderTexture* forbidden);
  void BindVao(GLuint vao);
  void DeleteFrameTarget();
  void SetPassUniforms(MeshProgram& p, const CameraPass& pass);
  // Makes the next draw with each of the four mesh programs upload view and lighting again. Needed
  // whenever drawing moves to another camera or batch.
  void ForgetPassUniforms() {
    for (MeshProgram* p : {&m_lit, &m_unlit, &m_litCutout, &m_unlitCutout}) p->passSet = false;
  }
  void DrawItemNow(const DrawItem& item, const CameraPass& pass);
  void DrawScreenItem(const DrawItem& item, const MaterialState& ms, const CameraPass& pass);
  void DrawUiList(const UiDrawList& list, int width, int height);
  void DrawUiMeshBatch(const UiMeshBatch& batch, int width, int height, float sx, float sy);
  void BeginUiDrawing(int width, int height);
  static bool ReadPixelsFlipped(int width, int height, std::vector<uint8_t>& rgba);
  bool EnsureFrameTarget(int width, int height);
  // The scissor of a draw into the window: `r` within this frame's redraw rectangle.
  void ScissorWindow(const PixelRect& r);

  Window& m_window;
  MeshProgram m_lit, m_unlit, m_litCutout, m_unlitCutout;
  UiProgram m_ui;
  GlScreenProgram m_screenCopy, m_oilPainting;
  // Where the oil painting is painted at its picture's own size before it is stretched over the view.
  struct PaintTarget {
    GLuint framebuffer = 0, texture = 0;
    int width = 0, height = 0;
  } m_paint;
  bool PaintAtPictureSize(const Texture& picture, const MaterialState& ms, GLsizei indexCount);
  GLuint m_uiVao = 0, m_uiVbo = 0, m_uiIbo = 0;
  // The window's picture is drawn here and copied to the window at the end of each frame, so it outlives
  // the buffer swap and a frame may draw only what changed (m_redraw) over the last one.
  struct FrameTarget {
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    bool failed = false;
  } m_frame;
  // Set by EndFrame and cleared by BeginFrame, so a frame that was begun but not ended doesn't
  // count as a picture to draw over.
  bool m_frameKept = false;  // m_frame holds the last finished frame
  // 0 means the window itself. Code that binds another framebuffer for a while returns to this
  // one, not to 0.
  GLuint m_windowFb = 0;     // where this frame's window drawing goes: m_frame, or the window itself
  // The part of the window this frame may touch, in pixels from the bottom left as glScissor
  // counts them. ScissorWindow cuts window draws down to it.
  PixelRect m_redraw;
  StateCache m_cache;
  uint32_t m_drawCalls = 0;
  // Keeps a GL error that recurs from filling the log: the first one is reported, later ones are
  // still read but stay silent.
  bool m_reportedError = false;
};

// Also runs after a Start that failed halfway. GL ignores deletion of the name 0, so objects that
// were not created need no checks here.
GlDevice::~GlDevice() {
  // The context is about to go with the window: free what we made and forget the rest.
  DeleteGlGarbage();
  glDeleteProgram(m_lit.id);
  glDeleteProgram(m_unlit.id);
  glDeleteProgram(m_litCutout.id);
  glDeleteProgram(m_unlitCutout.id);
  glDeleteProgram(m_ui.id);
  glDeleteProgram(m_screenCopy.id);
  glDeleteProgram(m_oilPainting.id);
  glDeleteFramebuffers(1, &m_paint.framebuffer);
  DeleteFrameTarget();
  glDeleteTextures(1, &m_paint.texture);
  glDeleteVertexArrays(1, &m_uiVao);
  glDeleteBuffers(1, &m_uiVbo);
  glDeleteBuffers(1, &m_uiIbo);
  EndGlContext();
}

// Builds what drawing needs, and returns false when the GL version is too low or one of the five
// mesh and canvas programs fails. BeginGlContext comes first, so the destructor's EndGlContext has
// its counterpart even after an early return.
bool GlDevice::Start() {
  BeginGlContext();
  const bool gles = m_window.isGles();
  // The version comes as major * 10 + minor: 33 is 3.3 and is logged as 33 / 10 = 3 and 33 % 10 =
  // 3.
  const int version = epoxy_gl_version();
  if ((!gles && version < 33) || (gles && version < 30)) {
    LogError(
        Str("Graphics: GL version ", version / 10, ".", version % 10, " is below what the renderer needs"));
    return false;
  }
  std::string error;
  m_lit.id = BuildGlProgram(GlProgramKind::Lit, gles, &error);
  // Each build runs only if the one before it succeeded. The chain stops at the first failure with
  // its message in `error`, and a nonzero m_ui.id at the end proves that all five programs were
  // built.
  if (m_lit.id) m_unlit.id = BuildGlProgram(GlProgramKind::Unlit, gles, &error);
  if (m_unlit.id) m_litCutout.id = BuildGlProgram(GlProgramKind::LitCutout, gles, &error);
  if (m_litCutout.id) m_unlitCutout.id = BuildGlProgram(GlProgramKind::UnlitCutout, gles, &error);
  if (m_unlitCutout.id) m_ui.id = BuildGlProgram(GlProgramKind::Ui, gles, &error);
  if (!m_ui.id) {
    LogError(Str("Graphics: shader build failed: ", error));
    return false;
  }
  m_lit.Locate();
  m_unlit.Locate();
  m_litCutout.Locate();
  m_unlitCutout.Locate();
  m_ui.Locate();
  // Without them full-screen pictures are left out; everything else still draws.
  m_screenCopy = BuildGlScreenProgram(false, gles, &error);
  // If the copy program builds and this one fails, plain screen copies still draw: DrawScreenItem
  // tests the id of the program it is about to use.
  if (m_screenCopy.id) m_oilPainting = BuildGlScreenProgram(true, gles, &error);
  if (!m_oilPainting.id) LogError(Str("Graphics: the full-screen picture programs failed: ", error));

  glGenVertexArrays(1, &m_uiVao);
  glGenBuffers(1, &m_uiVbo);
  glGenBuffers(1, &m_uiIbo);
  // The vertex array records the element buffer binding and, through glVertexAttribPointer, the
  // vertex buffer behind each attribute. Both buffers must be bound while it is being set up;
  // afterwards, binding m_uiVao brings the whole layout back.
  glBindVertexArray(m_uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uiIbo);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  // The four colour bytes are normalised, so 255 reaches the shader as 1.0.
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                        reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);

  // Left-handed world, clockwise front faces (seen on screen, x right and y up, they stay clockwise).
  glFrontFace(GL_CW);
  // Face winding, culled side and depth function are set once here and not again in BeginFrame, so
  // other drawing code in this context must leave them as they are. GL_LEQUAL lets a surface drawn
  // again at the same depth pass the test, which GL's default GL_LESS would reject.
  glCullFace(GL_BACK);
  glDepthFunc(GL_LEQUAL);
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  LogInfo(Str("Graphics: ", renderer ? renderer : "?", ", ", ver ? ver : "?"));
  return true;
}

// Switching blending off leaves the cached factors alone, because GL keeps them too: turning it on
// again with the same pair costs one glEnable and no new blend function.
void GlDevice::SetBlend(bool on, GLenum src, GLenum dst) {
  if (!on) {
    if (m_cache.blend != 0) glDisable(GL_BLEND);
    m_cache.blend = 0;
    return;
  }
  if (m_cache.blend != 1) glEnable(GL_BLEND);
  m_cache.blend = 1;
  if (m_cache.src != src || m_cache.dst != dst) {
    // Alpha accumulates as coverage whatever the colour factors, so a render texture's alpha stays
    // meaningful when it is shown again.
    glBlendFuncSeparate(src, dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_cache.src = src;
    m_cache.dst = dst;
  }
}

// Test and write are tracked separately, but GL writes no depth while the test is off. A draw that
// has to fill the depth buffer therefore needs both.
void GlDevice::SetDepth(bool test, bool write) {
  if (m_cache.depthTest != static_cast<int>(test)) {
    test ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    m_cache.depthTest = test;
  }
  if (m_cache.depthWrite != static_cast<int>(write)) {
    glDepthMask(write ? GL_TRUE : GL_FALSE);
    m_cache.depthWrite = write;
  }
}

void GlDevice::SetCull(bool cull) {
  if (m_cache.cull == static_cast<int>(cull)) return;
  cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
  m_cache.cull = cull;
}

void GlDevice::UseProgram(GLuint id) {
  if (m_cache.program == id) return;
  glUseProgram(id);
  m_cache.program = id;
}

// Null becomes the white texture, so an untextured draw shows its plain colour through the same
// shader. The bind goes to the active unit, which BeginFrame sets to 0, the unit the samplers
// read. EnsureGlTexture runs even when the bind is then skipped, because it supplies the name to
// compare.
void GlDevice::BindTexture(const Texture* t, const RenderTexture* forbidden) {
  // A camera never samples the texture it is drawing into (the result would be undefined).
  if (!t || t == forbidden) t = Texture::White().get();
  const GLuint name = EnsureGlTexture(*t);
  if (m_cache.texture == name) return;
  glBindTexture(GL_TEXTURE_2D, name);
  m_cache.texture = name;
}

void GlDevice::BindVao(GLuint vao) {
  if (m_cache.vao == vao) return;
  glBindVertexArray(vao);
  m_cache.vao = vao;
}

// A test switch that makes EnsureFrameTarget treat a complete framebuffer as a failed one.
bool g_refuseFrameBuffer = false;

// Resets the whole struct, so `failed` becomes false as well. A caller that wants the failure
// remembered sets it afterwards, as EnsureFrameTarget does.
void GlDevice::DeleteFrameTarget() {
  glDeleteFramebuffers(1, &m_frame.framebuffer);
  glDeleteTextures(1, &m_frame.color);
  glDeleteRenderbuffers(1, &m_frame.depth);
  m_frame = FrameTarget{};
  m_frameKept = false;
}

// Gives the memory back between frames. The next BeginFrame makes the buffer again and, since the
// old picture is gone, draws the whole window. With no buffer held it returns at once, which also
// leaves a recorded failure in place.
void GlDevice::ReleaseFrame() {
  if (!m_frame.framebuffer) return;
  DeleteFrameTarget();
  // The driver still holds the buffer as the target it last drew into until it draws into another one:
  // a clear of the window's back buffer (the next frame covers it whole) makes it let go. A whole clear,
  // not a scissored one, which a software driver would draw with a shader of its own to compile.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A clear obeys both the scissor and the colour mask, so both are opened first to make it cover
  // the whole back buffer.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT);
  glFlush();
  LogDebug("Graphics: the frame's own buffer is given up while the screen is quiet");
}

// Makes m_frame match the given size, creating it on first use and replacing only its storage on a
// resize. Returns false when the frame has to go straight into the window; after one failure that
// answer stands for the rest of the device's life, with no further attempts.
bool GlDevice::EnsureFrameTarget(int width, int height) {
  if (m_frame.failed) return false;
  if (m_frame.framebuffer && m_frame.width == width && m_frame.height == height) return true;
  // New storage has undefined contents, so there is no earlier picture left to draw over.
  m_frameKept = false;
  if (!m_frame.framebuffer) {
    glGenFramebuffers(1, &m_frame.framebuffer);
    glGenTextures(1, &m_frame.color);
    glGenRenderbuffers(1, &m_frame.depth);
  }
  glBindTexture(GL_TEXTURE_2D, m_frame.color);
  // Laid out as the window's pixels usually are (blue first), so the copy to the window can stay a copy.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, m_window.isGles() ? GL_RGBA : GL_BGRA,
               GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  // The binds above went past BindTexture. Marking the cached texture unknown makes the next draw
  // bind its own.
  m_cache.texture = ~0u;
  glBindRenderbuffer(GL_RENDERBUFFER, m_frame.depth);
  // Stencil is part of the format because canvas masks count their nesting there. The size must
  // equal the colour texture's.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, m_frame.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_frame.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_frame.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE || g_refuseFrameBuffer) {
    // A window without a depth buffer isn't reported here, because MakeGlDevice logs its own
    // message when it reacts to the failure.
    if (m_window.hasDepthBuffer())
      LogError("Graphics: the frame's own buffer cannot be made; every frame is drawn whole into the window");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    DeleteFrameTarget();
    // Has to follow DeleteFrameTarget, which resets the flag.
    m_frame.failed = true;
    return false;
  }
  m_frame.width = width;
  m_frame.height = height;
  return true;
}

// Intersects two rectangles. With r = (0, 0, 800, 600) and a redraw rectangle of (700, 500, 200,
// 200), the corners become (700, 500) and (800, 600), so the scissor is 100 by 100. Rectangles
// that don't meet would give a negative size, which GL rejects, so it is raised to 0 and nothing
// is drawn.
void GlDevice::ScissorWindow(const PixelRect& r) {
  const int x0 = std::max(r.x, m_redraw.x), y0 = std::max(r.y, m_redraw.y);
  const int x1 = std::min(r.x + r.width, m_redraw.x + m_redraw.width);
  const int y1 = std::min(r.y + r.height, m_redraw.y + m_redraw.height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

// Prepares the target and the state the frame's draws depend on. The cache is emptied before
// anything is drawn, and m_redraw must be known before the first ScissorWindow call, because that
// call clips to it.
void GlDevice::BeginFrame(int width, int height, const PixelRect& redraw) {
  DeleteGlGarbage();
  m_cache.Invalidate();
  m_drawCalls = 0;
  const bool own = width > 0 && height > 0 && EnsureFrameTarget(width, height);
  m_windowFb = own ? m_frame.framebuffer : 0;
  // Drawing only part of the window needs the last picture under it.
  m_redraw = own && m_frameKept ? redraw : PixelRect{0, 0, width, height};
  m_frameKept = false;
  glBindFramebuffer(GL_FRAMEBUFFER, m_windowFb);
  ScissorWindow(PixelRect{0, 0, width, height});
  glViewport(0, 0, width, height);
  // glClear obeys the colour, depth and stencil write masks. They are opened here because the last
  // frame may have ended with depth writes off.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  glStencilMask(0xFF);
  // Without any camera the window shows black, never last frame's leftovers.
  glClearColor(0, 0, 0, 1);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  // Textures are bound on unit 0 throughout, and the mainTex samplers are set to 0 to match.
  glActiveTexture(GL_TEXTURE0);
}

// Uploads what stays the same for a whole pass. glUniform writes to the program in use, so
// UseProgram has to come first.
void GlDevice::SetPassUniforms(MeshProgram& p, const CameraPass& pass) {
  UseProgram(p.id);
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &pass.view.viewProjection[0][0]);
  glUniform1i(p.mainTex, 0);
  // The location of uLightDir tells whether the program computes lighting. Without it the light,
  // ambient and camera position uploads are skipped together.
  if (p.lightDir >= 0) {
    const LightingState& l = pass.lighting;
    glUniform3f(p.lightDir, l.lightDirection.x, l.lightDirection.y, l.lightDirection.z);
    glUniform3f(p.lightColor, l.lightColor.r, l.lightColor.g, l.lightColor.b);
    glUniform3f(p.ambientSky, l.ambientSky.r, l.ambientSky.g, l.ambientSky.b);
    glUniform3f(p.ambientGround, l.ambientGround.r, l.ambientGround.g, l.ambientGround.b);
    glUniform3f(p.cameraPos, pass.view.position.x, pass.view.position.y, pass.view.position.z);
  }
}

// Draws one camera's items in the order given, which the caller has already sorted. A pass with a
// target texture goes to that texture; if its framebuffer can't be had, the pass is dropped rather
// than drawn into the window.
void GlDevice::DrawCamera(const CameraPass& pass, const std::vector<const DrawItem*>& items) {
  GLuint fb = m_windowFb;
  if (pass.target) {
    fb = EnsureGlTarget(*pass.target);
    if (!fb) return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fb);
  // The viewport only maps coordinates and doesn't limit glClear. The scissor set below is what
  // confines the clear, and it stays on while the items are drawn.
  glViewport(pass.viewportX, pass.viewportY, pass.viewportWidth, pass.viewportHeight);
  // A camera drawing part of the target clears only its part; in the window, only what is redrawn.
  const PixelRect viewport{pass.viewportX, pass.viewportY, pass.viewportWidth, pass.viewportHeight};
  if (pass.target) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport.x, viewport.y, viewport.width, viewport.height);
  } else {
    ScissorWindow(viewport);
  }
  GLbitfield clear = 0;
  if (pass.clearColor) {
    glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  if (pass.clearDepth) clear |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  if (clear) {
    // A transparent item drawn earlier may have left depth writes off, and the clear would then
    // leave depth untouched. The cache is updated by hand because this call doesn't go through
    // SetDepth.
    glDepthMask(GL_TRUE);
    m_cache.depthWrite = 1;
    glClear(clear);
  }
  ForgetPassUniforms();
  for (const DrawItem* item : items) DrawItemNow(*item, pass);
  glDisable(GL_SCISSOR_TEST);
  if (fb != m_windowFb) glBindFramebuffer(GL_FRAMEBUFFER, m_windowFb);
}

// Draws one item for a camera or for a canvas's mesh batch. An item without a mesh or material, or
// whose mesh has no vertex array, is skipped. Screen pictures branch off before the mesh state is
// set, since DrawScreenItem sets its own.
void GlDevice::DrawItemNow(const DrawItem& item, const CameraPass& pass) {
  if (!item.mesh || !item.material) return;
  const GLuint vao = EnsureGlMesh(*item.mesh);
  if (!vao) return;
  const MaterialState ms = ResolveMaterialState(*item.material);
  if (ms.program == ShaderProgram::ScreenCopy || ms.program == ShaderProgram::OilPainting) {
    DrawScreenItem(item, ms, pass);
    return;
  }
  // A negative cutoff means no alpha test, while 0 already selects the cutout program. Keeping the
  // test in separate programs spares opaque draws a shader that may discard, which can cost a GPU
  // its early depth rejection.
  const bool cutout = ms.cutoff >= 0.0f;
  MeshProgram& p = ms.lit ? (cutout ? m_litCutout : m_lit) : (cutout ? m_unlitCutout : m_unlit);
  if (!p.passSet) {
    SetPassUniforms(p, pass);
    p.passSet = true;
  }
  UseProgram(p.id);
  SetBlend(ms.blend, ToGl(ms.src), ToGl(ms.dst));
  SetDepth(true, ms.zWrite);
  // Either side can turn culling off: the material by not asking for it, or the item by being
  // two-sided.
  SetCull(ms.cullBack && !item.twoSided);
  // The item's own texture wins over the material's. The pass target is handed on so that
  // BindTexture can refuse to sample it.
  BindTexture(item.texture ? item.texture : ms.texture, pass.target);
  BindVao(vao);

  glUniformMatrix4fv(p.model, 1, GL_FALSE, &item.model[0][0]);
  // Normals need the inverse transpose to stay perpendicular under uneven scale. A model scaled by
  // (2, 1, 1) gives (0.5, 1, 1) here, where the model matrix itself would tilt slanted normals the
  // wrong way.
  const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.model)));
  glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, &normal[0][0]);
  glUniform4f(p.mainST, ms.mainTexST.x, ms.mainTexST.y, ms.mainTexST.z, ms.mainTexST.w);
  glUniform4f(p.color, ms.color.r, ms.color.g, ms.color.b, ms.color.a);
  glUniform1f(p.cutoff, ms.cutoff);
  glUniform1f(p.premultiply, ms.premultiply ? 1.0f : 0.0f);
  if (p.emission >= 0) glUniform3f(p.emission, ms.emission.r, ms.emission.g, ms.emission.b);
  if (p.gloss >= 0) glUniform1f(p.gloss, ms.glossiness);

  const uint32_t total = item.mesh->gpu().indexCount;
  // Clamping `first` before subtracting keeps the unsigned arithmetic from wrapping. With 36
  // indices, first 30 and count 12, 6 are drawn; a count of 0 means the rest of the mesh, and a
  // first of 40 becomes 36 and draws nothing.
  const uint32_t first = std::min(item.firstIndex, total);
  const uint32_t count = item.indexCount ? std::min(item.indexCount, total - first) : total - first;
  if (count == 0) return;
  const GLenum mode = item.mesh->topology() == MeshTopology::Lines ? GL_LINES : GL_TRIANGLES;
  glDrawElements(mode, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
  ++m_drawCalls;
}

// Draws a picture with the copy or oil painting program, without blending, depth or culling, so it
// replaces what lies under it. It uses the mesh's whole index range and not the item's part of it.
void GlDevice::DrawScreenItem(const DrawItem& item, const MaterialState& ms, const CameraPass& pass) {
  const GlScreenProgram& p = ms.program == ShaderProgram::OilPainting ? m_oilPainting : m_screenCopy;
  if (!p.id) return;
  const GLuint vao = EnsureGlMesh(*item.mesh);
  if (!vao) return;
  // The pass uniforms belong to the mesh programs; they are set again after this one.
  ForgetPassUniforms();
  UseProgram(p.id);
  SetBlend(false, GL_ONE, GL_ZERO);
  SetDepth(false, false);
  SetCull(false);
  const Texture* texture = item.texture ? item.texture : ms.texture;
  // The white texture is put in here, ahead of BindTexture, because the size of the final texture
  // is needed below for the area comparison and the texel step.
  if (!texture || texture == pass.target) texture = Texture::White().get();
  // Bound before PaintAtPictureSize, which draws with this vertex array and doesn't bind one
  // itself.
  BindVao(vao);
  // A picture smaller than the view is painted at its own size and then stretched: the filter's cost
  // follows the picture, not the screen.
  const bool painted = ms.program == ShaderProgram::OilPainting &&
                       texture->width() * texture->height() < pass.viewportWidth * pass.viewportHeight &&
                       m_screenCopy.id &&
                       PaintAtPictureSize(*texture, ms, static_cast<GLsizei>(item.mesh->gpu().indexCount));
  if (painted) {
    // Painting moved the framebuffer and viewport and switched the scissor test off. The scissor
    // rectangle itself was not changed, so enabling the test brings back the clipping that the
    // camera or batch had set.
    glBindFramebuffer(GL_FRAMEBUFFER, pass.target ? EnsureGlTarget(*pass.target) : m_windowFb);
    glViewport(pass.viewportX, pass.viewportY, pass.viewportWidth, pass.viewportHeight);
    glEnable(GL_SCISSOR_TEST);
    UseProgram(m_screenCopy.id);
    glBindTexture(GL_TEXTURE_2D, m_paint.texture);
    m_cache.texture = m_paint.texture;
    glUniform1i(m_screenCopy.mainTex, 0);
    // White, because the material's colour was already applied while painting; using it here again
    // would tint the picture twice.
    glUniform4f(m_screenCopy.color, 1, 1, 1, 1);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.mesh->gpu().indexCount), GL_UNSIGNED_INT, nullptr);
    ++m_drawCalls;
    return;
  }
  BindTexture(texture, pass.target);
  glUniform1i(p.mainTex, 0);
  glUniform4f(p.color, ms.color.r, ms.color.g, ms.color.b, ms.color.a);
  if (p.texel >= 0)
    glUniform2f(p.texel, 1.0f / static_cast<float>(texture->width()),
                1.0f / static_cast<float>(texture->height()));
  if (p.radius >= 0) glUniform1f(p.radius, ms.brushSize);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.mesh->gpu().indexCount), GL_UNSIGNED_INT, nullptr);
  ++m_drawCalls;
}

// Paints the picture through the oil filter into m_paint, one pixel per picture pixel, and leaves
// that framebuffer bound for the caller to replace. One target is kept and its storage is remade
// when the size differs, so pictures of the same size share it one after another.
bool GlDevice::PaintAtPictureSize(const Texture& picture, const MaterialState& ms, GLsizei indexCount) {
  const int w = picture.width(), h = picture.height();
  if (m_paint.width != w || m_paint.height != h) {
    if (!m_paint.framebuffer) glGenFramebuffers(1, &m_paint.framebuffer);
    if (!m_paint.texture) glGenTextures(1, &m_paint.texture);
    glBindTexture(GL_TEXTURE_2D, m_paint.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The result is stretched over a larger view, so it is sampled linearly; clamping keeps the
    // opposite edge from bleeding in at the borders.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, m_paint.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_paint.texture, 0);
    m_cache.texture = ~0u;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      // A size of 0 matches no real picture, so the next call sets the target up again instead of
      // using an incomplete one.
      m_paint.width = m_paint.height = 0;
      return false;
    }
    m_paint.width = w;
    m_paint.height = h;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, m_paint.framebuffer);
  // The scissor rectangle was chosen for the view and would cut into this smaller target.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, w, h);
  UseProgram(m_oilPainting.id);
  BindTexture(&picture, nullptr);
  glUniform1i(m_oilPainting.mainTex, 0);
  glUniform4f(m_oilPainting.color, ms.color.r, ms.color.g, ms.color.b, ms.color.a);
  glUniform2f(m_oilPainting.texel, 1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h));
  glUniform1f(m_oilPainting.radius, ms.brushSize);
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
  ++m_drawCalls;
  return true;
}

// Sets the state that canvas commands share. It runs before the first list and again after a mesh
// batch, which leaves its own program and vertex array behind. Scissor, stencil and blending are
// left out because each command sets them.
void GlDevice::BeginUiDrawing(int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, m_windowFb);
  glViewport(0, 0, width, height);
  UseProgram(m_ui.id);
  glUniform1i(m_ui.mainTex, 0);
  SetDepth(false, false);
  SetCull(false);
  BindVao(m_uiVao);
}

// Draws the canvases in list order over what the cameras drew. Depth is off, so a later list
// covers an earlier one.
void GlDevice::DrawUi(const std::vector<const UiDrawList*>& lists, int width, int height,
                      const LightingState& lighting) {
  m_uiLighting = lighting;
  BeginUiDrawing(width, height);
  for (const UiDrawList* list : lists) DrawUiList(*list, width, height);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Uploads a list's vertices and indices once, then draws its commands as ranges of them, in order.
// Lists share one pair of buffers, and each upload replaces the contents of the one before. A list
// without vertices, indices or commands draws nothing, not even its mesh batches.
void GlDevice::DrawUiList(const UiDrawList& list, int width, int height) {
  if (list.vertices.empty() || list.indices.empty() || list.commands.empty()) return;
  // Positions were laid out for the reference size; the projection stretches them onto the drawable.
  const float rw = list.referenceWidth > 0 ? list.referenceWidth : static_cast<float>(width);
  const float rh = list.referenceHeight > 0 ? list.referenceHeight : static_cast<float>(height);
  const Mat4 proj = glm::ortho(0.0f, rw, 0.0f, rh, -1.0f, 1.0f);
  glUniformMatrix4fv(m_ui.projection, 1, GL_FALSE, &proj[0][0]);
  // Pixels per reference unit. A 1920 pixel drawable with a reference width of 960 gives sx = 2.
  // The projection scales the vertices, but scissor rectangles are in pixels and need these
  // factors.
  const float sx = width / rw, sy = height / rh;

  // Indices that point past this list's vertices are dropped rather than read out of bounds.
  const auto vcount = static_cast<uint32_t>(list.vertices.size());
  const uint32_t* idx = list.indices.data();
  std::vector<uint32_t> safe;
  if (std::any_of(list.indices.begin(), list.indices.end(), [vcount](uint32_t i) { return i >= vcount; })) {
    // A bad index becomes 0 instead of being removed, so the positions of the others don't shift
    // and each command's firstIndex still points at its own range. The copy is made only when a
    // bad index exists.
    safe = list.indices;
    for (uint32_t& i : safe)
      if (i >= vcount) i = 0;
    idx = safe.data();
  }
  glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
               list.vertices.data(), GL_STREAM_DRAW);
  // The element buffer binding belongs to the bound vertex array, so m_uiVao must be current here
  // for the data to land in m_uiIbo.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)), idx,
               GL_STREAM_DRAW);

  // Only a list with masks reads the stencil, and it starts from a clear one. A list without any leaves
  // it alone: a clear within a partial redraw's rectangle costs a software driver a draw of its own.
  const bool masks = std::any_of(list.commands.begin(), list.commands.end(), [](const UiDrawCommand& c) {
    return c.meshBatch < 0 && c.mask != UiMaskOp::None;
  });
  if (masks) {
    // The clear writes through the stencil mask and inside the scissor, so both are set first. It
    // covers this frame's redraw rectangle, which is where the list can draw.
    glStencilMask(0xFF);
    ScissorWindow(PixelRect{0, 0, width, height});
    glClear(GL_STENCIL_BUFFER_BIT);
  }
  const auto total = static_cast<uint32_t>(list.indices.size());
  for (const UiDrawCommand& c : list.commands) {
    if (c.meshBatch >= 0) {
      // A batch number past the end of the list is skipped, and the commands after it still draw.
      if (static_cast<size_t>(c.meshBatch) < list.meshBatches.size()) {
        DrawUiMeshBatch(list.meshBatches[static_cast<size_t>(c.meshBatch)], width, height, sx, sy);
        // Back to the canvas's own drawing: its program, buffers and projection.
        BeginUiDrawing(width, height);
        glUniformMatrix4fv(m_ui.projection, 1, GL_FALSE, &proj[0][0]);
        glBindBuffer(GL_ARRAY_BUFFER, m_uiVbo);
      }
      continue;
    }
    const uint32_t first = std::min(c.firstIndex, total);
    const uint32_t count = std::min(c.indexCount, total - first);
    if (count == 0) continue;
    if (c.clip) {
      // The lower edges round down and the upper ones up, so a partly covered pixel stays visible.
      // At a scale of 2, a clip from 10.3 to 30.8 covers 20.6 to 61.6, which becomes 20 to 62, a
      // width of 42.
      const GLint x = static_cast<GLint>(std::floor(c.clipX * sx)),
                  y = static_cast<GLint>(std::floor(c.clipY * sy));
      const GLint x1 = static_cast<GLint>(std::ceil((c.clipX + c.clipWidth) * sx));
      const GLint y1 = static_cast<GLint>(std::ceil((c.clipY + c.clipHeight) * sy));
      ScissorWindow(PixelRect{x, y, std::max(0, x1 - x), std::max(0, y1 - y)});
    } else {
      ScissorWindow(PixelRect{0, 0, width, height});
    }
    // Push and Pop both raise this to 1/255. They have to agree: a mask shape must cover the same
    // pixels when it is taken away as when it was added, or counts would be left behind in the
    // stencil.
    float alphaClip = -1.0f;
    bool colour = true;
    switch (c.mask) {
      case UiMaskOp::None:
        glDisable(GL_STENCIL_TEST);
        break;
      // Nested masks count upwards. A mask with ref 1 draws where the stencil holds 0 and raises
      // it to 1; one inside it with ref 2 draws where it holds 1 and raises it to 2. The inner
      // mask thus marks only pixels that its parent covers.
      case UiMaskOp::Push:
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, c.stencilRef > 0 ? c.stencilRef - 1 : 0, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        alphaClip = 1.0f / 255.0f;
        colour = c.writeColor;
        break;
      // Undoes a Push by drawing the shape again: pixels holding the ref go back down by one, to
      // the parent's level. It writes no colour, since the shape is drawn here for its stencil
      // effect alone.
      case UiMaskOp::Pop:
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, c.stencilRef, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
        alphaClip = 1.0f / 255.0f;
        colour = false;
        break;
      // Draws where the stencil equals the ref and leaves the counts alone, so several commands
      // can follow one another inside the same mask.
      case UiMaskOp::Inside:
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_EQUAL, c.stencilRef, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        break;
      // The reverse of Inside: it draws where the count differs from the ref, which covers pixels
      // at a lower level as well as at a higher one.
      case UiMaskOp::Outside:
        glEnable(GL_STENCIL_TEST);
        glStencilFunc(GL_NOTEQUAL, c.stencilRef, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        break;
    }
    glColorMask(colour, colour, colour, colour);
    switch (c.blend) {
      case UiBlend::Alpha:
        SetBlend(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        break;
      case UiBlend::Additive:
        SetBlend(true, GL_SRC_ALPHA, GL_ONE);
        break;
      case UiBlend::Premultiplied:
        SetBlend(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
    }
    // The command's texture comes first, then the material's main texture, then the white one that
    // BindTexture puts in for null. A material also supplies the tint, which is otherwise white
    // and changes nothing.
    const Texture* tex = c.texture;
    Color tint{1, 1, 1, 1};
    if (c.material) {
      tint = c.material->GetColor("_Color");
      if (!tex) tex = c.material->mainTexture().get();
    }
    BindTexture(tex, nullptr);
    glUniform4f(m_ui.tint, tint.r, tint.g, tint.b, tint.a);
    glUniform1f(m_ui.alphaClip, alphaClip);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
    ++m_drawCalls;
  }
  glDisable(GL_STENCIL_TEST);
  // A clear in a later list or mesh batch obeys the masks, so a Pop as the last command must not
  // leave colour writes off.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// Draws 3D items inside a canvas through the same path as a camera's items, using the batch's own
// view and the lighting given to DrawUi. The stencil test is off, so canvas masks don't cut the
// batch; its clip rectangle does. The stencil's counts are left alone, so masks opened before the
// batch still hold after it.
void GlDevice::DrawUiMeshBatch(const UiMeshBatch& batch, int width, int height, float sx, float sy) {
  CameraPass pass;
  pass.view = batch.view;
  pass.lighting = m_uiLighting;
  pass.viewportWidth = width;
  pass.viewportHeight = height;
  // The batch was laid out for the list's reference size: the view maps that size onto the whole drawable.
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  if (batch.clip) {
    const GLint x = static_cast<GLint>(std::floor(batch.clipX * sx));
    const GLint y = static_cast<GLint>(std::floor(batch.clipY * sy));
    const GLint x1 = static_cast<GLint>(std::ceil((batch.clipX + batch.clipWidth) * sx));
    const GLint y1 = static_cast<GLint>(std::ceil((batch.clipY + batch.clipHeight) * sy));
    ScissorWindow(PixelRect{x, y, std::max(0, x1 - x), std::max(0, y1 - y)});
  } else {
    ScissorWindow(PixelRect{0, 0, width, height});
  }
  // Depth only matters among the batch's own items: the cameras' depth is gone inside the rectangle.
  glDepthMask(GL_TRUE);
  m_cache.depthWrite = 1;
  glClear(GL_DEPTH_BUFFER_BIT);
  std::vector<const DrawItem*> sorted;
  SortForDrawing(batch.items, sorted);
  // The mesh programs may still hold the view of a camera or an earlier batch. Forgetting again
  // after the loop keeps this batch's view from reaching the next user.
  ForgetPassUniforms();
  for (const DrawItem* item : sorted) DrawItemNow(*item, pass);
  ForgetPassUniforms();
  SetDepth(false, false);
  SetCull(false);
}

// Reads the framebuffer that is currently bound, from its bottom left corner. GL returns the
// bottom row first while the result starts at the top, so with a height of 3 output row 0 comes
// from raw row 2. An empty size returns false and leaves `rgba` untouched.
bool GlDevice::ReadPixelsFlipped(int width, int height, std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0) return false;
  std::vector<uint8_t> raw(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  rgba.resize(raw.size());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) std::memcpy(&rgba[y * row], &raw[(height - 1 - y) * row], row);
  return glGetError() == GL_NO_ERROR;
}

// With the frame's own buffer the picture can still be read after EndFrame. When frames go
// straight into the window, reading has to come before EndFrame, because the back buffer is
// undefined after the swap.
bool GlDevice::ReadFrame(int width, int height, std::vector<uint8_t>& rgba) {
  glBindFramebuffer(GL_FRAMEBUFFER, m_windowFb);
  if (!ReadPixelsFlipped(width, height, rgba)) return false;
  // The window is opaque whatever alpha the drawing left behind.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

// Reads the texture's own framebuffer and then binds the frame's target again, so drawing can go
// on afterwards. Alpha is returned as drawn, unlike in ReadFrame.
bool GlDevice::ReadTexture(RenderTexture& texture, std::vector<uint8_t>& rgba) {
  const GLuint fb = EnsureGlTarget(texture);
  if (!fb) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, fb);
  const bool ok = ReadPixelsFlipped(texture.width(), texture.height(), rgba);
  glBindFramebuffer(GL_FRAMEBUFFER, m_windowFb);
  return ok;
}

// Finishes the frame: reports a GL error, copies the frame buffer to the window if there is one,
// and swaps. Only a frame drawn into its own buffer is marked as kept, since a picture drawn
// straight into the window can't be drawn over later.
void GlDevice::EndFrame() {
  const GLenum err = glGetError();
  if (err != GL_NO_ERROR && !m_reportedError) {
    LogError(Str("Graphics: GL error 0x", std::hex, err, " during the frame"));
    m_reportedError = true;
  }
  if (m_windowFb) {
    // The whole picture goes to the window: what the swap leaves in its back buffer is undefined.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_windowFb);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A blit obeys the scissor of the framebuffer it draws to, and a rectangle left on would copy
    // just a part.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, m_frame.width, m_frame.height, 0, 0, m_frame.width, m_frame.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_frameKept = true;
  }
  m_window.SwapBuffers();
}

}  // namespace

// The switch is looked at when a frame buffer is being set up, so one that already exists at the
// right size stays in use. It covers devices made later too, until it is set back to false.
void RefuseFrameBufferForTests(bool refuse) {
  g_refuseFrameBuffer = refuse;
}

// Returns a device ready to draw, or null when the window has no GL context, Start fails or the
// window can't be remade. The frame buffer is tried out here because a window without depth can
// only be replaced before anything has been drawn into it.
std::unique_ptr<RenderDevice> MakeGlDevice(Window& window) {
  if (!window.glContext()) return nullptr;
  auto dev = std::make_unique<GlDevice>(window);
  if (!dev->Start()) return nullptr;
  if (!dev->needsWindowDepth(window.drawableWidth(), window.drawableHeight())) return dev;
  // The window was made without a depth buffer because frames draw into their own; without that buffer
  // the window needs one (a new window and context).
  LogError(
      "Graphics: the frame's own buffer cannot be made; the window is made again with a depth buffer and "
      "every frame is drawn whole into it");
  // The old device must go before the window is remade: its destructor deletes GL objects and
  // needs the context they were made in.
  dev.reset();
  if (!window.RemakeWithDepthBuffer()) return nullptr;
  dev = std::make_unique<GlDevice>(window);
  if (!dev->Start()) return nullptr;
  // Records the failure on the new device up front, so BeginFrame doesn't try the frame buffer
  // again and draws straight into the window, which now has depth.
  dev->DrawIntoTheWindow();
  return dev;
}

}  // namespace eng::detail
