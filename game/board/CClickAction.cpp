/*
 * Logs the clicked object's name, or nothing when the component has no object.
 */
#include "game/board/CClickAction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace mossgrove {

void CClickAction::OnPointerClick(const eng::PointerEventData&) {
  if (eng::GameObject* go = gameObject()) eng::LogInfo(go->name());
}

}  // namespace mossgrove
