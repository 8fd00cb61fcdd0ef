/*
 * Converts between bytes and Base64 text, four characters of 6 bits to three bytes of 8, through
 * one 24-bit number per group. Value is the inverse of kAlphabet, so the two must keep the same
 * order.
 */
#include "engine/net/Base64.h"

namespace eng::net {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::optional<std::string> DecodeBase64(std::string_view text, std::size_t maxText) {
  // Empty text passes this test and decodes to an empty string, not to nullopt.
  if (text.size() > maxText || text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') ++padding;
  if (text.size() >= 2 && text[text.size() - 2] == '=') ++padding;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int v[4];
    for (int k = 0; k < 4; ++k) {
      const char c = text[i + static_cast<std::size_t>(k)];
      // '=' counts as zero bits only in the padded places at the end of the last group. Elsewhere
      // it reaches Value and fails, so "A===" and "TQ=A" are refused.
      if (c == '=' && last && static_cast<std::size_t>(k) >= 4 - padding) {
        v[k] = 0;
        continue;
      }
      v[k] = Value(c);
      if (v[k] < 0) return std::nullopt;
    }
    const unsigned triple = (static_cast<unsigned>(v[0]) << 18) | (static_cast<unsigned>(v[1]) << 12) |
                            (static_cast<unsigned>(v[2]) << 6) | static_cast<unsigned>(v[3]);
    out.push_back(static_cast<char>((triple >> 16) & 0xff));
    // Padding shortens the last group: "TQ==" gives 19 << 18 | 16 << 12, whose top byte is 77,
    // 'M', and nothing follows it.
    if (!last || padding < 2) out.push_back(static_cast<char>((triple >> 8) & 0xff));
    if (!last || padding < 1) out.push_back(static_cast<char>(triple & 0xff));
  }
  return out;
}

std::string EncodeBase64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
    // The casts to unsigned char keep a byte of 0x80 or more from being sign-extended over its
    // neighbours' bits.
    unsigned triple = static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << 16;
    if (n > 1) triple |= static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (n > 2) triple |= static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 2]));
    out.push_back(kAlphabet[(triple >> 18) & 63]);
    out.push_back(kAlphabet[(triple >> 12) & 63]);
    out.push_back(n > 1 ? kAlphabet[(triple >> 6) & 63] : '=');
    out.push_back(n > 2 ? kAlphabet[triple & 63] : '=');
  }
  return out;
}

}  // namespace eng::net
