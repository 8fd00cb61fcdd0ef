/*
 * Applies the player record's rules for first-start values, gains, unlocks and the timing of the
 * reward offer. Gains and unlocks are separate steps: AddApple opens no stage, so
 * CheckOpenNextStage must be called for that. ViewAd is the one method here that asks for a save;
 * the others change memory only. After Dispose the fields still change, but the events are held
 * back.
 */
#include "game/data/Data.h"

#include <algorithm>
#include <limits>

#include "engine/core/DeviceClock.h"
#include "engine/core/Log.h"
#include "game/data/CPlayerData.h"
#include "game/data/CSVStage.h"
#include "game/data/Constants.h"
#include "game/data/LocalDateText.h"

namespace mossgrove {

void Data::CreateFirst() {
  CreateFirst(eng::DeviceClock::Now());
}

void Data::CreateFirst(std::time_t now) {
  Apple = 0;
  Medal = 0;
  StageClearID = 1;
  Language = eLanguage::Japanese;
  // Replaces whatever stages were there, so a used record can be started afresh.
  Stages.Stage.assign(CStageListData::kStageCount, StageData{});
  for (StageData& stage : Stages.Stage) stage.CreateFirst();
  LastSelectedStage = 1;
  CharacterHas = {0};
  selectedIndexCharacter = 0;
  SetLastTimeOpenAd(now);
  Sound = true;
  ARMode = true;
}

void Data::AddApple(int amount) {
  // Summed in 64 bits so the overflow can be seen: 2147483647 + 1 is clamped back to 2147483647.
  const int64_t sum = static_cast<int64_t>(Apple) + amount;
  Apple = static_cast<int32_t>(
      std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  if (!m_disposed) OnValueChanged.OnNext(eng::Unit{});
}

void Data::SetLangauge(eLanguage language) {
  Language = language;
  if (!m_disposed) OnLangaugeChanged.OnNext(eng::Unit{});
}

bool Data::CheckOpenNextStage() {
  if (StageClearID >= kLastStage) return false;
  auto next = CSV::CSVStage::Get(StageClearID + 1);
  if (!next) {
    eng::LogError(eng::Str("CheckOpenNextStage: the stage table has no stage ", StageClearID + 1));
    return false;
  }
  if (Apple < next->AppleRequired) return false;
  StageClearID += 1;
  if (!m_disposed) OnValueChanged.OnNext(eng::Unit{});
  return true;
}

int Data::CheckOpenNewCharacter() {
  // The lower index wins: with 20 medals and only character 0 owned, one call returns 1 and the
  // next returns 2.
  for (int index = 1; index <= 2; ++index) {
    const bool owned = std::find(CharacterHas.begin(), CharacterHas.end(), index) != CharacterHas.end();
    if (!owned && Medal >= Constants::CharacterMedalRequired[index]) {
      CharacterHas.push_back(index);
      selectedIndexCharacter = index;
      return index;
    }
  }
  return -1;
}

bool Data::CheckViewAd() const {
  return CheckViewAd(eng::DeviceClock::Now());
}

bool Data::CheckViewAd(std::time_t now) const {
  const auto last = LastTimeOpenAd();
  if (!last) return true;  // a text that does not read back never locks the offer
  // The limit is inclusive: 1799 seconds is too early, 1800 is enough.
  return now - *last >= kAdInterval;
}

void Data::ViewAd() {
  ViewAd(eng::DeviceClock::Now());
}

void Data::ViewAd(std::time_t now) {
  SetLastTimeOpenAd(now);
  CPlayerData* holder = CPlayerData::Instance();
  // A record that CPlayerData does not hold is only stamped, because SaveData belongs to the
  // holder.
  if (holder->data.get() == this) holder->SaveData();
}

std::optional<std::time_t> Data::LastTimeOpenAd() const {
  return LocalDateText::Parse(sLastTimeOpenAdd);
}

void Data::SetLastTimeOpenAd(std::time_t t) {
  sLastTimeOpenAdd = LocalDateText::Format(t);
}

void Data::Dispose() {
  m_disposed = true;
}

}  // namespace mossgrove
