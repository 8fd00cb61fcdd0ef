/*
 * Keeps one player record in memory and moves it to and from the preference store as JSON text.
 * Init picks one of three ways in: LoadData when the flag is 1, a direct read when there is text
 * under another flag, or CreateFirstData. Text that does not parse goes to Recover, which tries
 * the backup and then a first-start record. Writing goes through SaveData, so the record and its
 * flag are stored together. The holder and the failure handler are function-local statics, both
 * registered for the game state reset.
 */
#include "game/data/CPlayerData.h"

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/data/DataJson.h"
#include "game/data/PlayerPrefKey.h"
#include "game/util/GameState.h"

namespace mossgrove {
namespace {
std::unique_ptr<CPlayerData>& Slot() {
  static std::unique_ptr<CPlayerData> instance;
  return instance;
}
std::function<void()>& SaveFailedHandler() {
  static std::function<void()> handler;
  return handler;
}
const GameStatic kPlayerData{"CPlayerData::instance", &CPlayerData::Dispose, [] { return !Slot(); },
                             eResetOrder::Managers};
// The save-failure notice is a hook the game scene installs.
const GameStatic kSaveFailed{"CPlayerData::handler", [] { SaveFailedHandler() = nullptr; },
                             [] { return !SaveFailedHandler(); }};
}  // namespace

void CPlayerData::OnSaveFailed(std::function<void()> handler) {
  SaveFailedHandler() = std::move(handler);
}

CPlayerData* CPlayerData::Instance() {
  auto& slot = Slot();
  if (!slot) slot = std::make_unique<CPlayerData>();
  return slot.get();
}

// The record's own Dispose runs before the holder is deleted. m_bInit goes with the holder, so
// Init on the next one reads the store again.
void CPlayerData::Dispose() {
  auto& slot = Slot();
  if (slot && slot->data) slot->data->Dispose();
  slot.reset();
}

eng::PreferenceStore& CPlayerData::Store() {
  return eng::PreferenceStore::Current();
}

void CPlayerData::Init() {
  if (m_bInit) return;
  // Set before any reading, so a second Init on this holder does nothing, even if the first one
  // ended in Recover.
  m_bInit = true;
  if (HasData()) {
    LoadData();
    return;
  }
  // Never write over a record that was not read: a record under any other flag is the player's too.
  eng::PreferenceStore& store = Store();
  if (store.HasKey(PlayerPrefKey::PLAYER_DATA)) {
    const std::string text = store.GetString(PlayerPrefKey::PLAYER_DATA, "");
    // Used for the log messages only: a stored 0 gives "0", an absent key gives "missing".
    const std::string flag = store.HasKey(PlayerPrefKey::PLAYER_DATA_HASDATA)
                                 ? std::to_string(store.GetInt(PlayerPrefKey::PLAYER_DATA_HASDATA, 0))
                                 : std::string("missing");
    std::string why;
    int wrongTypes = 0;
    std::unique_ptr<Data> loaded = text.empty() ? nullptr : DataJson::FromText(text, &why, &wrongTypes);
    if (loaded) {
      eng::LogWarning(eng::Str("player data: the stored record is read though its has-data flag is ", flag,
                               "; the flag is set"));
      UseRecord(std::move(loaded), text, wrongTypes);
      // UseRecord saves by itself only when it met wrong types, so a record without them needs
      // this save to get its flag set to 1. With wrong types, saving is left to UseRecord, which
      // first tries to keep the old text.
      if (wrongTypes == 0) SaveData();
      return;
    }
    if (!text.empty()) {
      Recover(text, why);
      return;
    }
    eng::LogWarning(eng::Str("player data: the stored record is empty or not a text (has-data flag ", flag,
                             "); starting from a first-start record"));
  }
  CreateFirstData();
}

bool CPlayerData::HasData() const {
  return Store().GetInt(PlayerPrefKey::PLAYER_DATA_HASDATA, 0) == 1;
}

void CPlayerData::LoadData() {
  const std::string text = Store().GetString(PlayerPrefKey::PLAYER_DATA, "");
  std::string why;
  int wrongTypes = 0;
  std::unique_ptr<Data> loaded = text.empty() ? nullptr : DataJson::FromText(text, &why, &wrongTypes);
  if (!loaded) {
    Recover(text, text.empty() ? "empty" : why);
    return;
  }
  UseRecord(std::move(loaded), text, wrongTypes);
}

void CPlayerData::UseRecord(std::unique_ptr<Data> loaded, const std::string& text, int wrongTypes) {
  data = std::move(loaded);
  eng::LogInfo(eng::Str("player data loaded: Apple ", data->Apple));
  if (wrongTypes == 0) return;
  // The repaired record replaces the stored one only once the text as stored is kept.
  auto aside = Store().KeepAside("player-data-repaired", text);
  eng::LogWarning(eng::Str("player data: the record as stored is kept as ",
                           aside ? aside->string() : std::string("nothing (it could not be written)")));
  // When the text could not be kept and the store is not in memory, the repaired values stay in
  // data only and the stored text is left as it was.
  if (aside || Store().inMemory()) SaveData();
}

void CPlayerData::Recover(const std::string& storedText, const std::string& why) {
  if (storedText.empty()) {
    eng::LogError("player data: the record is marked as saved but its text is empty");
  } else {
    // Kept before anything below saves, since SaveData on either path writes new text under the
    // same key.
    auto aside = Store().KeepAside("player-data-unreadable", storedText);
    eng::LogError(eng::Str("player data: the stored record is unreadable (", why, "); ",
                           aside ? "kept as " + aside->string() : std::string("it could not be kept aside")));
  }
  if (auto backupText = Store().ReadBackupString(PlayerPrefKey::PLAYER_DATA)) {
    std::string backupWhy;
    if (auto fromBackup = DataJson::FromText(*backupText, &backupWhy)) {
      data = std::move(fromBackup);
      eng::LogWarning(
          eng::Str("player data: the record of the preference backup is used: Apple ", data->Apple));
      SaveData();
      return;
    }
    eng::LogError(eng::Str("player data: the backup record is unreadable too (", backupWhy, ")"));
  }
  eng::LogWarning("player data: starting from a first-start record");
  CreateFirstData();
}

void CPlayerData::CreateFirstData() {
  data = std::make_unique<Data>();
  data->CreateFirst();
  SaveData();
}

bool CPlayerData::SaveData() {
  if (!data) {
    eng::LogWarning("player data: nothing to save before Init");
    return false;
  }
  const std::string text = DataJson::ToText(*data);
  // An empty text is refused before the store is touched, so it never replaces a stored record.
  if (text.empty()) return false;
  eng::PreferenceStore& store = Store();
  eng::PreferenceStore::Batch batch(store);
  store.SetString(PlayerPrefKey::PLAYER_DATA, text);
  store.SetInt(PlayerPrefKey::PLAYER_DATA_HASDATA, 1);
  if (batch.End()) return true;
  eng::LogError("player data: the progress could not be saved; the game tries again at the next save");
  // Checked first because calling an empty std::function throws.
  if (SaveFailedHandler()) SaveFailedHandler()();
  return false;
}

}  // namespace mossgrove
