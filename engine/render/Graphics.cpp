#include "engine/render/Graphics.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/detail/FrameSignature.h"
#include "engine/render/detail/Frustum.h"
#include "engine/render/detail/RedrawRegion.h"
#include "engine/render/detail/RenderDevice.h"
#include "engine/render/detail/RenderDeviceAccess.h"
#include "engine/render/detail/RenderQueueSort.h"

namespace eng {
namespace {

// One camera's share of a frame: its pass and what it draws, kept until the frame is drawn.
struct PassWork {
  detail::CameraPass pass;
  std::vector<DrawItem> items;
  std::vector<const DrawItem*> sorted;
};

struct State {
  std::unique_ptr<detail::RenderDevice> device;
  Window* window = nullptr;
  Graphics::CanvasSource canvasSource;
  const UiDrawList* overlay = nullptr;  // drawn over every canvas while set
  FrameStats stats;
  bool captureRequested = false;
  bool captureReady = false;
  std::vector<uint8_t> capture;
  int captureWidth = 0, captureHeight = 0;
  std::vector<PassWork> passes;  // one per camera, reused between frames
  // This frame's renderers, cameras and canvas lists, the lists reused between frames.
  std::vector<Renderer*> renderers;
  std::vector<Camera*> cameras;
  std::vector<const UiDrawList*> lists;
  std::vector<bool> drawPass;  // per pass of this frame: drawn (a render texture's may keep its picture)
  // What each render texture was last drawn from, by the texture's content id: a texture whose passes
  // would draw the same picture again keeps the one it holds.
  struct TargetMemo {
    uint64_t signature = 0;
    uint32_t framebuffer = 0, context = 0;
    int width = 0, height = 0;
    long frame = 0;
  };
  std::unordered_map<uint64_t, TargetMemo> targets;
  // What differs from the picture on screen, so a frame draws only that part of the window.
  detail::RedrawRegion region;
  bool redrawEveryFrame = false;
  bool presentedOnce = false;  // false: the next frame is drawn whatever its signature
  uint64_t presentedSignature = 0;
  long presentedFrames = 0;
  int quietFrames = 0;  // frames in a row without a new picture, counted up to Graphics::kQuietFrames
};

State& S() {
  static State s;
  return s;
}

detail::LightingState CurrentLighting() {
  detail::LightingState l;
  if (Light* light = Light::MainDirectional()) {
    l.lightDirection = glm::normalize(light->transform()->forward());
    const Color c = light->color();
    const float k = light->intensity();
    l.lightColor = Color{c.r * k, c.g * k, c.b * k, 1};
  }
  const float a = RenderSettings::ambientIntensity();
  const Color sky = RenderSettings::ambientSkyColor(), ground = RenderSettings::ambientGroundColor();
  l.ambientSky = Color{sky.r * a, sky.g * a, sky.b * a, 1};
  l.ambientGround = Color{ground.r * a, ground.g * a, ground.b * a, 1};
  return l;
}

detail::CameraPass MakePass(Camera& cam, int index, int screenW, int screenH) {
  detail::CameraPass pass;
  pass.target = cam.targetTexture();
  const ViewRect px = cam.pixelRect();
  const int tw = pass.target ? pass.target->width() : screenW;
  const int th = pass.target ? pass.target->height() : screenH;
  pass.viewportX = std::clamp(static_cast<int>(px.x + 0.5f), 0, tw);
  pass.viewportY = std::clamp(static_cast<int>(px.y + 0.5f), 0, th);
  pass.viewportWidth = std::clamp(static_cast<int>(px.width + 0.5f), 0, tw - pass.viewportX);
  pass.viewportHeight = std::clamp(static_cast<int>(px.height + 0.5f), 0, th - pass.viewportY);
  pass.clearColor = cam.clearFlags() == CameraClearFlags::SolidColor;
  pass.clearDepth = cam.clearFlags() != CameraClearFlags::Nothing;
  pass.background = cam.backgroundColor();
  RenderView& v = pass.view;
  Transform* t = cam.transform();
  v.position = t->position();
  v.forward = t->forward();
  v.up = t->up();
  v.view = cam.worldToCameraMatrix();
  v.projection = cam.projectionMatrix();
  v.viewProjection = v.projection * v.view;
  v.orthographic = cam.orthographic();
  v.pixelWidth = std::max(1, pass.viewportWidth);
  v.pixelHeight = std::max(1, pass.viewportHeight);
  v.index = index;
  return pass;
}

void ReportVisibility(const std::vector<Renderer*>& renderers) {
  struct Change {
    ObjectRef<GameObject> object;
    bool visible;
  };
  std::vector<Change> changes;
  for (Renderer* r : renderers) {
    const int c = r->TakeVisibilityChange();
    if (c != 0 && r->gameObject()) changes.push_back({r->gameObject(), c > 0});
  }
  // Behaviours may create or destroy objects here: the renderer list is no longer walked.
  for (const Change& c : changes) {
    GameObject* go = c.object.get();
    if (!go) continue;
    std::vector<ObjectRef<Behaviour>> behaviours;
    for (Behaviour* b : go->GetComponents<Behaviour>()) behaviours.emplace_back(b);
    for (auto& ref : behaviours) {
      Behaviour* b = ref.get();
      if (!b || !b->isActiveAndEnabled()) continue;
      if (c.visible)
        b->OnBecameVisible();
      else
        b->OnBecameInvisible();
    }
  }
}

// The part of the window this frame draws: what changed since the picture shown, or all of it.
detail::PixelRect RedrawRect(State& s, int width, int height, size_t passCount, bool whole) {
  const detail::PixelRect window{0, 0, width, height};
  // Benchmarks of the frame's cost draw it whole; so does a headless run, which draws nothing anyway.
  if (s.device->isNull() || s.redrawEveryFrame) {
    s.region.Forget();
    return window;
  }
  s.region.Begin(width, height);
  for (size_t i = 0; i < passCount; ++i) {
    const PassWork& work = s.passes[i];
    if (!work.pass.target) s.region.AddPass(work.pass, work.items, work.sorted);
  }
  s.region.AddUi(s.lists);
  const detail::PixelRect changed = s.region.Take(s.device->keepsFrame(width, height));
  return whole ? window : changed;
}

bool SamplesRenderTexture(const Texture* t) {
  return t && t->isRenderTexture();
}

// True when a pass's picture may depend on another render texture's pixels, which change without the
// texture's version moving: such a pass is drawn every frame.
bool SamplesRenderTexture(const std::vector<const DrawItem*>& items) {
  for (const DrawItem* item : items) {
    if (SamplesRenderTexture(item->texture)) return true;
    if (!item->material) continue;
    for (const auto& [name, texture] : item->material->textures())
      if (SamplesRenderTexture(texture.get())) return true;
  }
  return false;
}

// A frame that showed nothing new: once the screen has been quiet long enough, the device's frame
// buffer goes until the next picture.
void CountQuietFrame(State& s) {
  if (s.quietFrames >= Graphics::kQuietFrames || ++s.quietFrames < Graphics::kQuietFrames) return;
  s.device->ReleaseFrame();
}

}  // namespace

namespace detail {
RenderDevice* CurrentDevice() {
  return S().device.get();
}
}  // namespace detail

bool Graphics::Init(Window* window) {
  State& s = S();
  s.quietFrames = 0;
  s.region.Forget();
  s.presentedOnce = false;
  s.targets.clear();
  s.device.reset();
  s.window = window;
  if (window) {
    s.device = detail::MakeGlDevice(*window);
    if (s.device) {
      Screen::SetSize(window->drawableWidth(), window->drawableHeight());
      return true;
    }
    LogError("Graphics: the window's GL context is unusable; drawing nothing");
    s.window = nullptr;
  }
  s.device = detail::MakeNullDevice();
  return false;
}

void Graphics::InitNull() {
  State& s = S();
  s.quietFrames = 0;
  s.region.Forget();
  s.presentedOnce = false;
  s.targets.clear();
  s.device = detail::MakeNullDevice();
  s.window = nullptr;
}

void Graphics::Shutdown() {
  State& s = S();
  s.quietFrames = 0;
  s.region.Forget();
  s.device.reset();
  s.passes.clear();
  s.renderers.clear();
  s.cameras.clear();
  s.lists.clear();
  s.overlay = nullptr;
  s.targets.clear();
  s.presentedOnce = false;
  s.redrawEveryFrame = false;
  s.window = nullptr;
  s.captureRequested = s.captureReady = false;
  s.capture.clear();
}

bool Graphics::isNull() {
  return !S().device || S().device->isNull();
}
bool Graphics::isStarted() {
  return S().device != nullptr;
}

void Graphics::SetCanvasSource(CanvasSource source) {
  S().canvasSource = std::move(source);
}

void Graphics::RequestCapture() {
  S().captureRequested = true;
  S().captureReady = false;
}

bool Graphics::TakeCapture(std::vector<uint8_t>& rgba, int& width, int& height) {
  State& s = S();
  if (!s.captureReady) return false;
  rgba.swap(s.capture);
  width = s.captureWidth;
  height = s.captureHeight;
  s.captureReady = false;
  s.capture.clear();
  return true;
}

const FrameStats& Graphics::lastFrameStats() {
  return S().stats;
}

void Graphics::WaitForGpu() {
  if (S().device) S().device->Finish();
}

void Graphics::SetOverlay(const UiDrawList* list) {
  S().overlay = list;
}

void Graphics::RenderFrame() {
  State& s = S();
  if (!s.device) return;
  s.stats = FrameStats{};
  std::vector<Renderer*>& renderers = s.renderers;
  Renderer::AllInto(renderers);
  const float dt = Time::deltaTime();
  for (Renderer* r : renderers)
    if (r->isActiveAndEnabled()) r->PrepareFrame(dt);

  const bool screenshotDue = Screenshot::DueNow();
  if (s.window && !s.window->shouldDraw() && !screenshotDue) {
    CountQuietFrame(s);
    return;
  }

  const int width = s.window ? s.window->drawableWidth() : Screen::width();
  const int height = s.window ? s.window->drawableHeight() : Screen::height();

  // Everything the frame would draw is collected first; it is drawn only when it differs from the
  // picture on screen.
  const detail::LightingState lighting = CurrentLighting();
  std::vector<Camera*>& cameras = s.cameras;
  Camera::allCamerasInto(cameras);
  if (s.passes.size() < cameras.size()) s.passes.resize(cameras.size());
  size_t passCount = 0;
  for (size_t ci = 0; ci < cameras.size(); ++ci) {
    Camera& cam = *cameras[ci];
    PassWork& work = s.passes[passCount];
    work.pass = MakePass(cam, static_cast<int>(ci), width, height);
    if (work.pass.viewportWidth <= 0 || work.pass.viewportHeight <= 0) continue;
    work.pass.lighting = lighting;
    const detail::Frustum frustum = detail::Frustum::FromMatrix(work.pass.view.viewProjection);
    const uint32_t mask = cam.cullingMask();
    work.items.clear();
    for (Renderer* r : renderers) {
      if (!r->isActiveAndEnabled() || r->drawnByCanvas()) continue;
      const int layer = r->gameObject()->layer();
      if (layer < 0 || layer >= 32 || !(mask & (1u << layer))) continue;
      if (!r->hasBounds() || !frustum.Intersects(r->worldBounds())) {
        ++s.stats.culled;
        continue;
      }
      r->MarkSeen();
      r->CollectDraws(work.pass.view, work.items);
    }
    for (size_t i = 0; i < work.items.size(); ++i) work.items[i].sequence = i;
    detail::SortForDrawing(work.items, work.sorted);
    ++passCount;
    ++s.stats.cameras;
    s.stats.drawItems += static_cast<uint32_t>(work.items.size());
  }

  std::vector<const UiDrawList*>& lists = s.lists;
  lists.clear();
  if (s.canvasSource) s.canvasSource(lists);
  std::erase(lists, nullptr);
  std::stable_sort(lists.begin(), lists.end(), [](const UiDrawList* a, const UiDrawList* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  if (s.overlay) lists.push_back(s.overlay);
  s.stats.canvasLists = static_cast<uint32_t>(lists.size());

  detail::FrameSignature signature(width, height);
  for (size_t i = 0; i < passCount; ++i) signature.AddPass(s.passes[i].pass, s.passes[i].sorted);
  signature.AddUi(lists);
  const bool windowAsks = s.window && s.window->TakeRedrawRequest();
  const bool due = !s.presentedOnce || signature.value() != s.presentedSignature || s.captureRequested ||
                   screenshotDue || windowAsks || s.redrawEveryFrame;
  if (due) {
    // A size whose frame buffer cannot be made, in a window without a depth buffer: the device starts
    // again on a window made again with one. Asked only when drawing, so a frame buffer given up while
    // quiet is not made again before it is needed.
    if (s.window && s.device->needsWindowDepth(width, height)) Init(s.window);
    detail::RenderDevice& dev = *s.device;
    s.quietFrames = 0;
    // A render texture's passes are drawn again only when their picture changed (the tray's piece
    // pictures stand still while the ball runs); every camera drawing into one texture counts.
    std::unordered_map<uint64_t, detail::FrameSignature> targetSignatures;
    std::unordered_map<uint64_t, bool> targetVolatile;
    for (size_t i = 0; i < passCount; ++i) {
      const PassWork& work = s.passes[i];
      if (!work.pass.target) continue;
      const uint64_t id = work.pass.target->contentId().value();
      auto [it, added] =
          targetSignatures.try_emplace(id, work.pass.target->width(), work.pass.target->height());
      it->second.AddPass(work.pass, work.sorted);
      targetVolatile[id] = targetVolatile[id] || SamplesRenderTexture(work.sorted);
    }
    std::unordered_map<uint64_t, bool> skip;
    for (const auto& [id, sig] : targetSignatures) {
      auto memo = s.targets.find(id);
      skip[id] = !s.redrawEveryFrame && !targetVolatile[id] && memo != s.targets.end() &&
                 memo->second.signature == sig.value();
    }
    std::vector<bool>& drawPass = s.drawPass;
    drawPass.assign(passCount, true);
    bool targetDrawn = false;
    for (size_t i = 0; i < passCount; ++i) {
      const PassWork& work = s.passes[i];
      if (!work.pass.target) continue;
      const RenderTexture& rt = *work.pass.target;
      const uint64_t id = rt.contentId().value();
      auto memo = s.targets.find(id);
      const bool intact = memo != s.targets.end() && rt.target().framebuffer == memo->second.framebuffer &&
                          rt.target().context == memo->second.context && rt.width() == memo->second.width &&
                          rt.height() == memo->second.height;
      drawPass[i] = !(skip[id] && intact);
      targetDrawn = targetDrawn || drawPass[i];
    }
    const detail::PixelRect redraw = RedrawRect(s, width, height, passCount, windowAsks || targetDrawn);
    dev.BeginFrame(width, height, redraw);
    for (size_t i = 0; i < passCount; ++i)
      if (drawPass[i]) dev.DrawCamera(s.passes[i].pass, s.passes[i].sorted);
    for (const auto& [id, sig] : targetSignatures) {
      State::TargetMemo& m = s.targets[id];
      m.signature = sig.value();
      m.frame = s.presentedFrames;
    }
    for (size_t i = 0; i < passCount; ++i) {
      const PassWork& work = s.passes[i];
      if (!work.pass.target) continue;
      State::TargetMemo& m = s.targets[work.pass.target->contentId().value()];
      m.framebuffer = work.pass.target->target().framebuffer;
      m.context = work.pass.target->target().context;
      m.width = work.pass.target->width();
      m.height = work.pass.target->height();
    }
    std::erase_if(s.targets, [&](const auto& entry) { return entry.second.frame != s.presentedFrames; });
    if (!lists.empty()) dev.DrawUi(lists, width, height, lighting);
    if (s.captureRequested || screenshotDue) DeliverCaptures(screenshotDue, width, height);
    dev.EndFrame();
    s.stats.drawCalls = dev.drawCalls();
    s.stats.redrawnPixels = redraw.area();
    s.stats.drawn = !dev.isNull();
    s.stats.presented = true;
    s.presentedOnce = true;
    s.presentedSignature = signature.value();
    ++s.presentedFrames;
  } else {
    CountQuietFrame(s);
  }
  ReportVisibility(renderers);
}

void Graphics::DeliverCaptures(bool screenshotDue, int width, int height) {
  State& s = S();
  detail::RenderDevice& dev = *s.device;
  std::vector<uint8_t> frame;
  const bool ok = dev.ReadFrame(width, height, frame);
  if (screenshotDue) {
    if (ok)
      Screenshot::Deliver(frame.data(), width, height);
    else
      Screenshot::Fail(dev.isNull() ? "there is no window to capture (headless run)"
                                    : "the frame could not be read");
  }
  // A request is answered by this frame either way: one that cannot be read (the null device) must not
  // keep every later frame drawing.
  if (s.captureRequested && ok) {
    s.capture = std::move(frame);
    s.captureWidth = width;
    s.captureHeight = height;
    s.captureReady = true;
  }
  s.captureRequested = false;
}

void Graphics::SetRedrawEveryFrame(bool every) {
  S().redrawEveryFrame = every;
}

long Graphics::presentedFrames() {
  return S().presentedFrames;
}

void Graphics::Invalidate() {
  S().presentedOnce = false;
  S().region.Forget();
  S().targets.clear();
}

}  // namespace eng
