#include "game/board/CBlockComponent.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/rx/Rx.h"
#include "engine/ui/Image.h"
#include "game/board/CBaseBlockController.h"
#include "game/board/CBaseBlockEntity.h"
#include "game/board/CBlockDragHandler.h"
#include "game/board/CBoardGate.h"
#include "game/core/CControllerContainer.h"
#include "game/ui/ImageUI.h"
#include "game/ui/PanelUI.h"
#include "game/ui/TextUI.h"
#include "game/util/Utility.h"

namespace mossgrove {
namespace {
constexpr int kUiLayer = 5;
const eng::Vec3 kRecord2Offset{20.0f, 15.0f, 0.0f};
// In the copy's own units (a grid step is 0.05): how far the picture's camera stands from the piece and
// half the height it sees, so the piece (0.047 across) fills about two thirds of the picture.
constexpr float kPictureDistance = 0.5f;
constexpr float kPictureHalfHeight = 0.033f;
}  // namespace

const char* CBlockComponent::PieceTypeName(ePieceType type) {
  switch (type) {
    case ePieceType::Default:
      return "Default";
    case ePieceType::Jump:
      return "Jump";
    case ePieceType::Acceleration:
      return "Acceleration";
    case ePieceType::Teleport_In:
      return "Teleport_In";
    case ePieceType::Teleport_Out:
      return "Teleport_Out";
    case ePieceType::End:
      return "End";
  }
  return "Default";
}

std::string CBlockComponent::ItemName(uint32_t tunnelId, ePieceType type) {
  return "BlockComponent_" + std::to_string(tunnelId) + "_" + PieceTypeName(type);
}

CBlockComponent::CBlockComponent(PanelUI* panel, int index, CBaseBlockEntity* block)
    : m_Panel(panel),
      m_Index(index),
      m_BaseBlockEnt(block),
      m_BaseBlockController(CControllerContainer::Get<CBaseBlockController>()) {
  if (!m_Panel || !m_BaseBlockEnt || !m_BaseBlockEnt->Model.Data) return;
  m_AmountText = m_Panel->GetElement<TextUI>("(Text)Amount");
  m_DragObject = m_Panel->GetElement<ImageUI>("(Image)Block");
  m_BackgroundActive = m_Panel->GetElement<ImageUI>("(Image)Background_Active");
  m_BackgroundDeActive = m_Panel->GetElement<ImageUI>("(Image)Background_DeActive");
  if (m_BackgroundDeActive) m_BackgroundDeActive->SetActive(false);

  const auto& data = m_BaseBlockEnt->Model.Data;
  if (eng::GameObject* item = m_Panel->ElementObj()) item->SetName(ItemName(data->id, data->PieceType));

  m_BaseBlockEnt->Model.AmountLeft.Subscribe([this](const int32_t& amount) { OnAmount(amount); },
                                             m_Disposable);

  if (eng::GameObject* drag = DragObject()) {
    // The drag image is what the finger grabs, so it must be hit by the canvas's ray casts.
    if (auto* img = m_DragObject->image()) img->SetRaycastTarget(true);
    auto* handler = drag->AddComponent<CBlockDragHandler>();
    handler->Init();
    m_DragHandler = handler;
    CBaseBlockEntity* b = m_BaseBlockEnt;
    handler->OnBeginDragThread().Subscribe(
        [this, b](const eng::Vec3& p) {
          if (!CBoardGate::CheckAction(eAction::DragObject, m_Panel->ElementObj())) return;
          // The piece is under the finger from the first frame of the drag, not from its first move.
          if (auto* c = CControllerContainer::Peek<CBaseBlockController>()) {
            c->HandleBeginDrag(b);
            c->HandleDragging(b, p);
          }
        },
        m_Disposable);
    handler->OnDragThread().Subscribe(
        [this, b](const eng::Vec3& p) {
          if (!CBoardGate::CheckAction(eAction::DragObject, m_Panel->ElementObj())) return;
          if (auto* c = CControllerContainer::Peek<CBaseBlockController>()) c->HandleDragging(b, p);
        },
        m_Disposable);
    handler->OnEndDragThread().Subscribe(
        [b](const eng::Vec3& p) {
          if (auto* c = CControllerContainer::Peek<CBaseBlockController>()) c->HandleEndDrag(b, p);
        },
        m_Disposable);
  }
  CreatePiceUI();
}

CBlockComponent::~CBlockComponent() {
  Dispose();
}

eng::GameObject* CBlockComponent::DragObject() const {
  return m_DragObject ? m_DragObject->ElementObj() : nullptr;
}

std::string CBlockComponent::AmountText() const {
  return m_AmountText ? m_AmountText->Content() : std::string();
}

ePieceType CBlockComponent::GetPieceType() const {
  return m_BaseBlockEnt && m_BaseBlockEnt->Model.Data ? m_BaseBlockEnt->Model.Data->PieceType
                                                      : ePieceType::Default;
}

void CBlockComponent::OnAmount(int amount) {
  if (!m_Panel) return;
  eng::GameObject* item = m_Panel->ElementObj();
  if (amount <= 0) {
    if (item) item->SetActive(false);
    return;
  }
  if (item && !item->activeSelf()) item->SetActive(true);
  if (m_AmountText) m_AmountText->SetContent("x" + std::to_string(amount));
}

void CBlockComponent::CreatePiceUI() {
  eng::GameObject* source = m_BaseBlockEnt->gameObject();
  eng::GameObject* drag = DragObject();
  if (!source || !drag) return;
  eng::GameObject* copy = eng::Instantiate(*source);
  copy->transform()->SetParent(drag->transform(), false);
  copy->transform()->SetLocalPosition(m_BaseBlockEnt->Model.Data->id == 2 ? kRecord2Offset : eng::Vec3(0.0f));
  copy->transform()->SetLocalScale(eng::Vec3(kPieceScale));
  if (eng::Transform* first = copy->transform()->GetChild(0)) {
    // The copy is only looked at: nothing of it takes part in the collision world.
    std::vector<eng::Component*> doomed;
    for (auto* c : first->gameObject()->GetComponentsInChildren<eng::MeshCollider>(true)) doomed.push_back(c);
    for (auto* c : first->gameObject()->GetComponentsInChildren<eng::KinematicBody>(true))
      doomed.push_back(c);
    for (auto* c : doomed) eng::DestroyImmediate(c);
  }
  Utility::SetLayer(copy, kUiLayer);
  m_PieceObject = copy;
  CreatePicture(copy);
  if (GetPieceType() == ePieceType::Teleport_Out) Lock(true);
}

void CBlockComponent::CreatePicture(eng::GameObject* copy) {
  if (!m_DragObject) return;
  eng::GameObject* camObj = eng::GameObject::Create("PieceCamera", copy->transform());
  camObj->SetLayer(kUiLayer);
  camObj->transform()->SetLocalRotation(eng::math::Euler(eng::Vec3(kPicturePitch, kPictureYaw, 0.0f)));
  auto* cam = camObj->AddComponent<eng::Camera>();
  cam->SetOrthographic(true);
  // The camera ignores its scale, so its lengths are the copy's units times the copy's size on the
  // canvas, which is known only once the canvas has laid the tray out (and changes with the window).
  eng::ObjectRef<eng::Camera> camRef(cam);
  eng::ObjectRef<eng::GameObject> copyRef(copy);
  auto fit = [camRef, copyRef](long) {
    eng::Camera* c = camRef.get();
    eng::GameObject* piece = copyRef.get();
    if (!c || !piece) return;
    const float unit = piece->transform()->lossyScale().y;
    if (unit <= 0.0f) return;
    // The canvas is scaled in x and y only, so the camera is placed in world space along its own view.
    eng::Transform* t = c->transform();
    t->SetPosition(piece->transform()->position() - t->forward() * (kPictureDistance * unit));
    c->SetOrthographicSize(kPictureHalfHeight * unit);
    c->SetNearClipPlane(0.3f * kPictureDistance * unit);
    c->SetFarClipPlane(1.7f * kPictureDistance * unit);
  };
  fit(0);
  eng::rx::EveryLateUpdate().Subscribe(fit, m_Disposable);
  cam->SetClearFlags(eng::CameraClearFlags::SolidColor);
  cam->SetBackgroundColor(eng::Color{0.0f, 0.0f, 0.0f, 0.0f});
  cam->SetCullingMask(1u << kUiLayer);
  cam->SetDepth(-10.0f);
  m_PieceTexture = std::make_shared<eng::RenderTexture>(kPictureSize, kPictureSize);
  cam->SetTargetTexture(m_PieceTexture.get(), kPictureSize, kPictureSize);
  if (auto* img = m_DragObject->image()) {
    img->SetSprite(std::make_shared<eng::Sprite>(m_PieceTexture));
    img->SetColor(eng::Color{1.0f, 1.0f, 1.0f, 1.0f});
  }
}

void CBlockComponent::Lock(bool b) {
  if (!m_BaseBlockEnt) return;
  // An empty item stays hidden when unlocked, but it does lose its lock: the tray is unlocked while the
  // last entrance of a course stands on the board, and that entrance must be draggable again once a
  // deleted pair brings it back.
  const bool empty = m_BaseBlockEnt->Model.AmountLeft.Value() <= 0;
  m_Locked = b;
  if (m_DragObject)
    if (auto* img = m_DragObject->image()) img->SetEnabled(!b);
  if (m_Panel && !(empty && !b))
    if (eng::GameObject* item = m_Panel->ElementObj()) item->SetActive(!b);
  if (m_BackgroundActive) m_BackgroundActive->SetActive(!b);
  if (m_BackgroundDeActive) m_BackgroundDeActive->SetActive(b);
}

void CBlockComponent::Dispose() {
  m_Disposable.Dispose();
}

}  // namespace mossgrove
