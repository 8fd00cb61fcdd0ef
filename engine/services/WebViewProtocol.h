#pragma once
// The line format between the game and its web-view helper program, over two pipes (the game writes the
// helper's standard input and reads its standard output). One message a line: a word, then, for the
// messages that carry one, a single space and the text. In the text a backslash is written "\\", a newline
// "\n" and a carriage return "\r", so a text never breaks its line. A line is at most kMaxLine bytes.
//
// Game to helper:
//   place X Y W H   put the window at X,Y (screen pixels) with size W×H, over the game's window
//   load URL        load an address (the helper too refuses what AddressPolicy refuses)
//   show | hide     show or hide the window
//   eval SCRIPT     run a script in the page; its result comes back as "result"
//   quit            close the window and end
// Helper to game:
//   ready           the helper is up
//   loaded          the page finished loading
//   failed TEXT     the page could not be loaded, and why
//   close           the window asks to close (its close button, or Escape)
//   message TEXT    the page posted TEXT to the game's script message handler
//   result TEXT     the result of an "eval" (or the error)
// Pure functions, any thread.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace eng::services {

struct WebViewLine {
  std::string word;
  std::string text;
};

class WebViewProtocol {
 public:
  static constexpr std::size_t kMaxLine = 64 * 1024;
  /// The name of the script message handler a page posts to: window.webkit.messageHandlers.mossgrove.
  static constexpr const char* kHandlerName = "mossgrove";

  /// "word text\n" with the text escaped (no text: "word\n").
  static std::string Encode(std::string_view word, std::string_view text = {});
  /// One line without its newline; nullopt for an over-long line, a bad escape or an empty word.
  static std::optional<WebViewLine> Decode(std::string_view line);
  static std::string Escape(std::string_view text);
  static std::optional<std::string> Unescape(std::string_view text);
};

/// Collects bytes read from a pipe and hands out whole lines; a line longer than the limit is dropped
/// whole (up to its newline) and counted.
class LineSplitter {
 public:
  void Append(std::string_view bytes);
  /// The next whole line (without "\n"), or nullopt when none is complete.
  std::optional<std::string> Next();
  std::size_t droppedLines() const { return m_dropped; }

 private:
  std::string m_buffer;
  std::size_t m_current = 0;  // bytes of the unfinished line at the end of m_buffer
  bool m_skipping = false;
  std::size_t m_dropped = 0;
};

}  // namespace eng::services
