#pragma once
// ContentHash gives the 64-bit FNV-1a fingerprints the content builder uses to notice changed sources
// (change detection, not security), as 16 hex digits.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace content {

class ContentHash {
 public:
  ContentHash() = default;
  ContentHash& Add(const void* data, size_t size);
  ContentHash& Add(std::string_view text) { return Add(text.data(), text.size()).Add("\x1f", 1); }
  std::string Hex() const;

  static std::string Of(std::string_view text) { return ContentHash().Add(text).Hex(); }
  /// The fingerprint of a whole file; nothing when it cannot be read.
  static std::optional<std::string> OfFile(const std::filesystem::path& path);

 private:
  uint64_t m_state = 14695981039346656037ull;
};

}  // namespace content
