#pragma once
// Standard Base64 (RFC 4648, "+" and "/", "=" padding) decoding of outside text. Anything that is not
// Base64 (a stray character, wrong padding, a length that cannot be, text over the cap) decodes to
// nothing rather than to a guess. Pure functions, any thread.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace eng::net {

/// The decoded bytes, or nullopt when `text` is not Base64 or longer than `maxText` characters.
std::optional<std::string> DecodeBase64(std::string_view text, std::size_t maxText = 64 * 1024);
std::string EncodeBase64(std::string_view bytes);

}  // namespace eng::net
