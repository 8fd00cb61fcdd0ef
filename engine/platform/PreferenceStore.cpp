/*
 * Keeps typed preferences in memory and mirrors them to a JSON file with one backup. Construction
 * loads the main file, else the backup, else starts empty; the source recorded in m_report decides
 * whether later commits may write. Setters change m_values and go through Changed, which commits
 * at once or, while a Batch is open, leaves m_dirty for the last End to save. Commit writes a
 * temporary file, turns the current file into the backup and renames the new one into place, so
 * the main name goes from one complete file to the next.
 */
#include "engine/platform/PreferenceStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"

namespace eng {
namespace fs = std::filesystem;
namespace {

constexpr const char* kTempName = "preferences.json.tmp";
constexpr const char* kBackupTempName = "preferences.json.bak.tmp";
// ReadStoreFile calls a file with another number Bad, so Load sets it aside instead of reading it.
constexpr int kFormat = 1;

// Load acts differently on each: Missing moves on to the next copy, Bad is moved aside, and
// Unopenable makes the whole store unavailable, because the file may be intact and must not be
// replaced.
enum class ReadOutcome { Missing, Ok, Bad, Unopenable };
// Taken makes ClaimDatedName try its next number, while Failed ends the search.
enum class Claim { Done, Taken, Failed };
// Thrown from the parser callback to leave the parse early. It is not a JSON exception, so the two
// catch blocks can give different reasons.
struct TooDeep {};

std::string Errno() {
  return std::strerror(errno);
}

// Reads a store file into values. Bad files say why in `reason`; files that cannot be opened or read
// (Unopenable) say so in `reason` too, with the system's answer.
template <class Values, class Value>
ReadOutcome ReadStoreFile(const fs::path& path, Values& out, std::string& reason) {
  // Not blocking: a pipe or device in the file's place must not stop the start.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return ReadOutcome::Missing;
    reason = Str(path.string(), " cannot be opened: ", Errno());
    return ReadOutcome::Unopenable;
  }
  struct stat st {};
  // The open descriptor is examined, not the path, so the checks apply to the very file that is
  // read below.
  if (::fstat(fd, &st) != 0) {
    reason = Str(path.string(), " cannot be opened: ", Errno());
    ::close(fd);
    return ReadOutcome::Unopenable;
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    reason = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
    return ReadOutcome::Bad;
  }
  const auto size = static_cast<uint64_t>(st.st_size);
  if (size > PreferenceStore::kMaxFileBytes) {
    ::close(fd);
    reason = Str("too large (", size, " bytes, at most ", PreferenceStore::kMaxFileBytes, ")");
    return ReadOutcome::Bad;
  }
  std::string text;
  char buf[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      reason = Str(path.string(), " cannot be read: ", Errno());
      ::close(fd);
      return ReadOutcome::Unopenable;
    }
    if (n == 0) break;
    text.append(buf, static_cast<size_t>(n));
    if (text.size() > PreferenceStore::kMaxFileBytes) break;  // grew while being read
  }
  ::close(fd);
  if (text.size() > PreferenceStore::kMaxFileBytes) {
    reason = Str("too large (more than ", PreferenceStore::kMaxFileBytes, " bytes)");
    return ReadOutcome::Bad;
  }
  nlohmann::json doc;
  try {
    // Depth is checked while parsing, so nested text is refused before its whole tree is built.
    // Returning true keeps the parsed value.
    doc = nlohmann::json::parse(text, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
      if (depth > PreferenceStore::kMaxDepth) throw TooDeep{};
      return true;
    });
  } catch (const TooDeep&) {
    reason = Str("nested deeper than ", PreferenceStore::kMaxDepth);
    return ReadOutcome::Bad;
  } catch (const nlohmann::json::exception&) {
    reason = text.empty() ? "empty" : "truncated or not JSON";
    return ReadOutcome::Bad;
  }
  const auto format = doc.is_object() ? doc.find("format") : doc.end();
  const auto values = doc.is_object() ? doc.find("values") : doc.end();
  // The is_object test comes first, so the two iterators are compared and followed only when they
  // belong to an object.
  if (!doc.is_object() || format == doc.end() || !format->is_number_integer() || *format != kFormat ||
      values == doc.end() || !values->is_object()) {
    reason = "not a preference file of this version";
    return ReadOutcome::Bad;
  }
  // Entries gather in a local and reach out only at the end, so a Bad file leaves the caller's
  // values untouched.
  Values result;
  for (auto it = values->begin(); it != values->end(); ++it) {
    const nlohmann::json& entry = it.value();
    // An entry is an object with one member whose name is the type, such as {"int": 5}. One that
    // does not fit is skipped with a warning and the others are still read.
    bool ok = entry.is_object() && entry.size() == 1;
    if (ok && entry.contains("int")) {
      const auto& v = entry["int"];
      // The range is checked in 64 bits before narrowing: 2147483648 is skipped, not wrapped to a
      // negative int.
      ok = v.is_number_integer() && v.get<int64_t>() >= std::numeric_limits<int>::min() &&
           v.get<int64_t>() <= std::numeric_limits<int>::max();
      if (ok) result[it.key()] = Value(static_cast<int>(v.get<int64_t>()));
    } else if (ok && entry.contains("float")) {
      const auto& v = entry["float"];
      if (v.is_number()) {
        result[it.key()] = Value(v.get<float>());
      } else if (v.is_string() && (v == "inf" || v == "-inf" || v == "nan")) {
        // JSON numbers cannot express these three values, so Serialize writes them as words. For
        // "-inf" the factor is -1, which gives negative infinity.
        const float f = v == "nan" ? std::numeric_limits<float>::quiet_NaN()
                                   : (v == "inf" ? 1.0f : -1.0f) * std::numeric_limits<float>::infinity();
        result[it.key()] = Value(f);
      } else {
        ok = false;
      }
    } else if (ok && entry.contains("string")) {
      ok = entry["string"].is_string();
      if (ok) result[it.key()] = Value(entry["string"].get<std::string>());
    } else {
      ok = false;
    }
    if (!ok)
      LogWarning(
          Str("preferences: ", path.string(), ": the entry \"", it.key(), "\" is not readable; skipped"));
  }
  out = std::move(result);
  return ReadOutcome::Ok;
}

// Storing the type name with each value keeps an int and a float apart after a reload. A single
// int 3 under the key a becomes {"format":1,"values":{"a":{"int":3}}} and a newline.
template <class Values>
std::string Serialize(const Values& values) {
  nlohmann::ordered_json doc;
  doc["format"] = kFormat;
  nlohmann::ordered_json& out = doc["values"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : values) {
    nlohmann::ordered_json entry;
    if (auto* i = std::get_if<int>(&value)) {
      entry["int"] = *i;
    } else if (auto* f = std::get_if<float>(&value)) {
      // The library would write a non-finite number as null, which ReadStoreFile skips, so those
      // values take the branch with words.
      if (std::isfinite(*f))
        entry["float"] = *f;
      else
        entry["float"] = std::isnan(*f) ? "nan" : (*f > 0 ? "inf" : "-inf");
    } else {
      entry["string"] = std::get<std::string>(value);
    }
    out[key] = std::move(entry);
  }
  // Text that is not UTF-8 cannot be written as JSON; such bytes are written as U+FFFD.
  return doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// Continues after short writes from the first byte not yet taken and repeats interrupted ones.
// Empty text succeeds without a write.
bool WriteAll(int fd, std::string_view text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool SyncFd(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

// Writes a whole file and flushes it to disk before answering. With O_EXCL an existing file is left
// alone and Taken answered.
Claim WriteFileSynced(const fs::path& path, std::string_view text, int flags) {
  // The caller's flag sets the policy: O_TRUNC reuses a temporary name, O_EXCL insists on a new
  // one. Mode 0600 lets only the owner read or write a file created here.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0600);
  if (fd < 0) {
    if (errno == EEXIST && (flags & O_EXCL)) return Claim::Taken;
    LogError(Str("preferences: cannot create ", path.string(), ": ", Errno()));
    return Claim::Failed;
  }
  // The flush has to succeed before Commit renames the file; otherwise a power loss could leave
  // the main name on incomplete contents.
  bool ok = WriteAll(fd, text) && SyncFd(fd);
  if (!ok) LogError(Str("preferences: cannot write ", path.string(), ": ", Errno()));
  // Closing can still report a write error, so it counts as a failure. After an earlier failure
  // only the first one is logged.
  if (::close(fd) != 0 && ok) {
    LogError(Str("preferences: cannot close ", path.string(), ": ", Errno()));
    ok = false;
  }
  // A partial file must not pass for a complete one; removing it also frees the name.
  if (!ok) ::unlink(path.c_str());
  return ok ? Claim::Done : Claim::Failed;
}

// A new or renamed entry belongs to the folder, not to the file, so it needs its own flush to
// survive a power loss.
bool SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = SyncFd(fd);
  ::close(fd);
  return ok;
}

// The stamp resolves to one second, so two names made within the same second are equal until
// ClaimDatedName adds a number.
std::string LocalStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

// A name "<base>-<stamp>[-n]" in the folder that no file has yet; `claim` makes the file there and
// answers Taken when the name was taken meanwhile, so nothing is ever replaced.
template <class ClaimFn>
std::optional<fs::path> ClaimDatedName(const fs::path& folder, std::string_view base, ClaimFn claim) {
  const std::string stem = Str(base, "-", LocalStamp());
  // The first candidate is the bare stem, the second ends in -2, and the last one tried ends in
  // -9999.
  for (int n = 1; n < 10000; ++n) {
    fs::path candidate = folder / (n == 1 ? stem : Str(stem, "-", n));
    std::error_code ec;
    // This check only saves an attempt. An error counts as not existing, and claim then settles
    // whether the name is free.
    if (fs::exists(candidate, ec)) continue;
    const Claim result = claim(candidate);
    if (result == Claim::Done) return candidate;
    if (result == Claim::Failed) return std::nullopt;
  }
  return std::nullopt;
}

// Moves an unreadable file aside under a dated name, never over another file.
std::optional<fs::path> MoveAside(const fs::path& file, std::string_view label) {
  // The new name stays in the same folder: preferences.json.tmp with the label in-the-way becomes
  // preferences.json.tmp.in-the-way-<stamp>.
  return ClaimDatedName(file.parent_path(), Str(file.filename().string(), ".", label),
                        [&](const fs::path& to) {
                          // link refuses an existing target, where rename would replace it. On
                          // success the file has two names for a moment, and then the old one
                          // goes.
                          if (::link(file.c_str(), to.c_str()) == 0) {
                            ::unlink(file.c_str());
                            return Claim::Done;
                          }
                          if (errno == EEXIST) return Claim::Taken;
                          // Folders without hard links: the name was free a moment ago and only this process
                          // writes here.
                          std::error_code ec;
                          // Folders come this way too, since link does not accept a directory.
                          fs::rename(file, to, ec);
                          return ec ? Claim::Failed : Claim::Done;
                        });
}

// A commit's temporary file left behind is removed; a folder in its place is moved aside (it would make every
// commit fail). False only when such a folder stays; other trouble is left to the write to report.
bool ClearTemporary(const fs::path& temp) {
  struct stat st {};
  // lstat does not follow links, so a symbolic link to a folder is unlinked below like a file. A
  // missing entry needs no clearing.
  if (::lstat(temp.c_str(), &st) != 0) return true;
  if (S_ISDIR(st.st_mode)) {
    auto aside = MoveAside(temp, "in-the-way");
    LogError(Str("preferences: ", temp.string(), " is a folder in the way of the store's commits; ",
                 aside ? "kept as " + aside->string() : std::string("it could not be moved aside")));
    return aside.has_value();
  }
  ::unlink(temp.c_str());
  return true;
}

}  // namespace

// ---- Batch ----

PreferenceStore::Batch::Batch(PreferenceStore& store) : m_store(&store) {
  // The depth counts open batches, so they can nest. The store must outlive the batch, because End
  // goes back to it.
  ++m_store->m_batchDepth;
}

// The result of the save is lost here; a caller that needs it calls End itself.
PreferenceStore::Batch::~Batch() {
  End();
}

bool PreferenceStore::Batch::End() {
  // m_store is cleared on the first call, so a second End, or the destructor after it, does
  // nothing. With two batches open, the first End lowers the depth from 2 to 1 and answers true
  // without saving; the second one saves.
  if (!m_store) return true;
  PreferenceStore* store = m_store;
  m_store = nullptr;
  if (--store->m_batchDepth > 0) return true;
  return store->Save();
}

// ---- Store ----

PreferenceStore::PreferenceStore() {
  m_report.source = Source::Memory;
}

PreferenceStore::PreferenceStore(fs::path folder) : m_folder(std::move(folder)) {
  if (m_folder.empty()) {
    m_report.source = Source::Memory;
    return;
  }
  std::error_code ec;
  // The error_code forms report trouble through ec, so a folder that cannot be used leads to Fail
  // and not to an exception.
  fs::create_directories(m_folder, ec);
  if (ec) {
    Fail(Str("the folder ", m_folder.string(), " cannot be made: ", ec.message()));
  } else if (!fs::is_directory(m_folder, ec)) {
    Fail(Str("the folder ", m_folder.string(),
             " cannot be opened: ", ec ? ec.message() : std::string("it is not a folder")));
  } else {
    Load();
  }
}

// Leaves a store that answers defaults and whose Commit refuses to write, so files that could not
// be read are not replaced by an empty set.
void PreferenceStore::Fail(std::string failure) {
  m_values.clear();
  m_report.source = Source::Unavailable;
  m_report.failure = std::move(failure);
  LogError("preferences: " + m_report.failure + "; nothing is read or saved");
}

PreferenceStore::~PreferenceStore() {
  // A last attempt for changes that an earlier failed commit left unsaved.
  if (m_dirty) Commit();
}

void PreferenceStore::Load() {
  const fs::path main = m_folder / kFileName, backup = m_folder / kBackupName;
  // Both copies are looked at before anything is moved: a copy that cannot be opened may be the good one.
  std::string reason, backupReason;
  Values backupValues;
  const ReadOutcome mainOutcome = ReadStoreFile<Values, Value>(main, m_values, reason);
  // Returning before any clearing or moving leaves the folder as it was found.
  if (mainOutcome == ReadOutcome::Unopenable) return Fail(reason);
  // The backup is read only when the main copy gave nothing; after a good main copy, Missing
  // merely stands for not looked at.
  const ReadOutcome backupOutcome = mainOutcome == ReadOutcome::Ok
                                        ? ReadOutcome::Missing
                                        : ReadStoreFile<Values, Value>(backup, backupValues, backupReason);
  if (backupOutcome == ReadOutcome::Unopenable) return Fail(backupReason);

  // Leftovers of a commit that never finished.
  ClearTemporary(m_folder / kTempName);
  ClearTemporary(m_folder / kBackupTempName);

  if (mainOutcome == ReadOutcome::Ok) {
    m_report.source = Source::File;
    // Only this path of Load sets the flag. Commit requires it before the main file may take the
    // backup's place.
    m_fileIsGood = true;
    return;
  }
  if (mainOutcome == ReadOutcome::Bad) {
    auto aside = MoveAside(main, "unreadable");
    if (aside) m_report.setAside.push_back(*aside);
    LogError(Str("preferences: ", main.string(), " is unreadable (", reason, "); ",
                 aside ? "kept as " + aside->string() : std::string("could not be moved aside")));
  }
  if (backupOutcome == ReadOutcome::Ok) {
    // The main file is not rewritten here; the next commit creates it.
    m_values = std::move(backupValues);
    m_report.source = Source::Backup;
    LogWarning(Str("preferences: using the backup ", backup.string()));
    return;
  }
  if (backupOutcome == ReadOutcome::Bad) {
    auto aside = MoveAside(backup, "unreadable");
    if (aside) m_report.setAside.push_back(*aside);
    LogError(Str("preferences: the backup ", backup.string(), " is unreadable (", backupReason, "); ",
                 aside ? "kept as " + aside->string() : std::string("could not be moved aside")));
  }
  m_values.clear();
  m_report.source = Source::Empty;
  // Both copies missing is an ordinary first start and gives no warning.
  if (mainOutcome != ReadOutcome::Missing || backupOutcome != ReadOutcome::Missing)
    LogWarning("preferences: no readable copy; starting with empty preferences");
}

// A missing key and a key of another type both give the default: after SetFloat on a key, GetInt
// on it answers defaultValue. Nothing is converted.
int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = m_values.find(key);
  const int* v = it == m_values.end() ? nullptr : std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = m_values.find(key);
  const float* v = it == m_values.end() ? nullptr : std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

// Returns a copy, so the result stays valid when the key is later changed or deleted.
std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = m_values.find(key);
  const std::string* v = it == m_values.end() ? nullptr : std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

// True for a value of any type, so a getter for a different type may still answer its default.
bool PreferenceStore::HasKey(std::string_view key) const {
  return m_values.find(key) != m_values.end();
}

// Replaces the old value together with its type, so a key holds one value at a time.
bool PreferenceStore::SetInt(std::string_view key, int value) {
  m_values.insert_or_assign(std::string(key), Value(value));
  return Changed();
}

// The old value is not compared, so setting an equal one commits again; a Batch joins several
// changes into one write.
bool PreferenceStore::SetFloat(std::string_view key, float value) {
  m_values.insert_or_assign(std::string(key), Value(value));
  return Changed();
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
  m_values.insert_or_assign(std::string(key), Value(std::string(value)));
  return Changed();
}

bool PreferenceStore::DeleteKey(std::string_view key) {
  auto it = m_values.find(key);
  // Nothing changes here, but an earlier commit may have failed, so Save gets a chance to write
  // what is pending.
  if (it == m_values.end()) return Save();
  m_values.erase(it);
  return Changed();
}

bool PreferenceStore::DeleteAll() {
  m_values.clear();
  return Changed();
}

// Inside a batch, true means only that the change is recorded; whether it reached the disk is
// answered by the End that saves.
bool PreferenceStore::Changed() {
  m_dirty = true;
  return m_batchDepth > 0 ? true : Commit();
}

// Does not look at m_batchDepth, so a direct call writes pending changes even while a batch is
// open.
bool PreferenceStore::Save() {
  return m_dirty ? Commit() : true;
}

bool PreferenceStore::Commit() {
  if (inMemory()) {
    m_dirty = false;
    return true;
  }
  if (m_report.source == Source::Unavailable) {
    LogError("preferences: not saved: " + m_report.failure);
    return false;
  }
  const fs::path main = m_folder / kFileName, temp = m_folder / kTempName;
  if (!ClearTemporary(temp)) return false;
  // The temporary file lies in the same folder, hence normally on the same file system, which the
  // rename below needs. A failure up to here leaves the main file and the backup untouched.
  if (WriteFileSynced(temp, Serialize(m_values), O_TRUNC) != Claim::Done) return false;

  // The file being replaced becomes the backup, but only when it is a good copy.
  std::error_code ec;
  // In an empty folder, the first commit writes A and makes no backup; the second writes B and
  // keeps A as the backup; the third writes C and keeps B.
  if (m_fileIsGood && fs::exists(main, ec)) {
    const fs::path backup = m_folder / kBackupName, backupTemp = m_folder / kBackupTempName;
    ClearTemporary(backupTemp);
    // A hard link gives the current file a second name without copying it or removing the main
    // name. Where linking fails, a copy takes its place.
    bool staged = ::link(main.c_str(), backupTemp.c_str()) == 0;
    if (!staged) {
      fs::copy_file(main, backupTemp, fs::copy_options::overwrite_existing, ec);
      staged = !ec;
    }
    // Going through a temporary name keeps the older backup until the new one is complete.
    if (staged) fs::rename(backupTemp, backup, ec);
    // Losing the backup is only a warning, and the commit goes on to save the new values.
    if (!staged || ec) LogWarning(Str("preferences: could not keep the backup ", backup.string()));
  }
  // rename replaces the main file in one step. If it fails, the old file stays and m_dirty remains
  // set for a later attempt.
  if (::rename(temp.c_str(), main.c_str()) != 0) {
    LogError(Str("preferences: cannot replace ", main.string(), ": ", Errno()));
    return false;
  }
  // Set before the folder flush, since the main name already refers to the file just written,
  // whatever the flush answers.
  m_fileIsGood = true;
  if (!SyncFolder(m_folder)) {
    LogError(Str("preferences: cannot flush the folder ", m_folder.string(), ": ", Errno()));
    return false;
  }
  m_dirty = false;
  return true;
}

// Reads the backup from disk on each call and leaves m_values alone. A backup that is missing or
// unreadable, an absent key and a value that is not a string all give nullopt.
std::optional<std::string> PreferenceStore::ReadBackupString(std::string_view key) const {
  if (inMemory() || m_report.source == Source::Unavailable) return std::nullopt;
  Values values;
  std::string reason;
  if (ReadStoreFile<Values, Value>(m_folder / kBackupName, values, reason) != ReadOutcome::Ok)
    return std::nullopt;
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::nullopt;
}

std::optional<fs::path> PreferenceStore::KeepAside(std::string_view label, std::string_view content) const {
  if (inMemory() || m_report.source == Source::Unavailable) return std::nullopt;
  // O_EXCL makes creating the file and claiming its name one step, so a name taken meanwhile sends
  // the search to the next number.
  auto path = ClaimDatedName(m_folder, label,
                             [&](const fs::path& to) { return WriteFileSynced(to, content, O_EXCL); });
  if (path) SyncFolder(m_folder);
  return path;
}

// ---- The current store ----

namespace {
// The slot is built on first use, so it does not depend on the order in which statics are
// initialised. At normal exit its destruction also destroys the store, which commits pending
// changes.
std::unique_ptr<PreferenceStore>& CurrentSlot() {
  static std::unique_ptr<PreferenceStore> slot;
  return slot;
}
}  // namespace

// The reference is good until the next Install, which destroys the store it refers to.
PreferenceStore& PreferenceStore::Current() {
  auto& slot = CurrentSlot();
  if (!slot) {
    LogWarning("preferences: no preference folder is set; preferences live in memory only");
    slot = std::make_unique<PreferenceStore>();
  }
  return *slot;
}

void PreferenceStore::Install(std::unique_ptr<PreferenceStore> store) {
  // The previous store is destroyed here and commits what it still has pending. After a null
  // store, the next Current makes one that lives in memory.
  CurrentSlot() = std::move(store);
}

}  // namespace eng
