#pragma once
// DataJson is the player record's text form: compact JSON with exactly the record's fields in their
// order (Apple, Medal, StageClearID, Language, Stages, LastSelectedStage, CharacterHas,
// selectedIndexCharacter, sLastTimeOpenAdd, Sound, ARMode), nested objects for the stages and courses,
// numbers for integers and enumerations. Reading is lenient about content and strict about form: keys that
// are missing keep the values of a newly constructed record, unknown keys are ignored, a value of the
// wrong type keeps its constructed value (noted in the log), and numbers are taken as stored. A text that
// is not a JSON object, is larger than kMaxBytes or nested deeper than kMaxDepth is unreadable.
#include <memory>
#include <string>
#include <string_view>

#include "game/data/Data.h"

namespace mossgrove {

class DataJson {
 public:
  static constexpr size_t kMaxBytes = 4u << 20;
  static constexpr int kMaxDepth = 32;

  static std::string ToText(const Data& data);
  /// A new record from the text, or null when the text is unreadable; `why` then says what is wrong.
  /// `wrongTypes` (when given) gets the number of values of the wrong type that kept their defaults.
  static std::unique_ptr<Data> FromText(std::string_view text, std::string* why = nullptr,
                                        int* wrongTypes = nullptr);
};

}  // namespace mossgrove
