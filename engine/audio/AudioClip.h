#pragma once
// AudioClip is one sound as the package delivered it: the whole WAV or OGG file in memory with what its
// header says (channels, sample rate, length). The back end decodes it the first time it plays and keeps
// the decoded samples with the clip. Clips are shared (std::shared_ptr) by the sound cache and the sources
// that play them.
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

 private:
  AudioClip() = default;
  std::string m_name;
  Format m_format = Format::Wav;
  int m_channels = 0;
  int m_frequency = 0;
  double m_length = 0;
  std::vector<uint8_t> m_bytes;
  mutable Decoded m_decoded;
};

}  // namespace eng
