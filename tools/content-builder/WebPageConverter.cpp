/*
 * Turns a page's line-based text into one HTML document with its style and script written inline.
 * Build reads two header lines, then takes the rest line by line and sends each line's text
 * through Inline, which picks out links and escapes what lies around them. Finished blocks gather
 * in one body string; the open paragraph and the open list are the only block state carried from
 * line to line.
 */
#include "tools/content-builder/WebPageConverter.h"

#include <sstream>

#include "tools/content-builder/BuildError.h"

namespace content {

namespace {

std::string Escape(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

// compare cuts the range at the end of s, so a string shorter than the prefix is simply unequal
// and needs no length test.
bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}
bool EndsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A shipped page's name: letters, digits and "-" before ".html", nothing that leaves the folder.
bool IsPageName(const std::string& target) {
  // The size test refuses a bare ".html", which has no name before the ending.
  if (!EndsWith(target, ".html") || target.size() <= 5) return false;
  for (std::size_t i = 0; i + 5 < target.size(); ++i) {
    const char c = target[i];
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  return true;
}

std::string Inline(const std::string& source, int line, const std::string& text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find('[', i);
    // A failed search hands npos on to the next, so one test of end covers a missing "[", "](" or
    // ")". The rest of the text is then written as plain text.
    const std::size_t close = open == std::string::npos ? open : text.find("](", open);
    const std::size_t end = close == std::string::npos ? close : text.find(')', close);
    if (end == std::string::npos) {
      out += Escape(text.substr(i));
      break;
    }
    out += Escape(text.substr(i, open - i));
    // In "See [Terms](terms.html)" open is 4, close is 10 and end is 22: the label is 5 characters
    // from 5, the target 10 characters from 12, and reading goes on at 23.
    const std::string label = text.substr(open + 1, close - open - 1);
    const std::string target = text.substr(close + 2, end - close - 2);
    if (StartsWith(target, "https://") || StartsWith(target, "http://")) {
      // An "&" may stay in the address: Escape writes it as "&amp;" and the browser turns it back
      // when the script reads the attribute.
      if (target.find_first_of(" \"'<>\\") != std::string::npos)
        throw BuildError(source, "line " + std::to_string(line) + ": the address " + target +
                                     " holds a character it may not");
      out += "<a class=\"out\" href=\"" + Escape(target) + "\" data-browser=\"" + Escape(target) + "\">" +
             Escape(label) + "</a>";
    } else if (IsPageName(target)) {
      // The target needs no escaping, since IsPageName lets through only a-z, 0-9 and "-" before
      // ".html".
      out += "<a href=\"" + target + "\">" + Escape(label) + "</a>";
    } else {
      throw BuildError(source, "line " + std::to_string(line) + ": a link goes to " + target +
                                   ", neither an http(s) address nor a page of this folder");
    }
    i = end + 1;
  }
  return out;
}

}  // namespace

std::vector<uint8_t> WebPageConverter::Build(const std::string& source, const std::vector<uint8_t>& text,
                                             const std::vector<uint8_t>& css, const std::string& lang) {
  std::istringstream in(std::string(text.begin(), text.end()));
  std::string line;
  std::string title;
  std::string closeLabel;
  if (!std::getline(in, title) || !StartsWith(title, "title: "))
    throw BuildError(source, "line 1: the page starts with \"title: \" and its title");
  title = title.substr(7);
  if (!std::getline(in, closeLabel) || !StartsWith(closeLabel, "close: "))
    throw BuildError(source, "line 2: the second line is \"close: \" and the close button's label");
  closeLabel = closeLabel.substr(7);

  std::string body;
  std::string paragraph;
  bool inList = false;
  int number = 2;
  // Does nothing without an open paragraph, so several blank lines in a row add no empty blocks. A
  // paragraph and a list are never open together, because starting either one closes the other.
  auto flush = [&] {
    if (!paragraph.empty()) body += "<p>" + paragraph + "</p>\n";
    paragraph.clear();
  };
  auto endList = [&] {
    if (inList) body += "</ul>\n";
    inList = false;
  };
  while (std::getline(in, line)) {
    ++number;
    // getline cuts at LF only; a CR left on a blank line would keep it from ending the paragraph.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) {
      flush();
      endList();
    } else if (StartsWith(line, "# ")) {
      flush();
      endList();
      body += "<h2>" + Inline(source, number, line.substr(2)) + "</h2>\n";
    } else if (StartsWith(line, "- ")) {
      flush();
      if (!inList) body += "<ul>\n";
      inList = true;
      body += "<li>" + Inline(source, number, line.substr(2)) + "</li>\n";
    } else {
      endList();
      // Joined lines get a space between them, except in Japanese, which puts none between words.
      if (!paragraph.empty()) paragraph += lang == "jp" ? "" : " ";
      paragraph += Inline(source, number, line);
    }
  }
  flush();
  endList();

  // The body is already HTML and must not be escaped again, while the title and the close label
  // are still raw text. The style sheet goes in as it stands. The policy has to allow inline style
  // and script because the page carries both, and post does nothing where the message handler is
  // absent.
  const std::string html =
      "<!DOCTYPE html>\n<html lang=\"" + std::string(lang == "jp" ? "ja" : "en") +
      "\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'self'; style-src "
      "'unsafe-inline'; script-src 'unsafe-inline'\">\n<title>" +
      Escape(title) + "</title>\n<style>\n" + std::string(css.begin(), css.end()) +
      "</style>\n</head>\n<body>\n<header><button id=\"close\" type=\"button\">" + Escape(closeLabel) +
      "</button></header>\n<main class=\"card\">\n<h1>" + Escape(title) + "</h1>\n" + body +
      "</main>\n<script>\n"
      "function post(m) {\n"
      "  var h = window.webkit && window.webkit.messageHandlers && "
      "window.webkit.messageHandlers.mossgrove;\n"
      "  if (h) h.postMessage(m);\n"
      "}\n"
      "document.getElementById('close').addEventListener('click', function () { post('close'); });\n"
      "document.querySelectorAll('a[data-browser]').forEach(function (a) {\n"
      "  a.addEventListener('click', function (e) {\n"
      "    e.preventDefault();\n"
      "    var t = a.getAttribute('data-browser');\n"
      // A target without a "." is sent as Base64, as the game reads it.
      "    post('OpenBrowser=' + (t.indexOf('.') < 0 ? btoa(t) : t));\n"
      "  });\n"
      "});\n"
      "</script>\n</body>\n</html>\n";
  return std::vector<uint8_t>(html.begin(), html.end());
}

}  // namespace content
