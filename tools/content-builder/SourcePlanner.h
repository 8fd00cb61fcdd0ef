#pragma once
// SourcePlanner walks assets/ and turns every source into a BuildJob, by folder:
//   tables/<p>.tsv     -> resources/staticdata/<p>.datapak      (text)
//   sound/<p>.json     -> resources/sound/<p>                   (sound recipe -> WAV)
//   models/<p>.json    -> resources/<p>                         (model recipe -> template; scene if <p> ends
//   ".scene") art/<p>.svg        -> resources/<p>                         (texture) art/<p>.atlas/     ->
//   resources/<p> and resources/<p>.sprites (atlas texture and its sprite rectangles) data/<p>.json      ->
//   resources/<p>                         (data) ui/<p>.json        -> resources/uiresources/<p> (UI tree)
//   fonts/fonts.json   -> DynamicFont/<name> for the nine game fonts, plus the licence
// Every resource path then follows the data folder's rule (lower case, ".android"). Markdown files and
// hidden files are ignored; anything else is reported as skipped.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/content-builder/BuildError.h"
#include "tools/content-builder/BuildJob.h"

namespace content {

class SourcePlanner {
 public:
  explicit SourcePlanner(std::filesystem::path assets) : m_assets(std::move(assets)) {}
  /// The jobs in source order. Sources that cannot even be planned go to `errors`; files that are no
  /// source the builder knows go to `skipped`.
  std::vector<BuildJob> Plan(std::vector<BuildError>& errors, std::vector<std::string>& skipped) const;

 private:
  std::filesystem::path m_assets;
};

}  // namespace content
