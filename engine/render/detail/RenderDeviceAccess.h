#pragma once
// The running device, for the few render objects that ask it for something directly (a render texture
// reading its pixels back). Null before Graphics::Init and after Shutdown. Internal to engine/render.
#include "engine/render/detail/RenderDevice.h"

namespace eng::detail {
RenderDevice* CurrentDevice();
}  // namespace eng::detail
