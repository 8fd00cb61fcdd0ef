#pragma once
// CPatternSlot is one picture of the route collection: a miniature of the current course's node graph
// (a small sphere per node, a rod per link, all in a pale colour) on a rectangle of the in-game menu,
// with one found route drawn in blue and the stage's apple on the route's last node. The miniature is
// built once from the loaded node table; SetPattern only recolours it. It hangs below the rectangle under
// a canvas mesh group, so the menu's canvas draws it above the menu and below any screen opened over it.
// Owned by CPatternManager; its scene objects go with the menu's panel.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/data/CSVNodesOfStage.h"
#include "game/data/DataMap.h"
#include "game/data/Pattern.h"

namespace mossgrove {

class CPatternSlot {
 public:
  static inline const eng::Color m_DefaultColor{0xF3 / 255.0f, 0xAA / 255.0f, 0xA1 / 255.0f, 1.0f};
  static inline const eng::Color m_PathColor{0x20 / 255.0f, 0xAF / 255.0f, 0xEA / 255.0f, 1.0f};
  static constexpr float kNodeScale = 0.01f;
  static constexpr float kStartScale = 0.015f;
  static inline const eng::Vec3 kLineScale{0.003f, 0.025f, 0.003f};
  static inline const eng::Vec3 kMiniaturePosition{0.0f, 0.0f, -200.0f};
  static constexpr float kAppleScale = 4.0f;
  /// The share of the slot's shorter side that the widest board may take.
  static constexpr float kFill = 0.8f;
  static inline const eng::Vec3 kAppleOffset{0.0f, 0.0f, -0.1f};
  /// The miniature's uniform scale for a stage id (0 for ids outside 0 to 6).
  static float StageScale(uint32_t stageID);
  /// The miniature's Euler angles for a stage id: the first stage's flat boards from above, the later
  /// stages' from above and to one side.
  static eng::Vec3 Rotate(uint32_t stageID);

  /// Builds the miniature on `root` (the slot's rectangle) from the loaded node table; hidden until a
  /// pattern is set. A course without a loaded node table gives an empty miniature, said in the log.
  CPatternSlot(eng::GameObject* root, uint32_t stageID);
  ~CPatternSlot();
  CPatternSlot(const CPatternSlot&) = delete;
  CPatternSlot& operator=(const CPatternSlot&) = delete;

  /// Shows `p` (null hides the miniature).
  void SetPattern(const Pattern* p);
  /// Forgets the maps and the material; the scene objects stay with the panel.
  void Dispose();

  const Pattern* pattern() const { return m_Pattern ? &*m_Pattern : nullptr; }
  eng::GameObject* Root() const { return m_Root.get(); }
  eng::GameObject* ObjectScale() const { return m_ObjectScale.get(); }
  eng::GameObject* Object() const { return m_Object.get(); }
  /// The apple marker of the shown pattern, or null.
  eng::GameObject* Apple() const { return m_Apple.get(); }
  const std::map<uint32_t, eng::ObjectRef<eng::MeshRenderer>>& DictNodes() const { return m_DictNodes; }
  const std::map<std::string, eng::ObjectRef<eng::MeshRenderer>>& ListLineRender() const {
    return m_ListLineRender;
  }
  /// The key of a link's rod: "{listing node}_{other node}".
  static std::string LinkKey(uint32_t a, uint32_t b) { return std::to_string(a) + "_" + std::to_string(b); }

 private:
  eng::MeshRenderer* MakeShape(const char* name, const std::shared_ptr<eng::Mesh>& mesh);
  void PutApple(eng::MeshRenderer* sphere);
  void FitToSlot(const DataMap<CSV::CSVNodesOfStage>& table);

  eng::ObjectRef<eng::GameObject> m_Root;
  std::optional<Pattern> m_Pattern;
  uint32_t m_StageID = 0;
  std::map<uint32_t, eng::ObjectRef<eng::MeshRenderer>> m_DictNodes;
  std::map<std::string, eng::ObjectRef<eng::MeshRenderer>> m_ListLineRender;
  eng::ObjectRef<eng::GameObject> m_ObjectScale;
  eng::ObjectRef<eng::GameObject> m_Object;
  eng::ObjectRef<eng::GameObject> m_Apple;
  std::shared_ptr<eng::Material> m_MtrlLine;
  std::shared_ptr<eng::Mesh> m_SphereMesh;
  std::shared_ptr<eng::Mesh> m_RodMesh;
  // Replaced on Dispose, so a picture that arrives later finds the slot gone.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace mossgrove
