#pragma once
// Data is the player record: apples and medals, the highest open stage, per-stage and per-course progress,
// owned and selected characters, language, the sound and AR switches and the time of the last home reward
// offer. Held by CPlayerData and stored as one JSON text (DataJson) in the preference store. A newly
// constructed record is all zeros and empty lists; CreateFirst gives the first-start values.
//
// Two streams belong to the record and are not stored: OnValueChanged (apples rose, a stage opened) and
// OnLangaugeChanged (the language was set). Screens subscribe to refresh their counts and texts.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/rx/Subject.h"
#include "engine/rx/Unit.h"
#include "game/data/CStageListData.h"
#include "game/data/eLanguage.h"

namespace mossgrove {

class Data {
 public:
  /// Seconds between two home reward offers.
  static constexpr std::time_t kAdInterval = 1800;
  static constexpr uint32_t kLastStage = 6;

  int32_t Apple = 0;
  int32_t Medal = 0;
  /// Stage S is open when S <= StageClearID.
  uint32_t StageClearID = 0;
  eLanguage Language = eLanguage::English;
  CStageListData Stages;
  uint32_t LastSelectedStage = 0;
  std::vector<int32_t> CharacterHas;
  int32_t selectedIndexCharacter = 0;
  /// Local time of the last home reward offer, "yyyy-MM-dd HH:mm:ss".
  std::string sLastTimeOpenAdd;
  bool Sound = false;
  bool ARMode = false;

  eng::Subject<eng::Unit> OnValueChanged;
  eng::Subject<eng::Unit> OnLangaugeChanged;

  Data() = default;
  Data(const Data&) = delete;
  Data& operator=(const Data&) = delete;

  /// The first-start values, with now as the time of the last reward offer.
  void CreateFirst();
  void CreateFirst(std::time_t now);
  /// Apple += amount (held at the largest count rather than wrapping); fires OnValueChanged.
  void AddApple(int amount);
  /// Sets Language; fires OnLangaugeChanged.
  void SetLangauge(eLanguage language);
  /// Opens the next stage when it exists (StageClearID <= 5) and Apple reaches its AppleRequired; fires
  /// OnValueChanged and answers true. Apples are not spent; one call opens at most one stage.
  bool CheckOpenNextStage();
  /// Opens character 1, else 2, when not owned and Medal reaches its requirement: adds it, selects it and
  /// answers its index; -1 when neither opens.
  int CheckOpenNewCharacter();
  /// True when at least 1800 s have passed since LastTimeOpenAd, or when that text does not read back.
  bool CheckViewAd() const;
  bool CheckViewAd(std::time_t now) const;
  /// LastTimeOpenAd = now, then the record is saved (when it is the one CPlayerData holds).
  void ViewAd();
  void ViewAd(std::time_t now);

  /// sLastTimeOpenAdd read back; none when it is not a date text of the record's form.
  std::optional<std::time_t> LastTimeOpenAd() const;
  void SetLastTimeOpenAd(std::time_t t);

  /// Ends both streams: nothing is delivered to their observers any more.
  void Dispose();
  bool IsDisposed() const { return m_disposed; }

 private:
  bool m_disposed = false;
};

}  // namespace mossgrove
