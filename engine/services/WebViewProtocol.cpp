/*
 * Packs a word and its text into one escaped line, unpacks it again, and cuts a stream of bytes
 * into lines. Encode escapes the text so that the only raw newline it adds is the one ending the
 * line. On the receiving side LineSplitter::Append takes the bytes, and Next returns lines in the
 * form Decode expects.
 */
#include "engine/services/WebViewProtocol.h"

namespace eng::services {

std::string WebViewProtocol::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::optional<std::string> WebViewProtocol::Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\\') {
      out.push_back(c);
      continue;
    }
    // A backslash at the very end has nothing to escape, so the text is refused.
    if (++i >= text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\':
        out.push_back('\\');
        break;
      case 'n':
        out.push_back('\n');
        break;
      case 'r':
        out.push_back('\r');
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

std::string WebViewProtocol::Encode(std::string_view word, std::string_view text) {
  std::string line(word);
  if (!text.empty()) {
    line.push_back(' ');
    line += Escape(text);
  }
  line.push_back('\n');
  return line;
}

std::optional<WebViewLine> WebViewProtocol::Decode(std::string_view line) {
  if (line.size() > kMaxLine) return std::nullopt;
  // Escape never leaves a raw carriage return in the text, so one here can only belong to the line
  // ending.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // Only the first space separates: "eval a b" gives the word "eval" and the text "a b". Without a
  // space the whole line is the word.
  const std::size_t space = line.find(' ');
  WebViewLine out;
  out.word = std::string(line.substr(0, space));
  if (out.word.empty()) return std::nullopt;
  for (const char c : out.word)
    if (!((c >= 'a' && c <= 'z'))) return std::nullopt;
  if (space != std::string_view::npos) {
    auto text = Unescape(line.substr(space + 1));
    if (!text) return std::nullopt;
    out.text = std::move(*text);
  }
  return out;
}

// The count and the skipping state outlive the call, so a line may arrive in pieces.
void LineSplitter::Append(std::string_view bytes) {
  for (const char c : bytes) {
    if (m_skipping) {
      if (c == '\n') m_skipping = false;
      continue;
    }
    if (c == '\n') {
      m_buffer.push_back(c);
      m_current = 0;
      continue;
    }
    // The byte is counted before it is stored, so only m_current - 1 bytes are taken back.
    if (++m_current > WebViewProtocol::kMaxLine) {
      // The over-long line goes whole; the complete lines before it stay.
      m_buffer.resize(m_buffer.size() - (m_current - 1));
      m_current = 0;
      m_skipping = true;
      ++m_dropped;
      continue;
    }
    m_buffer.push_back(c);
  }
}

// One Append can complete several lines, so call until nullopt; an empty line comes back as an
// empty string.
std::optional<std::string> LineSplitter::Next() {
  const std::size_t newline = m_buffer.find('\n');
  if (newline == std::string::npos) return std::nullopt;
  std::string line = m_buffer.substr(0, newline);
  m_buffer.erase(0, newline + 1);
  return line;
}

}  // namespace eng::services
