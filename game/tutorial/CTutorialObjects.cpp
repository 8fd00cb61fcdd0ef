/*
 * Resolves row paths to scene objects and projects world positions through the main camera onto
 * the canvas. CanvasPoint hands an object's position to CanvasPointOf. The functions keep no state
 * and report a missing object or camera as null or an empty optional.
 */
#include "game/tutorial/CTutorialObjects.h"

#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/board/CMapController.h"
#include "game/data/CSVHelper.h"
#include "game/ui/UIManager.h"
#include "game/util/Utility.h"

namespace mossgrove::CTutorialObjects {

eng::GameObject* GetGameObjectByName(std::string_view path, eTutorialObjectType type) {
  eng::Transform* root = nullptr;
  if (type == eTutorialObjectType::World) {
    if (eng::GameObject* board = CMapController::Root.get()) root = board->transform();
  } else if (type == eTutorialObjectType::UI) {
    if (UIManager* ui = UIManager::Instance()) root = ui->Canvan2DRoot();
  }
  // ScreenPos sets no root above, so it ends here too.
  if (!root || path.empty()) return nullptr;
  eng::Transform* t = root->Find(path);
  return t ? t->gameObject() : nullptr;
}

std::optional<eng::Vec3> CanvasPointOf(eng::Vec3 world) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return std::nullopt;
  UIManager* ui = UIManager::Instance();
  eng::ui::RectTransform* canvas = ui ? ui->Canvan2DRoot() : nullptr;
  // Without a canvas, a size of 1080 by 1920 is used and a point still comes out.
  const eng::Vec2 canvasSize = canvas ? canvas->size() : eng::Vec2(1080.0f, 1920.0f);
  const eng::Vec2 screen(static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height()));
  return Utility::ScreenToCanvasPosition(canvasSize, cam->WorldToScreenPoint(world), screen);
}

std::optional<eng::Vec3> CanvasPoint(const eng::GameObject* obj) {
  if (!obj) return std::nullopt;
  return CanvasPointOf(obj->transform()->position());
}

eng::Vec3 MoveTowards(eng::Vec3 from, eng::Vec3 to, float maxStep) {
  const eng::Vec3 d = to - from;
  const float len = glm::length(d);
  // Prevents overshoot and division by zero. From (0, 0, 0) to (3, 4, 0) the length is 5: a
  // maxStep of 2 gives (1.2, 1.6, 0), and 5 or more gives the target itself.
  if (len <= maxStep || len == 0.0f) return to;
  return from + d / len * maxStep;
}

eng::Vec3 VectorOf(const std::vector<std::string>& names, size_t index) {
  if (index >= names.size()) return eng::Vec3(0.0f);
  return CSVHelper::TransToVector3(names[index], ",");
}

}  // namespace mossgrove::CTutorialObjects
