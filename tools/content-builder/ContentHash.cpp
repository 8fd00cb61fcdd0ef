/*
 * Folds bytes one at a time into a running 64-bit state, so raw data fed in pieces hashes the same
 * as data fed whole, which OfFile relies on to read 64 KiB at a time.
 */
#include "tools/content-builder/ContentHash.h"

#include <cstdio>
#include <memory>

namespace content {

ContentHash& ContentHash::Add(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  uint64_t h = m_state;
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  m_state = h;
  return *this;
}

std::string ContentHash::Hex() const {
  static const char* digits = "0123456789abcdef";
  std::string out(16, '0');
  // Fills from the right, lowest four bits last, so leading zeros are kept.
  for (int i = 0; i < 16; ++i) out[size_t(15 - i)] = digits[(m_state >> (4 * i)) & 15];
  return out;
}

std::optional<std::string> ContentHash::OfFile(const std::filesystem::path& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return std::nullopt;
  ContentHash hash;
  char buffer[1 << 16];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) hash.Add(buffer, n);
  // fread also returns 0 on an error; without this a half-read file would get a fingerprint.
  if (std::ferror(file.get())) return std::nullopt;
  return hash.Hex();
}

}  // namespace content
