#pragma once
// SoundConverter renders a sound recipe (JSON: voices of tones, sweeps, noise and note sequences with
// envelopes and filters; see assets/README.md) with the Synth into 16-bit PCM WAV, normalised to its peak
// (-3 dBFS unless the recipe says otherwise), and packs it as a sound package. Loops are rendered
// circularly so that the seam is seamless.
#include <cstdint>
#include <string>
#include <vector>

namespace content {

class SoundConverter {
 public:
  static std::vector<uint8_t> Build(const std::string& source, const std::vector<uint8_t>& recipe,
                                    const std::string& payloadName);
};

}  // namespace content
