#pragma once
// Breakable marks an object whose mesh a PlaneCutter may cut, and says how its halves behave. The object
// needs a MeshFilter with a mesh, a MeshRenderer and a collider (so the plane's trigger can touch it).
// It is data only, copied with its object by Instantiate, so a template's breakable parts stay breakable
// in every copy; each half of a cut carries a copy of it too, so halves can be cut again.
//
// A cut (Cut) makes two new objects next to the cut one: same parent, local placement, layer, tag and
// renderer settings, each with its half of the mesh (MeshSlicer), the same materials plus the cap's, a box
// collider around its half and a FragmentDrift that moves it away from the plane a little. The cut object
// itself is switched off at once and destroyed at the end of the frame; its children go with it. Because
// the halves are siblings of the cut object, destroying the tree the object was part of removes them too.
//
// Content can ask for the component in a template node's "components" list:
//   {"type": "Breakable", "spread": 0.25, "spin": 30, "settle": 4, "capColor": "5A4636"}
// which AddFromTemplate (the template builder's component hook) reads.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/cut/SlicePlane.h"
#include "engine/render/Material.h"

namespace eng::cut {

class Breakable : public Copyable<Breakable> {
 public:
  /// How far each half drifts away from the plane in all, as a share of the cut object's world size.
  float spread = 0.25f;
  /// How far each half turns in all, in degrees (the two halves turn opposite ways).
  float spin = 30.0f;
  /// How quickly the drift eases out (per second): the halves have covered 63% of their way after
  /// 1 / settle seconds.
  float settle = 4.0f;
  /// Draws the cut faces; none: the cap colour below, else the renderer's first material.
  std::shared_ptr<Material> capMaterial;
  /// A colour for the cut faces: a copy of the renderer's first material in this colour, made at the
  /// first cut and shared by every half after it.
  std::optional<Color> capColor;

  struct Pieces {
    GameObject* above = nullptr;  // on the side the plane's normal points to
    GameObject* below = nullptr;
  };

  /// Cuts this object along a plane given in world space. None when the plane misses the mesh (the object
  /// is left exactly as it was) or the object has no mesh to cut. `capOverride` draws the cut faces of
  /// this cut instead of the object's own choice.
  std::optional<Pieces> Cut(const SlicePlane& worldPlane,
                            const std::shared_ptr<Material>& capOverride = nullptr);

  /// The template builder's component hook: adds a Breakable to `object` when `component` is of type
  /// "Breakable" (answers true), reading the optional fields shown above.
  static bool AddFromTemplate(GameObject& object, const nlohmann::json& component);
  /// Adds a Breakable to every object of the tree that has a MeshFilter and none yet; answers how many.
  static int MakeTreeBreakable(GameObject& root);

 private:
  std::shared_ptr<Material> CapMaterialFor(const std::shared_ptr<Material>& first);
};

}  // namespace eng::cut
