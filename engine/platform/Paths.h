#pragma once
// Where the program finds its folders on this platform.
#include <string>

namespace eng::platform {

/// The per-user folder for saves and logs (SDL's preference path for org/app), created if missing.
/// Empty when the platform cannot give one.
std::string DefaultPrefPath(const std::string& org, const std::string& app);
/// The folder holding the running executable, with a trailing slash; empty when unknown.
std::string ExecutableDir();

}  // namespace eng::platform
