#pragma once
// BuildJob is one unit of the content builder's work: one source (a table, a recipe, an SVG, an atlas
// folder, the font list) with every file it reads and every data-folder file it writes, known before it
// runs so that unchanged jobs can be skipped and clashing outputs refused. Made by SourcePlanner, run by
// ContentBuilder, possibly on a worker thread (a job touches nothing but its own inputs).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace content {

struct BuiltFile {
  std::string path;  // in the data folder, e.g. "resources/prefab/node.x.android"
  std::vector<uint8_t> bytes;
};

struct BuildJob {
  std::string source;  // relative to assets/, '/'-separated: what error messages name
  std::string kind;    // the converter ("table", "model", ...); part of the job's key
  std::vector<std::filesystem::path> inputs;
  std::vector<std::string> outputs;
  std::function<std::vector<BuiltFile>()> run;
};

}  // namespace content
