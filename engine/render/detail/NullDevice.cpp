// The device of headless runs: accepts every call and draws nothing. The frame walk in front of it still
// culls and reports visibility.
#include "engine/render/detail/RenderDevice.h"

namespace eng::detail {
namespace {
class NullDevice final : public RenderDevice {
 public:
  bool isNull() const override { return true; }
  void BeginFrame(int, int, const PixelRect&) override {}
  void DrawCamera(const CameraPass&, const std::vector<const DrawItem*>&) override {}
  void DrawUi(const std::vector<const UiDrawList*>&, int, int, const LightingState&) override {}
  bool ReadFrame(int, int, std::vector<uint8_t>&) override { return false; }
  bool ReadTexture(RenderTexture&, std::vector<uint8_t>&) override { return false; }
  void EndFrame() override {}
};
}  // namespace

std::unique_ptr<RenderDevice> MakeNullDevice() {
  return std::make_unique<NullDevice>();
}

}  // namespace eng::detail
