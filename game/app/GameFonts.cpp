#include "game/app/GameFonts.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/PackageReader.h"
#include "engine/core/Log.h"
#include "engine/ui/FontRegistry.h"
#include "game/content/URLConstants.h"

namespace mossgrove {

int GameFonts::RegisterFromDataFolder(const std::string& dataDir) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(dataDir) / "dynamicfont";
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    eng::LogError(eng::Str("no fonts in ", folder.string(), ": texts will not show"));
    return 0;
  }
  // Package files are lower-cased; texts ask for the game's font names as written.
  static const char* const kNames[] = {"MAXWELL BOLD",
                                       "Ink Free",
                                       "A-OTF-UDShinGoPro-Light",
                                       "A-OTF-UDShinGoPro-Regular",
                                       "A-OTF-UDShinGoPro-Medium",
                                       "A-OTF-UDShinGoPro-Bold",
                                       "A-OTF-UDShinGoPro-Heavy",
                                       "A-OTF-ShinMGoPro-Bold",
                                       "A-OTF-ShinMGoPro-Heavy"};
  auto nameOf = [](const std::string& stem) {
    for (const char* n : kNames)
      if (ToLowerAscii(n) == stem) return std::string(n);
    return stem;
  };
  std::vector<fs::path> files;
  // Without throwing: a folder that cannot be listed gives the fonts listed so far.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == URLConstants::GetExtension())
      files.push_back(it->path());
  std::sort(files.begin(), files.end());
  eng::ui::FontRegistry& registry = eng::ui::FontRegistry::Instance();
  int count = 0;
  // Each face is opened in its mapped package when a text first asks for it, and FreeType reads it there:
  // only the pages it touches are resident, and the face keeps the mapping while it lives.
  for (const fs::path& file : files) {
    registry.AddLazy(nameOf(file.stem().string()), [path = file.string()]() -> eng::SharedBytes {
      auto mapped = eng::PackageReader::MapFile(path);
      if (!mapped) return {};
      auto package = eng::PackageReader::OpenMapped(mapped, path, eng::PackageKind::Font);
      if (!package) return {};
      auto font = eng::AssetDecoder::ReadFont(*package, path);
      if (!font) return {};
      return std::move(*font);
    });
    ++count;
  }
  registry.SetDefault(kDefaultFont);
  eng::LogInfo(eng::Str("fonts: ", count, " registered"));
  return count;
}

}  // namespace mossgrove
