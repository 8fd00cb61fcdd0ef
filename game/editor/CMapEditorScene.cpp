/*
 * Sets up the map editor from a size text. ParseSize turns the text into checked dimensions, and
 * Load puts them on a CreateMap inside a fresh scene, then aims the camera at the middle of the
 * grid. The scene is replaced before the board view is made, so that the view's objects land in
 * the new scene.
 */
#include "game/editor/CMapEditorScene.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/board/CBoardView.h"
#include "game/board/CMapController.h"
#include "game/data/Constants.h"
#include "game/editor/CreateMap.h"

namespace mossgrove {

bool CMapEditorScene::ParseSize(const std::string& text, MapEditorSettings& out, std::string* why) {
  int32_t v[3] = {0, 0, 0};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 3; ++i) {
    auto [next, ec] = std::from_chars(p, end, v[i]);
    const bool last = i == 2;
    // A comma must follow the first two numbers and nothing may follow the third: "5,3,4" passes,
    // while "5,3", "5,3,4," and "5, 3,4" fail.
    if (ec != std::errc() || v[i] < 1 || v[i] > kMaxSide ||
        (last ? next != end : (next == end || *next != ','))) {
      if (why)
        *why = eng::Str("'", text, "' is not W,H,D: three whole numbers from 1 to ", kMaxSide,
                        " separated by commas");
      return false;
    }
    p = last ? next : next + 1;
  }
  // Written only after all three numbers pass, so a failed parse leaves out unchanged.
  out.width = v[0];
  out.height = v[1];
  out.deep = v[2];
  return true;
}

CreateMap* CMapEditorScene::Load(const MapEditorSettings& settings) {
  eng::World::ReplaceScene(std::make_unique<eng::Scene>("MapEditor"));
  CBoardView::Create();
  eng::GameObject* gameRoot = CMapController::ARGameRoot.get();
  eng::GameObject* root = eng::GameObject::Create("Root", gameRoot ? gameRoot->transform() : nullptr);
  eng::GameObject* grid = eng::GameObject::Create("CreateMap", root->transform());
  // Authoring units on the grid, board units above it: one step of offset 1 is one board grid step.
  grid->transform()->SetLocalScale(eng::Vec3(Constants::SCALE));
  auto* map = grid->AddComponent<CreateMap>();
  // Set before the grid's first frame, because Start builds from these values.
  map->size = {settings.width, settings.height, settings.deep};
  map->offset = settings.offset;
  map->mapOutFile = settings.mapOut;
  const eng::Vec3 centre = map->Centre() * Constants::SCALE;
  CBoardView::Frame(centre, eng::Vec2(centre.x, centre.z));
  eng::LogInfo(eng::Str("Map editor: a ", settings.width, " x ", settings.height, " x ", settings.deep,
                        " grid, offset ", settings.offset,
                        "; a click switches a marker or a line off and on, space writes the rows"));
  return map;
}

}  // namespace mossgrove
