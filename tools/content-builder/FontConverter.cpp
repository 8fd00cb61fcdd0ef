/*
 * Turns a JSON font list into a checked plan and then packs the planned fonts one by one. Plan
 * validates the list, finds the licence and font files on disk and throws BuildError at the first
 * fault, so a returned plan has one entry for each required name. BuildFont takes one such entry,
 * reads its file, checks the bytes and wraps them in a package.
 */
#include "tools/content-builder/FontConverter.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/JsonReader.h"
#include "engine/assets/PackageWriter.h"
#include "engine/core/Log.h"
#include "tools/content-builder/BuildError.h"
#include "tools/content-builder/ResourcePath.h"

namespace content {

// Plan compares names exactly, case and spaces included, and lists its fonts in this order.
const std::vector<std::string>& FontConverter::GameFontNames() {
  static const std::vector<std::string> names = {"MAXWELL BOLD",
                                                 "Ink Free",
                                                 "A-OTF-UDShinGoPro-Bold",
                                                 "A-OTF-UDShinGoPro-Heavy",
                                                 "A-OTF-UDShinGoPro-Light",
                                                 "A-OTF-UDShinGoPro-Medium",
                                                 "A-OTF-UDShinGoPro-Regular",
                                                 "A-OTF-ShinMGoPro-Heavy",
                                                 "A-OTF-ShinMGoPro-Bold"};
  return names;
}

FontPlan FontConverter::Plan(const std::string& source, const std::vector<uint8_t>& bytes,
                             const std::filesystem::path& folder) {
  std::string error;
  // This list gets tighter caps than other JSON assets name: 1 MiB of text and 8 levels of
  // nesting.
  auto json = eng::JsonReader::TryParse(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &error, 1 << 20, 8);
  if (!json) throw BuildError(source, error);
  if (!json->is_object())
    throw BuildError(source, "must be a JSON object with \"search\", \"licence\" and \"fonts\"");
  std::vector<std::filesystem::path> search;
  auto s = json->find("search");
  if (s == json->end() || !s->is_array() || s->empty())
    throw BuildError(source, "\"search\" must list the folders to look for font files in");
  for (const auto& dir : *s) {
    if (!dir.is_string()) throw BuildError(source, "\"search\" must list folders as texts");
    std::filesystem::path p = dir.get<std::string>();
    // Relative folders count from the given folder, so the result does not depend on the working
    // directory.
    search.push_back(p.is_absolute() ? p : folder / p);
  }
  auto l = json->find("licence");
  if (l == json->end() || !l->is_string())
    throw BuildError(source, "\"licence\" must name the licence text file");
  FontPlan plan;
  plan.licence = folder / l->get<std::string>();
  // With an error code, a path that cannot be examined counts as missing and ends in a BuildError
  // instead of a filesystem exception.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(plan.licence, ec))
    throw BuildError(source, "the licence file " + l->get<std::string>() + " is missing");
  // Only the file name is kept: a licence in a subfolder still lands directly under DynamicFont.
  plan.licenceOutput = ResourcePath::Lower("DynamicFont/" + plan.licence.filename().string());

  auto f = json->find("fonts");
  if (f == json->end() || !f->is_object())
    throw BuildError(source, "\"fonts\" must map font names to font files");
  const auto& wanted = GameFontNames();
  // Unknown names are refused before the required ones are looked up, so a misspelt name is
  // reported as itself and not as a missing font.
  for (const auto& [name, file] : f->items())
    if (std::find(wanted.begin(), wanted.end(), name) == wanted.end())
      throw BuildError(source, "\"" + name + "\" is not one of the nine font names the game asks for");
  for (const std::string& name : wanted) {
    auto it = f->find(name);
    if (it == f->end() || !it->is_string()) throw BuildError(source, "has no font file for \"" + name + "\"");
    const std::string file = it->get<std::string>();
    std::filesystem::path found;
    // The first folder in the listed order that has the file wins.
    for (const auto& dir : search)
      if (std::filesystem::is_regular_file(dir / file, ec)) {
        found = dir / file;
        break;
      }
    if (found.empty())
      throw BuildError(source,
                       eng::Str("the font file ", file, " for \"", name,
                                "\" is in none of the search folders (install the fonts-mplus package)"));
    plan.fonts.push_back({name, found, ResourcePath::DataFile(source, "DynamicFont/" + name)});
  }
  return plan;
}

BuiltFile FontConverter::BuildFont(const std::string& source, const FontPlan::Font& font) {
  auto bytes = ResourcePath::ReadFile(source, font.file);
  std::string error;
  // Plan only proved that the file exists; its contents are first checked here.
  if (!eng::AssetDecoder::CheckFont(bytes, &error))
    throw BuildError(source, font.file.string() + " " + error);
  // The payload inside is named after the font file, while the output path carries the name the
  // game uses.
  auto package = eng::PackageWriter::Build(eng::PackageKind::Font,
                                           ResourcePath::Lower(font.file.filename().string()), bytes);
  if (package.empty()) throw BuildError(source, "could not pack " + font.file.string());
  return {font.output, std::move(package)};
}

}  // namespace content
