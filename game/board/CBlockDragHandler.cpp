/*
 * Turns the canvas's begin, drag and end calls into three event streams that carry the pointer's
 * position. Init has to run before anyone subscribes: until then the stream getters return
 * default-made observables and the pointer calls are dropped.
 */
#include "game/board/CBlockDragHandler.h"

#include "engine/ui/PointerEventData.h"

namespace mossgrove {
namespace {
// z is fixed at 0, as a screen position has only x and y: a pointer at (540, 960) goes out as
// (540, 960, 0).
eng::Vec3 At(const eng::PointerEventData& e) {
  return eng::Vec3(e.position.x, e.position.y, 0.0f);
}
}  // namespace

void CBlockDragHandler::Init() {
  m_OnBeginDrag = std::make_unique<eng::Subject<eng::Vec3>>();
  m_OnDrag = std::make_unique<eng::Subject<eng::Vec3>>();
  m_OnEndDrag = std::make_unique<eng::Subject<eng::Vec3>>();
}

eng::Observable<eng::Vec3> CBlockDragHandler::OnBeginDragThread() const {
  return m_OnBeginDrag ? m_OnBeginDrag->AsObservable() : eng::Observable<eng::Vec3>();
}
eng::Observable<eng::Vec3> CBlockDragHandler::OnDragThread() const {
  return m_OnDrag ? m_OnDrag->AsObservable() : eng::Observable<eng::Vec3>();
}
eng::Observable<eng::Vec3> CBlockDragHandler::OnEndDragThread() const {
  return m_OnEndDrag ? m_OnEndDrag->AsObservable() : eng::Observable<eng::Vec3>();
}

void CBlockDragHandler::OnBeginDrag(const eng::PointerEventData& e) {
  if (m_OnBeginDrag) m_OnBeginDrag->OnNext(At(e));
}
void CBlockDragHandler::OnDrag(const eng::PointerEventData& e) {
  if (m_OnDrag) m_OnDrag->OnNext(At(e));
}
void CBlockDragHandler::OnEndDrag(const eng::PointerEventData& e) {
  if (m_OnEndDrag) m_OnEndDrag->OnNext(At(e));
}

}  // namespace mossgrove
