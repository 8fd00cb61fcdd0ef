/*
 * Decides from an address's text, and for file addresses from the disk as well, whether it may be
 * used. CheckAddress is the gate: it sorts by scheme, asks IsWebAddress about http and https and
 * FilePathOf about file, and turns their answers into a reason, where an empty string means
 * allowed. It refuses control characters and spaces before it looks at the scheme.
 */
#include "engine/net/AddressPolicy.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace eng::net {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent-escapes decoded; false for a broken escape or a decoded control character (a NUL would cut the
// path short in the system's calls).
bool Unescape(std::string_view in, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '%') {
      // Both digits must be there: "%41" gives 4 * 16 + 1 = 65, 'A', while "%4" at the end fails.
      if (i + 2 >= in.size()) return false;
      const int hi = HexValue(in[i + 1]);
      const int lo = HexValue(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      c = static_cast<char>(hi * 16 + lo);
      i += 2;
    }
    // Tested after decoding, so "%00" is caught as well; "%20" passes, though a raw space in the
    // address does not.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    out.push_back(c);
  }
  return true;
}

bool HasControl(std::string_view s) {
  return std::any_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == ' '; });
}

}  // namespace

// The first character must be a letter, so "HTTPS:" gives "https", while "1a:" and a path such as
// "/a:b" give an empty string.
std::string SchemeOf(std::string_view url) {
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return {};
  std::string scheme;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = url[i];
    const bool ok =
        std::isalpha(static_cast<unsigned char>(c)) ||
        (i > 0 && (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.'));
    if (!ok) return {};
    scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return scheme;
}

bool IsWebAddress(std::string_view url) {
  if (HasControl(url)) return false;
  const std::string scheme = SchemeOf(url);
  if (scheme != "http" && scheme != "https") return false;
  const std::string_view rest = url.substr(scheme.size() + 1);
  if (rest.substr(0, 2) != "//") return false;
  // In "//a.b/c" the slash is at 5, so the host is 5 - 2 = 3 characters, "a.b". With no delimiter,
  // npos - 2 is still large enough to take all the rest.
  const std::string_view host = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  return !host.empty() && host.find('@') == std::string_view::npos;
}

std::string FilePathOf(std::string_view url, std::string_view fileRoot) {
  if (fileRoot.empty() || HasControl(url) || SchemeOf(url) != "file") return {};
  std::string_view rest = url.substr(5);
  if (rest.substr(0, 2) != "//") return {};
  rest.remove_prefix(2);
  // Only "file:///path" and "file://localhost/path": another host is someone else's disk.
  if (rest.substr(0, 9) == "localhost") rest.remove_prefix(9);
  // Also turns away "localhostx/a", where removing nine characters leaves "x/a".
  if (rest.empty() || rest.front() != '/') return {};
  // The query and fragment go before decoding, so an escaped "%3F" stays part of the file name.
  rest = rest.substr(0, rest.find_first_of("?#"));
  std::string path;
  if (!Unescape(rest, path)) return {};
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(fs::path(std::string(fileRoot)), ec);
  if (ec) return {};
  const fs::path target = fs::weakly_canonical(fs::path(path), ec);
  if (ec) return {};
  // Inside the root, after links and ".." are resolved.
  std::string rootText = root.string();
  while (rootText.size() > 1 && rootText.back() == '/') rootText.pop_back();
  const std::string targetText = target.string();
  if (rootText == "/") return {};
  // The character after the root must be a slash: with the root "/srv/www", "/srv/www2/a" shares
  // the first 8 characters but has '2' there. The size test refuses the root folder itself.
  if (targetText.size() <= rootText.size() + 1 || targetText.compare(0, rootText.size(), rootText) != 0 ||
      targetText[rootText.size()] != '/')
    return {};
  return target.string();
}

std::string CheckAddress(std::string_view url, std::string_view fileRoot) {
  if (url.empty()) return "no address";
  if (HasControl(url)) return "the address holds spaces or control characters";
  const std::string scheme = SchemeOf(url);
  if (scheme == "http" || scheme == "https") {
    return IsWebAddress(url) ? std::string() : std::string("the address has no host");
  }
  if (scheme == "file") {
    if (fileRoot.empty()) return "file addresses are not allowed here";
    return FilePathOf(url, fileRoot).empty() ? std::string("the file is outside the web pages' folder")
                                             : std::string();
  }
  return scheme.empty() ? std::string("the address has no scheme")
                        : "the scheme \"" + scheme + "\" is not allowed";
}

}  // namespace eng::net
