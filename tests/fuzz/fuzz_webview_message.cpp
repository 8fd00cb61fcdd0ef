// Fuzzes the web view's side of the game's input: the helper's lines (split from a pipe's bytes, then
// decoded), the page's messages (an "OpenBrowser" target, plain or Base64) and the address check every
// load and browser hand-off goes through. A line handed out is whole and within its cap, a decoded line
// encodes back to the same line's meaning, Base64 never decodes to more than it could, and an address
// that passes as a web address is http(s) with no control characters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/net/AddressPolicy.h"
#include "engine/net/Base64.h"
#include "engine/services/WebViewProtocol.h"
#include "tests/fuzz/FuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using eng::services::WebViewProtocol;
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);

  eng::services::LineSplitter lines;
  lines.Append(text.substr(0, size / 2));
  lines.Append(text.substr(size / 2));
  while (auto line = lines.Next()) {
    fuzzcheck::Require(line->size() <= WebViewProtocol::kMaxLine && line->find('\n') == std::string::npos);
    if (auto decoded = WebViewProtocol::Decode(*line)) {
      const std::string again = WebViewProtocol::Encode(decoded->word, decoded->text);
      auto back = WebViewProtocol::Decode(std::string_view(again).substr(0, again.size() - 1));
      fuzzcheck::Require(back && back->word == decoded->word && back->text == decoded->text);
    }
  }

  const std::size_t equals = text.find('=');
  const std::string_view target = equals == std::string_view::npos ? text : text.substr(equals + 1);
  if (auto decoded = eng::net::DecodeBase64(target, 8 * 1024)) {
    fuzzcheck::Require(decoded->size() <= target.size() / 4 * 3);
    fuzzcheck::Require(eng::net::DecodeBase64(eng::net::EncodeBase64(*decoded)) == decoded);
  }
  for (std::string_view address : {target, text}) {
    if (eng::net::IsWebAddress(address)) {
      const std::string scheme = eng::net::SchemeOf(address);
      fuzzcheck::Require(scheme == "http" || scheme == "https");
      for (const char c : address) fuzzcheck::Require(static_cast<unsigned char>(c) > 0x20 && c != 0x7f);
    }
    // File addresses are checked against a folder that exists nowhere: none may pass outside it.
    const std::string path = eng::net::FilePathOf(address, "/nonexistent-fuzz-root/web");
    fuzzcheck::Require(path.empty() || path.rfind("/nonexistent-fuzz-root/web/", 0) == 0);
  }
  return 0;
}
