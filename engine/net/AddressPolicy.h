#pragma once
// AddressPolicy says which addresses the game may fetch or show: "http" and "https" ones, and "file"
// addresses of files inside one given folder (the shipped web pages). Everything else (other schemes,
// a file outside the folder, a "..", a host on a file address, control characters) is refused with the
// reason. Pure functions, any thread.
#include <string>
#include <string_view>

namespace eng::net {

/// The lower-cased scheme of `url` ("https"), or empty when it has none.
std::string SchemeOf(std::string_view url);
/// True for an http or https address with a host.
bool IsWebAddress(std::string_view url);
/// Empty when `url` is allowed; otherwise why not. `fileRoot` empty allows no file address.
std::string CheckAddress(std::string_view url, std::string_view fileRoot);
/// The local path of an allowed "file://" address (percent-escapes decoded); empty when not allowed.
std::string FilePathOf(std::string_view url, std::string_view fileRoot);

}  // namespace eng::net
