#pragma once
// AudioClip is one sound as the package delivered it: the whole WAV or OGG file in memory with what its
// header says (channels, sample rate, length). The back end decodes it when it plays and keeps the decoded
// samples with the clip while the clip is in use: while some AudioClipUse holds it (a source takes one for
// the clip it would play and one for the clip it played last). When the last use goes, the samples are
// dropped and the file stays; the next play decodes it again. Clips are shared (std::shared_ptr) by the
// sound cache and the sources that play them; main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct SoundAsset;

class AudioClip {
 public:
  enum class Format { Wav, Ogg };

  /// Checks the file's header; null with `error` set for anything that is not a WAV or OGG sound.
  static std::shared_ptr<AudioClip> FromBytes(std::vector<uint8_t> bytes, std::string name,
                                              std::string* error = nullptr);
  /// From a package's decoded sound asset (engine/assets).
  static std::shared_ptr<AudioClip> FromAsset(const SoundAsset& asset, std::string name);

  const std::string& name() const { return m_name; }
  Format format() const { return m_format; }
  int channels() const { return m_channels; }
  int frequency() const { return m_frequency; }
  /// Seconds; from the WAV data size or the last OGG page's sample position (0 when unknown).
  double length() const { return m_length; }
  const std::vector<uint8_t>& bytes() const { return m_bytes; }

  /// The back end's decoded form of this clip, tagged with the back end that made it.
  struct Decoded {
    uint64_t backend = 0;
    std::shared_ptr<void> data;
  };
  Decoded& decoded() const { return m_decoded; }
  /// Whether a back end holds decoded samples of this clip now.
  bool hasDecodedSamples() const { return m_decoded.data != nullptr; }
  /// How many uses hold the clip now.
  int users() const { return m_users; }

 private:
  friend class AudioClipUse;
  AudioClip() = default;
  std::string m_name;
  Format m_format = Format::Wav;
  int m_channels = 0;
  int m_frequency = 0;
  double m_length = 0;
  std::vector<uint8_t> m_bytes;
  mutable Decoded m_decoded;
  mutable int m_users = 0;
};

/// One holder's share in a clip being in use; a copy is another share. When the last share of a clip
/// goes, its decoded samples go with it (a back end frees a chunk by halting what plays it, so a source
/// keeps its share for as long as it may play).
class AudioClipUse {
 public:
  AudioClipUse() = default;
  explicit AudioClipUse(std::shared_ptr<AudioClip> clip) : m_clip(std::move(clip)) {
    if (m_clip) ++m_clip->m_users;
  }
  AudioClipUse(const AudioClipUse& other) : AudioClipUse(other.m_clip) {}
  AudioClipUse(AudioClipUse&& other) noexcept : m_clip(std::move(other.m_clip)) {}
  AudioClipUse& operator=(AudioClipUse other) noexcept {
    m_clip.swap(other.m_clip);
    return *this;
  }
  ~AudioClipUse() {
    if (m_clip && --m_clip->m_users == 0) m_clip->m_decoded = AudioClip::Decoded{};
  }
  const std::shared_ptr<AudioClip>& clip() const { return m_clip; }

 private:
  std::shared_ptr<AudioClip> m_clip;
};

}  // namespace eng
