#pragma once
// PreferenceStore is the device's key-value store: integers, floats and strings under text keys, kept in
// one file ("preferences.json") in the preference folder. Every change is committed at once (unless a
// Batch is open, which commits once at its end): the new file is written beside the old one, flushed to
// disk, renamed over it and the folder flushed, so after a crash or a kill the store reads either the old
// or the new values, never a mix and never nothing. The copy before the last commit is kept as
// "preferences.json.bak".
//
// Loading: a file whose content cannot be read as a store (truncated, not JSON, larger than kMaxFileBytes,
// nested deeper than kMaxDepth, not a store, a folder in its place) is moved aside under a dated name that
// never replaces an existing file, the backup is used if it reads, else the store starts empty; the log
// says which. A file that cannot be opened or read for any other reason (no permission, a link loop, an
// input error), or a folder that cannot be made, is not a bad store: nothing is moved or read in its place,
// the store is Unavailable, says why in loadReport().failure and never writes. A folder in the way of a
// commit's temporary files is moved aside like an unreadable file. A store made without a folder lives in
// memory only.
//
// One process-wide store is current (Install / Current); the game reads and writes its preferences
// there. The folder is the --pref-dir option or, by default, eng::platform::DefaultPrefPath (Paths.h).
// Main thread only.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

class PreferenceStore {
 public:
  static constexpr const char* kFileName = "preferences.json";
  static constexpr const char* kBackupName = "preferences.json.bak";
  static constexpr size_t kMaxFileBytes = 8u << 20;
  static constexpr int kMaxDepth = 8;

  enum class Source {
    Memory,       // no folder: nothing is read or written
    Empty,        // no readable file: the store starts empty
    File,         // the store file
    Backup,       // the store file was missing or unreadable; the backup was read
    Unavailable,  // the folder, the store file or its backup cannot be opened: nothing read, nothing written
  };
  struct LoadReport {
    Source source = Source::Memory;
    /// Unreadable files moved aside during the load, under their new names.
    std::vector<std::filesystem::path> setAside;
    /// When Unavailable: the path that cannot be used and why ("<path> cannot be opened: <reason>").
    std::string failure;
  };

  /// Ends a batch of changes: nothing is committed while one is open, and the outermost one's end
  /// commits everything set in it at once.
  class Batch {
   public:
    explicit Batch(PreferenceStore& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    /// Ends the batch now; true when what was set is committed (or will be, by an outer batch).
    bool End();

   private:
    PreferenceStore* m_store;
  };

  /// A store in memory only.
  PreferenceStore();
  /// The store of this folder (created if missing), loaded at once. See loadReport() for what was read.
  explicit PreferenceStore(std::filesystem::path folder);
  /// Commits anything a failed write left pending.
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  /// The value under the key, or the default when there is none or it has another type.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  bool HasKey(std::string_view key) const;

  /// Each sets the key (replacing a value of any type) and commits; false when the commit failed, in
  /// which case the value is kept in memory and the next commit tries again.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view key);
  bool DeleteAll();
  /// Commits whatever is pending; true when everything set so far is on disk.
  bool Save();

  /// The string under the key in the backup file (the copy before the last commit), read fresh from
  /// disk; none when there is no readable backup or no such string in it.
  std::optional<std::string> ReadBackupString(std::string_view key) const;
  /// Writes content to a new file in the folder named "<label>-<yyyyMMdd-HHmmss>[-n]", never replacing a
  /// file, and answers its path (none in memory or when writing failed). For data found unreadable.
  std::optional<std::filesystem::path> KeepAside(std::string_view label, std::string_view content) const;

  const std::filesystem::path& folder() const { return m_folder; }
  bool inMemory() const { return m_folder.empty(); }
  const LoadReport& loadReport() const { return m_report; }
  /// True when a commit failed and its values are only in memory.
  bool hasPendingChanges() const { return m_dirty; }

  /// The current store; an in-memory one (noted once in the log) until a store is installed.
  static PreferenceStore& Current();
  /// Makes this the current store (null: back to memory only). The previous one is closed.
  static void Install(std::unique_ptr<PreferenceStore> store);

 private:
  using Value = std::variant<int, float, std::string>;
  using Values = std::map<std::string, Value, std::less<>>;

  void Load();
  void Fail(std::string failure);
  bool Changed();
  bool Commit();

  std::filesystem::path m_folder;
  Values m_values;
  LoadReport m_report;
  int m_batchDepth = 0;
  bool m_dirty = false;
  // Whether the store file on disk is one this store read or wrote; only such a file becomes the backup.
  bool m_fileIsGood = false;
};

}  // namespace eng
