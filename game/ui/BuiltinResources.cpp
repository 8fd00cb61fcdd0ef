/*
 * Supplies the loading panel and a few shapes from data held in the code. Load parses the embedded
 * panel text and resolves the sprites it names through Sprite. Sprite draws a builtin shape on its
 * first request, keeps it in one shared map and returns the same sprite afterwards; names without
 * the prefix go to the atlas cache. Shape computes the picture, one alpha value per pixel from the
 * distance to the outline.
 */
#include "game/ui/BuiltinResources.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiTreeReader.h"
#include "game/ui/CUIAtlasCache.h"
#include "game/util/GameState.h"

namespace mossgrove {
namespace {

// The loading screen: a cream page with the game's name, a leaf-green bar on a warm track, and a line
// in each language. Laid out for the 1080 × 1920 canvas.
constexpr const char* kLoadingPanel = R"json({
  "name": "Panel_FullScreen_Loading",
  "rect": {"anchor": "stretch", "size": [0, 0]},
  "image": {"color": "FFF8EC"},
  "children": [
    {"name": "Hill", "rect": {"anchor": "bottom", "pivot": [0.5, 0], "pos": [0, -560], "size": [1600, 900]},
     "image": {"sprite": "builtin/circle", "color": "D9EBA8", "raycastTarget": false}},
    {"name": "HillFront", "rect": {"anchor": "bottom", "pivot": [0.5, 0], "pos": [-420, -600], "size": [1200, 760]},
     "image": {"sprite": "builtin/circle", "color": "B4DD43", "raycastTarget": false}},
    {"name": "Title", "rect": {"anchor": "center", "pos": [0, 330], "size": [960, 160]},
     "text": {"text": "Mossgrove", "font": "MAXWELL BOLD", "size": 120, "color": "3A332C", "alignment": "middle-center", "raycastTarget": false}},
    {"name": "Apple", "rect": {"anchor": "center", "pos": [0, 120], "size": [150, 150]},
     "image": {"sprite": "builtin/circle", "color": "F93838", "raycastTarget": false},
     "children": [
       {"name": "Leaf", "rect": {"anchor": "top", "pos": [28, 18], "size": [56, 34], "rotation": [0, 0, 28]},
        "image": {"sprite": "builtin/circle", "color": "6FA83A", "raycastTarget": false}},
       {"name": "Shine", "rect": {"anchor": "center", "pos": [-34, 30], "size": [34, 34]},
        "image": {"sprite": "builtin/circle", "color": "FFFFFF66", "raycastTarget": false}}
     ]},
    {"name": "(Slider)Progress", "rect": {"anchor": "center", "pos": [0, -210], "size": [760, 48]},
     "slider": {"interactable": false, "transition": "none", "min": 0, "max": 1, "value": 0,
                "fill": "Fill Area/Fill"},
     "children": [
       {"name": "Background", "rect": {"anchor": "stretch", "size": [0, 0]},
        "image": {"sprite": "builtin/round22", "type": "sliced", "color": "E6DAC6", "raycastTarget": false}},
       {"name": "Fill Area", "rect": {"anchor": "stretch", "size": [0, 0]},
        "children": [
          {"name": "Fill", "rect": {"anchor": "stretch", "size": [0, 0]},
           "image": {"sprite": "builtin/round22", "type": "sliced", "color": "8DBE2E", "raycastTarget": false}}
        ]}
     ]},
    {"name": "(Text)Loading_EN", "rect": {"anchor": "center", "pos": [0, -300], "size": [900, 80]},
     "text": {"text": "Loading…", "size": 48, "color": "6B6258", "alignment": "middle-center", "raycastTarget": false}},
    {"name": "(Text)Loading_JP", "rect": {"anchor": "center", "pos": [0, -300], "size": [900, 80]},
     "text": {"text": "読み込み中…", "size": 48, "color": "6B6258", "alignment": "middle-center", "raycastTarget": false}}
  ]
})json";

// A white shape with a one-pixel soft edge, drawn from its signed distance.
std::shared_ptr<eng::Texture> Shape(int size, float radius, float ringWidth, float gapDegrees) {
  // Every texel starts white and only alpha is written below, so bilinear filtering at the edge
  // blends no darker colour in.
  std::vector<uint8_t> rgba(size_t(size) * size * 4, 255);
  const float half = size * 0.5f;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float px = x + 0.5f - half, py = y + 0.5f - half;
      // Rounded square of half-width `half` with corner `radius`.
      float qx = std::fabs(px) - (half - radius), qy = std::fabs(py) - (half - radius);
      // Negative inside, positive outside. For round22 (half 24, radius 22) the corner pixel has
      // qx = qy = 21.5, so 30.4 - 22 gives 8.4 and no alpha. The leftmost pixel at mid-height has
      // qx = 21.5, qy = -1.5, giving -0.5 and full alpha.
      float outside =
          std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
      // The ramp is one pixel wide: distance -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
      float a = std::clamp(0.5f - outside, 0.0f, 1.0f);
      if (ringWidth > 0) {
        // "ring" has radius 128 and width 26, so its hole begins 102 from the centre. At 100,
        // outside is -28 and inner is 2, which clears the pixel; at 115, inner is -13 and the
        // pixel stays.
        float inner = -outside - ringWidth;  // positive inside the hole
        a *= std::clamp(0.5f - inner, 0.0f, 1.0f);
        float angle = std::atan2(py, px) * 180.0f / 3.14159265f;
        // atan2 gives -180 to 180; a negative angle would pass the test below and turn alpha
        // negative.
        if (angle < 0) angle += 360.0f;
        // With a gap of 90, a pixel at 45 degrees keeps half its alpha. A gap of 0 never passes
        // the test, so nothing divides by zero.
        if (angle < gapDegrees) a *= angle / gapDegrees;  // the ring fades into its tail
      }
      rgba[(size_t(y) * size + x) * 4 + 3] = static_cast<uint8_t>(std::lround(a * 255.0f));
    }
  }
  auto t = std::make_shared<eng::Texture>(size, size, std::move(rgba));
  t->SetFilterMode(eng::FilterMode::Bilinear);
  t->SetReleasePixelsAfterUpload(true);  // only ever drawn, like a package's picture
  return t;
}

// A slice border must cover the corner radius, or stretching would distort the curve: round36 has
// 40 on each side of 96, leaving 16 to stretch, and round22 has 23 of 48, leaving 2. Radius 128 on
// size 256 makes the rounded square a full circle.
std::shared_ptr<eng::Sprite> MakeShape(std::string_view name) {
  if (name == "round36") {
    return std::make_shared<eng::Sprite>(Shape(96, 36, 0, 0), eng::Rect{0, 0, 96, 96}, eng::Vec2(0.5f),
                                         100.0f, eng::Vec4(40.0f));
  }
  if (name == "round22") {
    return std::make_shared<eng::Sprite>(Shape(48, 22, 0, 0), eng::Rect{0, 0, 48, 48}, eng::Vec2(0.5f),
                                         100.0f, eng::Vec4(23.0f));
  }
  if (name == "circle") return std::make_shared<eng::Sprite>(Shape(256, 128, 0, 0));
  if (name == "ring") return std::make_shared<eng::Sprite>(Shape(256, 128, 26, 90));
  return nullptr;
}

using ShapeMap = std::map<std::string, std::shared_ptr<eng::Sprite>, std::less<>>;
// Built on the first call, so its use does not depend on the order in which file-level statics are
// set up.
ShapeMap& Shapes() {
  static ShapeMap shapes;
  return shapes;
}
// Clearing drops only the map's share; a sprite still held elsewhere lives on.
const GameStatic kShapes{"BuiltinResources::shapes", [] { Shapes().clear(); },
                         [] { return Shapes().empty(); }};

}  // namespace

std::shared_ptr<eng::Sprite> BuiltinResources::Sprite(std::string_view name) {
  constexpr std::string_view kPrefix = "builtin/";
  if (name.substr(0, kPrefix.size()) != kPrefix) return CUIAtlasCache::Find(name);
  auto& shapes = Shapes();
  std::string_view shape = name.substr(kPrefix.size());
  auto it = shapes.find(shape);
  if (it != shapes.end()) return it->second;
  auto made = MakeShape(shape);
  if (made) shapes.emplace(std::string(shape), made);
  return made;
}

AssetPtr BuiltinResources::Load(const std::string& name) {
  if (name != "Loading/Panel_FullScreen_Loading") return nullptr;
  eng::ui::UiTreeOptions options;
  options.label = "built-in " + name;
  options.sprites = [](std::string_view s) { return Sprite(s); };
  auto tree = eng::ui::UiTreeReader::Parse(kLoadingPanel, options);
  if (!tree) return nullptr;
  auto asset = std::make_shared<Asset>();
  asset->kind = eng::PackageKind::Ui;
  // Read before the next line moves the tree away.
  asset->path = tree->name();
  asset->prefab = std::move(tree);
  return asset;
}

}  // namespace mossgrove
