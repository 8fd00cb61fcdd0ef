#pragma once
// WebPageConverter turns a web page's text source (assets/web/<lang>/<page>.txt) into the HTML page the
// in-app web view shows (web/<lang>/<page>.html in the data folder), in the game's look (the shared style
// sheet assets/web/page.css is written into every page). The source is plain text:
//
//   title: Privacy policy          the page's title (first line)
//   close: Back                    the label of the close button (second line)
//   (blank line)
//   # Heading                      a heading
//   - item                         a list item
//   any other line                 a paragraph; lines that follow without a blank line join it
//
// Inside text, [label](target) is a link: an http(s) target goes to the system browser through the
// page's message to the game ("OpenBrowser=" and the address), a target ending in ".html" is another
// shipped page. Everything else is written as text, escaped. Pure function; a bad source is a BuildError.
#include <cstdint>
#include <string>
#include <vector>

namespace content {

class WebPageConverter {
 public:
  /// `lang` is the folder's name ("en", "jp"); the page's language attribute follows it.
  static std::vector<uint8_t> Build(const std::string& source, const std::vector<uint8_t>& text,
                                    const std::vector<uint8_t>& css, const std::string& lang);
};

}  // namespace content
