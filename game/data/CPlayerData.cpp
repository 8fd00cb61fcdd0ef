#include "game/data/CPlayerData.h"

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/data/DataJson.h"
#include "game/data/PlayerPrefKey.h"

namespace mossgrove {
namespace {
std::unique_ptr<CPlayerData>& Slot() {
  static std::unique_ptr<CPlayerData> instance;
  return instance;
}
}  // namespace

CPlayerData* CPlayerData::Instance() {
  auto& slot = Slot();
  if (!slot) slot = std::make_unique<CPlayerData>();
  return slot.get();
}

void CPlayerData::Dispose() {
  auto& slot = Slot();
  if (slot && slot->data) slot->data->Dispose();
  slot.reset();
}

eng::PreferenceStore& CPlayerData::Store() { return eng::PreferenceStore::Current(); }

void CPlayerData::Init() {
  if (m_bInit) return;
  m_bInit = true;
  if (HasData())
    LoadData();
  else
    CreateFirstData();
}

bool CPlayerData::HasData() const { return Store().GetInt(PlayerPrefKey::PLAYER_DATA_HASDATA, 0) == 1; }

void CPlayerData::LoadData() {
  const std::string text = Store().GetString(PlayerPrefKey::PLAYER_DATA, "");
  std::string why;
  std::unique_ptr<Data> loaded = text.empty() ? nullptr : DataJson::FromText(text, &why);
  if (!loaded) {
    Recover(text, text.empty() ? "empty" : why);
    return;
  }
  data = std::move(loaded);
  eng::LogInfo(eng::Str("player data loaded: Apple ", data->Apple));
}

void CPlayerData::Recover(const std::string& storedText, const std::string& why) {
  if (storedText.empty()) {
    eng::LogError("player data: the record is marked as saved but its text is empty");
  } else {
    auto aside = Store().KeepAside("player-data-unreadable", storedText);
    eng::LogError(eng::Str("player data: the stored record is unreadable (", why, "); ",
                           aside ? "kept as " + aside->string() : std::string("it could not be kept aside")));
  }
  if (auto backupText = Store().ReadBackupString(PlayerPrefKey::PLAYER_DATA)) {
    std::string backupWhy;
    if (auto fromBackup = DataJson::FromText(*backupText, &backupWhy)) {
      data = std::move(fromBackup);
      eng::LogWarning(eng::Str("player data: the record of the preference backup is used: Apple ", data->Apple));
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
  if (text.empty()) return false;
  eng::PreferenceStore& store = Store();
  eng::PreferenceStore::Batch batch(store);
  store.SetString(PlayerPrefKey::PLAYER_DATA, text);
  store.SetInt(PlayerPrefKey::PLAYER_DATA_HASDATA, 1);
  return batch.End();
}

}  // namespace mossgrove
