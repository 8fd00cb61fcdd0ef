/*
 * Keeps the board's scene tree under two static references: the root and its optional parent.
 * Loading makes a new root first and then lets the node and tunnel controllers fill it. Disposal
 * destroys the root and then the controllers that are still registered.
 */
#include "game/board/CMapController.h"

#include "engine/core/Lifetime.h"
#include "game/board/CBaseBlockController.h"
#include "game/board/CGameLayers.h"
#include "game/board/CNodeController.h"
#include "game/board/CTunnelController.h"
#include "game/core/CControllerContainer.h"
#include "game/util/GameState.h"

namespace mossgrove {
namespace {
// The first function clears both references and the second checks that both are empty, so a new
// static reference belongs in both.
const GameStatic kRoots{"CMapController::Root",
                        [] {
                          CMapController::Root.reset();
                          CMapController::ARGameRoot.reset();
                        },
                        [] { return !CMapController::Root && !CMapController::ARGameRoot; }};
}  // namespace

CMapController::CMapController()
    : m_NodeController(CControllerContainer::Get<CNodeController>()),
      m_PieceController(CControllerContainer::Get<CTunnelController>()),
      m_BaseBlockController(CControllerContainer::Get<CBaseBlockController>()) {
  // The board's templates name the game's layers; they must have their names before the first one is
  // built (naming them again changes nothing).
  CGameLayers::Install();
}

void CMapController::LoadObjects() {
  if (Root) eng::Destroy(Root.get());
  eng::GameObject* parent = ARGameRoot.get();
  eng::GameObject* root = eng::GameObject::Create("Root", parent ? parent->transform() : nullptr);
  Root = root;
  // Root has to be assigned by now, because the node controller parents its link lines to it.
  m_NodeController->LoadObjects();
  m_PieceController->LoadObjects();
}

void CMapController::Dispose() {
  if (Root) eng::Destroy(Root.get());
  Root.reset();
  // Each is looked up again: a registry Dispose may already have taken some of them.
  if (auto* c = CControllerContainer::Peek<CNodeController>()) CControllerContainer::Destroy(c);
  if (auto* c = CControllerContainer::Peek<CTunnelController>()) CControllerContainer::Destroy(c);
  if (auto* c = CControllerContainer::Peek<CBaseBlockController>()) CControllerContainer::Destroy(c);
  // With these pointers null, LoadObjects must not be called on this object again.
  m_NodeController = nullptr;
  m_PieceController = nullptr;
  m_BaseBlockController = nullptr;
}

eng::Vec3 CMapController::GetRealCenterNode() {
  eng::Vec3 center(0.0f);
  if (auto* nodes = CControllerContainer::Peek<CNodeController>()) center = nodes->CenterOfNodes;
  // Rotation and scale are not applied: a parent at (1, 0, 0) and a centre of (0, 0.1, 0) give (1,
  // 0.1, 0).
  if (eng::GameObject* ar = ARGameRoot.get()) return ar->transform()->position() + center;
  return center;
}

void CMapController::SetARGameRoot(eng::GameObject* root) {
  ARGameRoot = root;
  // A null `root` only clears the reference; an existing Root stays under the parent it had.
  if (root && Root) Root->transform()->SetParent(root->transform(), false);
}

}  // namespace mossgrove
