/*
 * Brings the data folder up to date with the content sources. Run plans the jobs, gives each a key
 * made from everything it depends on, and compares keys and file sizes with the old manifest to
 * find the stale ones. Worker threads run those and write their files, then outputs that no longer
 * have a source are removed. Failures are gathered rather than ending the run at the first one.
 * The completeness marker is taken away before the first change and put back only after a run
 * without failures.
 */
#include "tools/content-builder/ContentBuilder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iomanip>
#include <map>
#include <mutex>
#include <ostream>
#include <set>
#include <sstream>
#include <thread>

#include "engine/assets/DataFolder.h"
#include "tools/content-builder/BuildManifest.h"
#include "tools/content-builder/ContentHash.h"
#include "tools/content-builder/ResourcePath.h"
#include "tools/content-builder/SourcePlanner.h"

#ifndef MOSSGROVE_VERSION
#define MOSSGROVE_VERSION "0"
#endif

namespace content {
namespace {

namespace fs = std::filesystem;

// Bumped when outputs must be rebuilt although neither the sources nor the builder binary changed.
constexpr const char* kRecipeVersion = "1";

// Writes beside the target and renames, so a reader finds either the old file or the complete new
// one. A failure to create the folder is not checked here because opening the temporary file then
// fails and reports it. The error text is set only when the result is false.
bool WriteAtomically(const fs::path& path, const std::vector<uint8_t>& bytes, std::string* error) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  const fs::path temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      *error = "cannot write " + temp.string();
      return false;
    }
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) {
      *error = "cannot write " + temp.string();
      return false;
    }
  }
  fs::rename(temp, path, ec);
  if (ec) *error = "cannot replace " + path.string() + " (" + ec.message() + ")";
  return !ec;
}

// Removes a file and then every folder above it that became empty, up to the data folder itself.
void RemoveOutput(const fs::path& root, const std::string& rel) {
  // These paths can come from the manifest on disk, so an empty, absolute or climbing one is
  // ignored.
  if (rel.empty() || rel[0] == '/' || rel.find("..") != std::string::npos) return;  // only what we made
  std::error_code ec;
  fs::remove(root / rel, ec);
  // Climbs until a folder is not empty or the root is reached. The length test also ends the climb
  // when the spellings differ: with root "out/", the parent of "out/x" is "out", which is not
  // equal to the root but is shorter.
  for (fs::path dir = (root / rel).parent_path(); dir != root && dir.string().size() > root.string().size();
       dir = dir.parent_path())
    if (!fs::is_empty(dir, ec) || ec || !fs::remove(dir, ec)) break;
}

// The builder's own binary is an input of every job: any change to a converter rebuilds everything.
std::string BuilderFingerprint(const BuildManifest& old, BuildManifest& next) {
  // The link to the running program exists on Linux. If it cannot be read, the constant "unknown"
  // keeps the keys stable from run to run. The "builder:" prefix keeps this record apart from
  // those of the content inputs.
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec)
    if (auto hash = old.HashFile(self, "builder:" + self.string(), next)) return *hash;
  return "unknown";
}

}  // namespace

ContentBuilder::ContentBuilder(BuildOptions options, std::ostream& out, std::ostream& err)
    : m_options(std::move(options)), m_out(out), m_err(err) {}

int ContentBuilder::Run() {
  const auto start = std::chrono::steady_clock::now();
  const fs::path root = m_options.out;
  std::error_code ec;
  if (!fs::is_directory(m_options.assets, ec)) {
    m_err << m_options.assets.string() << ": is not a folder of content sources\n";
    return 1;
  }
  fs::create_directories(root, ec);
  if (ec) {
    m_err << root.string() << ": cannot be created (" << ec.message() << ")\n";
    return 1;
  }
  const fs::path manifestPath = root / BuildManifest::kFileName;
  // With force the old manifest is empty, so no hash is reused and no output matches its record.
  const BuildManifest old = m_options.force ? BuildManifest{} : BuildManifest::Load(manifestPath);
  BuildManifest next;
  const std::string builder = BuilderFingerprint(old, next);

  std::vector<BuildError> errors;
  std::vector<std::string> skipped;
  std::vector<BuildJob> jobs = SourcePlanner(m_options.assets).Plan(errors, skipped);
  for (const auto& s : skipped)
    m_err << m_options.assets.filename().string() << "/" << s
          << ": skipped, not a source the builder knows (see assets/README.md)\n";

  // Two sources may not make the same file, not even by case alone.
  std::map<std::string, std::string> owner;
  std::vector<bool> clash(jobs.size(), false);
  for (size_t i = 0; i < jobs.size(); ++i)
    for (const auto& o : jobs[i].outputs) {
      // emplace leaves an existing entry alone, so it->second names the first source that claimed
      // the file. Only the later job is marked as clashing; the first is still built.
      auto [it, fresh] = owner.emplace(o, jobs[i].source);
      if (!fresh) {
        errors.emplace_back(jobs[i].source, "makes " + o + ", which " + it->second + " makes too");
        clash[i] = true;
      }
    }

  // A job's key covers the builder, the job's kind and source, and every input's content.
  std::vector<std::string> keys(jobs.size());
  // Holds indexes into jobs; keys uses the same indexes.
  std::vector<size_t> todo;
  for (size_t i = 0; i < jobs.size(); ++i) {
    if (clash[i]) continue;
    ContentHash key;
    key.Add(kRecipeVersion).Add(builder).Add(jobs[i].kind).Add(jobs[i].source);
    bool readable = true;
    for (const auto& input : jobs[i].inputs) {
      // The rfind at position 0 tests for a prefix. An absolute path outside the content folder
      // keeps its full name; other inputs are named relative to that folder.
      const std::string name = input.is_absolute() && input.string().rfind(m_options.assets.string(), 0) != 0
                                   ? input.string()
                                   : ResourcePath::Relative(input, m_options.assets);
      // Looked up in the old manifest but recorded in the new one, even for jobs that prove up to
      // date, so the saved manifest covers them as well.
      auto hash = old.HashFile(input, name, next);
      if (!hash) {
        errors.emplace_back(jobs[i].source, "cannot read its input " + input.string());
        readable = false;
        break;
      }
      // The name counts as well as the content, so renaming an input changes the key.
      key.Add(name).Add(*hash);
    }
    if (!readable) continue;
    keys[i] = key.Hex();
    bool fresh = true;
    for (const auto& o : jobs[i].outputs) {
      // Every output must have a record with the same key and source, and a file of the recorded
      // size on disk; one miss rebuilds the whole job. sizeError is read after file_size has set
      // it, because || evaluates from left to right.
      auto it = old.outputs.find(o);
      std::error_code sizeError;
      if (it == old.outputs.end() || it->second.key != keys[i] || it->second.source != jobs[i].source ||
          fs::file_size(root / o, sizeError) != it->second.size || sizeError)
        fresh = false;
    }
    if (fresh) {
      // The records must be carried over, or the next run would find none and rebuild these
      // outputs.
      for (const auto& o : jobs[i].outputs) next.outputs[o] = old.outputs.at(o);
      ++m_summary.upToDate;
    } else {
      todo.push_back(i);
    }
  }

  // Work to do, an error, or an old output that no planned job makes any more each count as a
  // change.
  const bool changes = !todo.empty() || !errors.empty() ||
                       std::any_of(old.outputs.begin(), old.outputs.end(),
                                   [&](const auto& o) { return !owner.count(o.first); });
  const fs::path marker = root / eng::kDataMarkerName;
  // The marker says "this folder is complete"; it goes while the folder is being changed.
  if (changes) fs::remove(marker, ec);

  // Guards the new output records, the failure messages, the summary and the progress output. Jobs
  // run and write their files outside it.
  std::mutex mutex;
  std::atomic<size_t> nextJob{0};
  std::vector<std::pair<std::string, std::string>> messages;  // (source, text) of failures
  auto worker = [&] {
    // fetch_add gives each index to exactly one thread; a thread stops when its index is past the
    // end of the list.
    for (size_t t; (t = nextJob.fetch_add(1)) < todo.size();) {
      const BuildJob& job = jobs[todo[t]];
      std::vector<BuiltFile> built;
      std::string failure;
      try {
        built = job.run();
        std::set<std::string> made;
        for (const auto& f : built) made.insert(f.path);
        // Compared as sets, so order does not matter. An unplanned file would have escaped the
        // clash check above.
        if (made != std::set<std::string>(job.outputs.begin(), job.outputs.end()))
          failure = job.source + ": made other files than planned";
      } catch (const BuildError& e) {
        // Caught before std::exception, its base, because its text already begins with the source,
        // which the other handler has to add.
        failure = e.what();
      } catch (const std::exception& e) {
        failure = job.source + ": " + e.what();
      }
      std::string writeError;
      if (failure.empty())
        for (const auto& f : built)
          if (!WriteAtomically(root / f.path, f.bytes, &writeError)) {
            failure = job.source + ": " + writeError;
            break;
          }
      std::lock_guard<std::mutex> lock(mutex);
      if (!failure.empty()) {
        messages.emplace_back(job.source, failure);
        // Covers files this job wrote before it failed as well as those of earlier runs. With no
        // record in the new manifest, the job is tried again next time.
        for (const auto& o : job.outputs) RemoveOutput(root, o);  // never leave a stale file behind
        continue;
      }
      for (const auto& f : built)
        next.outputs[f.path] = OutputRecord{keys[todo[t]], job.source, f.bytes.size()};
      ++m_summary.built;
      if (!m_options.quiet) m_out << "built " << job.source << "\n";
    }
  };
  // hardware_concurrency may return 0 when the number is unknown, hence the minimum of 1.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const size_t threads = std::min<size_t>(todo.size(), m_options.jobs > 0 ? size_t(m_options.jobs) : cores);
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works too: four threads are three in the pool and this
  // one. All are joined before the shared results are read without the lock.
  for (size_t i = 1; i < threads; ++i) pool.emplace_back(worker);
  if (!todo.empty()) worker();
  for (auto& t : pool) t.join();

  // Outputs of sources that are gone (or failed) are removed, so the folder never holds stale content.
  for (const auto& [path, record] : old.outputs)
    if (!next.outputs.count(path) && !owner.count(path)) {
      RemoveOutput(root, path);
      ++m_summary.removed;
    }

  for (const auto& e : errors) messages.emplace_back(e.source(), e.what());
  // Workers finish in varying order; sorting by source and text makes the log the same each time.
  std::sort(messages.begin(), messages.end());
  // Sources are named from the content folder ("assets/tables/course.tsv: ..."), as a reader of the build
  // log finds them in the repository.
  const std::string folder = m_options.assets.filename().string();
  for (const auto& [source, text] : messages) m_err << (folder.empty() ? "" : folder + "/") << text << "\n";
  // Counts messages rather than jobs, so one source with two errors counts twice.
  m_summary.failed = int(messages.size());

  // The marker is also written when nothing changed but it is missing.
  if (messages.empty() && (changes || !fs::exists(marker, ec))) {
    const std::string text = eng::DataFolder::MarkerText(MOSSGROVE_VERSION);
    std::string writeError;
    if (!WriteAtomically(marker, std::vector<uint8_t>(text.begin(), text.end()), &writeError)) {
      m_err << writeError << "\n";
      ++m_summary.failed;
    }
  }
  // Saved even when some jobs failed, so those that succeeded are not built again.
  if (changes || !fs::exists(manifestPath, ec)) next.Save(manifestPath);

  m_summary.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::ostringstream line;
  line << std::fixed << std::setprecision(3);
  if (!changes)
    line << "content: nothing changed (" << m_summary.upToDate << " up to date) in " << m_summary.seconds
         << " s";
  else
    line << "content: " << m_summary.built << " built, " << m_summary.upToDate << " up to date, "
         << m_summary.removed << " removed, " << m_summary.failed << " failed in " << m_summary.seconds
         << " s";
  (m_summary.failed ? m_err : m_out) << line.str() << " (" << root.string() << ")\n";
  // Any failure, including one to write the marker, gives exit code 1.
  return m_summary.failed ? 1 : 0;
}

}  // namespace content
