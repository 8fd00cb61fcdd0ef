#pragma once
// UrlOpener hands an address to the system, which opens it in the browser (or the program registered for
// it). A run can install its own opener instead: tests record the addresses, a headless run that must not
// start a browser keeps them to itself. Main thread only.
#include <functional>
#include <string>

namespace eng::platform {

class UrlOpener {
 public:
  using Opener = std::function<bool(const std::string& url)>;

  /// Opens `url`; false (logged) when the system or the installed opener could not.
  static bool Open(const std::string& url);
  /// Replaces the system's opener; an empty one puts the system's back.
  static void Install(Opener opener) { s_opener = std::move(opener); }

 private:
  static inline Opener s_opener;
};

}  // namespace eng::platform
