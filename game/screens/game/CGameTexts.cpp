/*
 * Reads the player's language from the current record and fills the numbered placeholders of text
 * patterns.
 */
#include "game/screens/game/CGameTexts.h"

#include "game/data/CPlayerData.h"

namespace mossgrove {

eLanguage CGameTexts::Language() {
  const Data* data = CPlayerData::Instance()->data.get();
  return data ? data->Language : eLanguage::English;
}

std::string CGameTexts::Format(std::string_view pattern, const std::string& a0, const std::string& a1) {
  std::string out(pattern);
  auto put = [&out](const std::string& key, const std::string& value) {
    // The search resumes behind the inserted value, so a value that itself contains the key cannot
    // loop for ever.
    for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + value.size()))
      out.replace(at, key.size(), value);
  };
  put("{0}", a0);
  put("{1}", a1);
  return out;
}

}  // namespace mossgrove
