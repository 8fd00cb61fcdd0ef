#pragma once
// CreateMap is the authoring grid of the map editor (mossgrove --edit-map W,H,D): a regular grid of node
// markers, ids 1, 2, 3, … with x varying fastest, then the rows going downward, then the depth, each
// `offset` authoring units apart, and a link line from each marker to its already made neighbours to the
// left, above and behind (so every grid link is made once, by the node with the higher id). The author
// switches off the markers and lines the course does not need (a click on one switches it off, a second
// click on again), and space writes the rows of a node table to the log, and to the map file when one is
// named, ready to be pasted under a header row: "ID\t0\tX~Y~Z\tLINKS\t0" with the position in authoring
// units and the links of the node's switched-on lines, "0" when it has none. A switched-off marker writes
// no row; a line left on toward a switched-off marker is still written (the course loader skips ids that
// are no node). The grid's parent is turned by drags and zoomed by the wheel like the board camera.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace mossgrove {

class CreateMap : public eng::Behaviour {
 public:
  struct Size {
    int32_t width = 1;
    int32_t height = 1;
    int32_t deep = 1;
  };
  struct ConnectionData {
    eng::ObjectRef<eng::GameObject> fromObj;
    eng::ObjectRef<eng::GameObject> toObj;
    eng::ObjectRef<eng::GameObject> go;  // the line
    bool on = true;
  };
  struct NodeData {
    int32_t id = 0;
    eng::Vec3 pos{0.0f};  // authoring units
    std::vector<ConnectionData> connections;
    eng::ObjectRef<eng::GameObject> go;  // the marker, named with the id
    bool on = true;
  };

  /// Grid steps along x, y and z, and the spacing in authoring units (1 or more).
  Size size;
  int32_t offset = 1;
  /// Where PrintData also writes its rows (replaced on every press); empty: the log only.
  std::string mapOutFile;

  void Start() override;
  void Update() override;

  /// Builds the grid afresh (ids from 1) under this object.
  void Create(int32_t width, int32_t height, int32_t deep);
  /// The node table rows of the switched-on markers, in id order (no header row).
  std::string Rows() const;
  /// Logs the rows at once and writes them to mapOutFile when one is named; returns them.
  std::string PrintData();
  /// Switches the marker or the line `go` off when it is on and on when it is off; false for any other
  /// object.
  bool Toggle(const eng::GameObject* go);
  /// The marker of node `id`, or the line between nodes `a` and `b` (either order); null when none.
  eng::GameObject* Marker(int32_t id) const;
  eng::GameObject* Line(int32_t a, int32_t b) const;
  const std::vector<NodeData>& nodes() const { return m_nodes; }
  /// The middle of the grid in this object's space (authoring units).
  eng::Vec3 Centre() const;

 private:
  void CreateOne(int32_t id, int32_t w, int32_t h, int32_t d);
  eng::GameObject* CreateLine(const eng::GameObject& from, const eng::GameObject& to);
  void ShowOn(eng::GameObject* go, bool marker, bool on);
  void Clear();
  void HandlePointer();

  int32_t m_NodeID = 1;
  std::vector<NodeData> m_nodes;
  std::shared_ptr<eng::Material> m_markerOn, m_markerOff, m_lineOn, m_lineOff;
  // The pointer: where it went down, where it was last frame, whether it has become a turn.
  eng::Vec3 m_downAt{0.0f}, m_lastAt{0.0f};
  bool m_pressed = false, m_turning = false;
};

}  // namespace mossgrove
