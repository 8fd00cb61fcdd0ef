#pragma once
// CPlayerData holds the player record for the whole process and moves it to and from the preference store
// (PlayerPrefKey::PLAYER_DATA as JSON text, PLAYER_DATA_HASDATA set to 1 beside it). Reached through its
// own Instance, made empty on first use; `data` is null until Init has run.
//
// A record text in the store is the player's progress whatever the has-data flag says (an older build, a
// hand edit, a store written halfway by another tool): it is read and the flag set. A record that is marked
// as saved but empty, or whose text is unreadable, never stops the game: the unreadable text is kept aside
// in the preference folder and logged, the record of the store's backup is used if it reads, else a
// first-start record is made; either way the recovered record is saved at once. A record read with values
// of the wrong type (they keep their defaults) has its text as stored kept aside the same way before the
// repaired record is saved. A save that fails is logged and told to the handler set by OnSaveFailed (the
// game shows a notice), never passed over.
#include <functional>
#include <memory>

#include "game/data/Data.h"

namespace eng {
class PreferenceStore;
}

namespace mossgrove {

class CPlayerData {
 public:
  /// The holder, made on first use.
  static CPlayerData* Instance();
  /// Drops the holder and its record; the next Instance() is a new, empty one.
  static void Dispose();

  std::unique_ptr<Data> data;

  /// Once per holder: LoadData when the store has a record, else CreateFirstData.
  void Init();
  /// The has-data flag of the store is 1.
  bool HasData() const;
  /// Reads the stored record (recovering as described above when it does not read) and logs its apples.
  void LoadData();
  /// A new record with the first-start values, saved at once.
  void CreateFirstData();
  /// Stores the record text and the has-data flag in one commit; false when there is no record or the
  /// store could not write it (the values stay in the store's memory and go out with its next commit).
  bool SaveData();
  /// What to call when a save fails (the store keeps the values and tries again with its next commit).
  static void OnSaveFailed(std::function<void()> handler);

 private:
  static eng::PreferenceStore& Store();
  void Recover(const std::string& storedText, const std::string& why);
  void UseRecord(std::unique_ptr<Data> loaded, const std::string& text, int wrongTypes);

  bool m_bInit = false;
};

}  // namespace mossgrove
