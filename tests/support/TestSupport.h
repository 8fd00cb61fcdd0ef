#pragma once
// Shared helpers for the test programs: a fresh scratch folder per test and the path of the built data.
#include <filesystem>
#include <string>

namespace mtest {

/// A new empty folder under the build's test-tmp directory, unique to this call.
std::filesystem::path ScratchDir(const std::string& hint);

/// The repository root (for fixtures under tests/).
std::filesystem::path SourceDir();

}  // namespace mtest
