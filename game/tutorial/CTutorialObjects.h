#pragma once
// Where the tutorial's rows find their objects and where those objects are on the overlay. A row names an
// object by a path of child names joined by "/": below the board root for World ("Node_3", "Piece_0"),
// below the "CanvasUI" canvas for UI ("Panel_Game/(Button)Finish"); ScreenPos names no object.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "game/data/TableEnums.h"

namespace eng {
class GameObject;
}

namespace mossgrove::CTutorialObjects {

/// The object at `path` for that kind of lookup, or null (not found, ScreenPos, no board or canvas).
eng::GameObject* GetGameObjectByName(std::string_view path, eTutorialObjectType type);
/// The canvas point of a board object: its world position seen by the main camera, as a position relative
/// to the "CanvasUI" canvas's centre (z 0). Nothing when the object or the main camera is missing.
std::optional<eng::Vec3> CanvasPoint(const eng::GameObject* obj);
/// A world position seen by the main camera, as above. Nothing without a main camera.
std::optional<eng::Vec3> CanvasPointOf(eng::Vec3 world);
/// Moves `from` in a straight line toward `to` by at most `maxStep`.
eng::Vec3 MoveTowards(eng::Vec3 from, eng::Vec3 to, float maxStep);
/// The row's item `index` read as a vector ("0,0,90"); (0, 0, 0) when it is missing or not a vector.
eng::Vec3 VectorOf(const std::vector<std::string>& names, size_t index);

}  // namespace mossgrove::CTutorialObjects
