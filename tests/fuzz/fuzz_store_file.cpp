// Fuzzes loading the preference store: any bytes as the store file (and, with the first byte odd, as its
// backup too) load without a crash, and a file that loads is either the file or the backup, never a mix.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace {
namespace fs = std::filesystem;

const fs::path& Folder() {
  static const fs::path folder = [] {
    char pattern[] = "/tmp/mossgrove-fuzz-store-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (!made) std::abort();
    return fs::path(made);
  }();
  return folder;
}

void Write(const fs::path& p, const uint8_t* bytes, size_t size) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static const bool quiet = (eng::SetLogLevel(eng::LogLevel::Off), true);
  (void)quiet;
  const fs::path& folder = Folder();
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) fs::remove(e.path(), ec);
  Write(folder / eng::PreferenceStore::kFileName, bytes, size);
  const bool withBackup = size > 0 && (bytes[0] & 1);
  if (withBackup) Write(folder / eng::PreferenceStore::kBackupName, bytes, size);

  eng::PreferenceStore store(folder);
  using Source = eng::PreferenceStore::Source;
  const Source source = store.loadReport().source;
  // The same bytes cannot be unreadable as the file and readable as the backup.
  if (source == Source::Backup) __builtin_trap();
  store.GetInt("counter");
  store.GetString("com.brightfold.mossgrove.PLAYER_DATA");
  store.ReadBackupString("com.brightfold.mossgrove.PLAYER_DATA");
  return 0;
}
