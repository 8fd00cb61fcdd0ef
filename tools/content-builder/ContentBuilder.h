#pragma once
// ContentBuilder is one run of the content builder: plan the jobs from assets/, skip every job whose
// inputs are unchanged since the manifest was written, run the rest (in parallel), write their outputs
// atomically, remove outputs whose sources are gone, and write the data folder's version marker when the
// whole folder is good. Reports go to the given streams; bad sources as "<source file>: <what is wrong>".
#include <filesystem>
#include <iosfwd>
#include <string>

namespace content {

struct BuildOptions {
  std::filesystem::path assets;
  std::filesystem::path out;
  bool force = false;  // rebuild everything
  bool quiet = false;  // only errors and the summary line
  int jobs = 0;        // worker threads; 0 = one per core
};

struct BuildSummary {
  int built = 0;
  int upToDate = 0;
  int removed = 0;
  int failed = 0;
  double seconds = 0;
};

class ContentBuilder {
 public:
  ContentBuilder(BuildOptions options, std::ostream& out, std::ostream& err);
  /// Builds; the exit status: 0 when every source built, 1 when any source is bad or a file cannot be
  /// written.
  int Run();
  const BuildSummary& summary() const { return m_summary; }

 private:
  BuildOptions m_options;
  std::ostream& m_out;
  std::ostream& m_err;
  BuildSummary m_summary;
};

}  // namespace content
