/*
 * Numbers back ends from 1, so 0 can mean none.
 */
#include "engine/audio/AudioBackend.h"

#include <atomic>

namespace eng {

AudioBackend::AudioBackend() {
  static std::atomic<uint64_t> next{1};
  m_id = next++;
}

}  // namespace eng
