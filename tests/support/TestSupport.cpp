#include "tests/support/TestSupport.h"

#include <atomic>
#include <cstdlib>
#include <unistd.h>

namespace mtest {

std::filesystem::path ScratchDir(const std::string& hint) {
  static std::atomic<int> counter{0};
  const char* env = std::getenv("MOSSGROVE_TEST_TMP");
  std::filesystem::path base = env ? env : std::filesystem::temp_directory_path() / "mossgrove-tests";
  auto dir = base / (hint + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::filesystem::path SourceDir() { return MOSSGROVE_SOURCE_DIR; }

}  // namespace mtest
