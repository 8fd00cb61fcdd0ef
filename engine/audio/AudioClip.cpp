#include "engine/audio/AudioClip.h"

#include <cstring>

#include "engine/assets/AssetDecoder.h"

namespace eng {
namespace {
// The sample position of the last Ogg page: the stream's length in samples. Pages are found by their
// capture pattern from the end; a pattern inside audio data could fool a forward scan, but the last page
// header is what encoders write last.
int64_t LastGranule(const SharedBytes& b) {
  if (b.size() < 27) return -1;
  for (size_t i = b.size() - 27 + 1; i-- > 0;) {
    if (std::memcmp(b.data() + i, "OggS", 4) != 0 || b[i + 4] != 0) continue;
    uint64_t g = 0;
    for (int k = 7; k >= 0; --k) g = (g << 8) | b[i + 6 + k];
    if (g == ~uint64_t(0)) continue;  // a page on which no packet ends
    return static_cast<int64_t>(g);
  }
  return -1;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::vector<uint8_t> bytes, std::string name,
                                                std::string* error) {
  std::string why;
  auto asset = AssetDecoder::TryReadSound(SharedBytes(std::move(bytes)), &why);
  if (!asset) {
    if (error) *error = why.empty() ? "not a WAV or OGG sound" : why;
    return nullptr;
  }
  return FromAsset(*asset, std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::FromAsset(const SoundAsset& a, std::string name) {
  std::shared_ptr<AudioClip> c(new AudioClip());
  c->m_name = std::move(name);
  c->m_format = a.format == SoundFormat::Ogg ? Format::Ogg : Format::Wav;
  c->m_channels = a.channels;
  c->m_frequency = a.sampleRate;
  c->m_bytes = a.bytes;
  c->m_length = a.seconds;
  if (c->m_format == Format::Ogg && a.sampleRate > 0) {
    const int64_t g = LastGranule(a.bytes);
    if (g > 0) c->m_length = static_cast<double>(g) / a.sampleRate;
  }
  return c;
}

}  // namespace eng
