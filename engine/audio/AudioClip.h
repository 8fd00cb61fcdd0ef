#pragma once
// AudioClip is one sound as the package delivered it: the whole WAV or OGG file (in memory, or a view into
// its package file's mapping) with what its header says (channels, sample rate, length). The file's bytes are
// shared, not copied: a clip from a package holds the package's own bytes, which stay alive as long as the
// clip does. The back end decodes the clip when it plays. A short clip is decoded whole and the samples are
// kept with the clip while it is in use: while some AudioClipUse holds it (a source takes one for the clip it
// would play and one for the clip it played last). When the last use goes, the samples are dropped and the
// file stays; the next play decodes it again. A long clip (music: streams(), kStreamSeconds or longer) is
// streamed: decoded bit by bit as it plays, so its samples are never held whole: from its package file itself
// when the clip's bytes lie in a mapped package (read as it plays), else from the bytes in memory. Clips are
// shared (std::shared_ptr) by the sound cache and the sources that play them; main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SharedBytes.h"

namespace eng {

struct SoundAsset;

class AudioClip {
 public:
  enum class Format { Wav, Ogg };

  /// A clip this long or longer streams. Music runs 20 s and more and loops for minutes; effects run well
  /// under this (the longest, a rolling loop, 4 s) and start too often to open a decoder each time.
  static constexpr double kStreamSeconds = 10.0;

  /// Checks the file's header; null with `error` set for anything that is not a WAV or OGG sound.
  static std::shared_ptr<AudioClip> FromBytes(std::vector<uint8_t> bytes, std::string name,
                                              std::string* error = nullptr);
  /// From a package's decoded sound asset (engine/assets); shares the asset's bytes.
  static std::shared_ptr<AudioClip> FromAsset(const SoundAsset& asset, std::string name);

  const std::string& name() const { return m_name; }
  Format format() const { return m_format; }
  int channels() const { return m_channels; }
  int frequency() const { return m_frequency; }
  /// Seconds; from the WAV data size or the last OGG page's sample position (0 when unknown).
  double length() const { return m_length; }
  const SharedBytes& bytes() const { return m_bytes; }
  /// Whether the back end streams this clip instead of decoding it whole (see kStreamSeconds).
  bool streams() const { return m_length >= kStreamSeconds; }

  /// The back end's decoded form of this clip (a decoded chunk, an open stream, or both), tagged with the
  /// back end that made it, and how many bytes of decoded samples it holds.
  struct Decoded {
    uint64_t backend = 0;
    std::shared_ptr<void> data;
    size_t sampleBytes = 0;  // the whole sound when decoded whole; 0 for a stream alone
  };
  Decoded& decoded() const { return m_decoded; }
  /// Whether a back end holds the clip's decoded samples whole now.
  bool hasDecodedSamples() const { return m_decoded.sampleBytes > 0; }
  /// Whether a back end holds anything made from the clip now (samples or a stream).
  bool hasDecoded() const { return m_decoded.data != nullptr; }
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
  SharedBytes m_bytes;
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
