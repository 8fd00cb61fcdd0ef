#pragma once
// The texts the game scene's screens set in code, each in English and Japanese; a screen shows the one of
// the player's language (Japanese for Japanese, English for anything else). Texts written into the panels
// themselves exist there once per language ("_EN" and "_JP" elements).
#include <string>
#include <string_view>

#include "game/data/eLanguage.h"

namespace mossgrove {

struct CTextPair {
  const char* English;
  const char* Japanese;
  const char* For(eLanguage language) const { return language == eLanguage::Japanese ? Japanese : English; }
};

class CGameTexts {
 public:
  /// The clear screen's course-cleared message and the summary's apple line.
  static constexpr CTextPair RouteExists{"This route has already been cleared.",
                                         "この道順はすでにクリアしています。"};
  static constexpr CTextPair OverApple{"You can not get an apple \nat this stage any more.",
                                       "このステージで獲得できる\nリンゴ数の上限に達しました"};
  static constexpr CTextPair GetApple{"Get an apple!", "りんごを１つ獲得しました！"};
  /// The opened stage's title; {0} is the stage id.
  static constexpr CTextPair StageTitle{"Stage {0}", "Stage{0}"};
  /// The HUD's label on a tutorial course, and the label of a regular course ({0} stage, {1} place).
  static constexpr const char* TutorialLabel = "Tutorial";
  static constexpr const char* CourseLabel = " {0}-{1}";

  /// The player's language (English without a record).
  static eLanguage Language();
  /// `pattern` with "{0}" and "{1}" replaced.
  static std::string Format(std::string_view pattern, const std::string& a0, const std::string& a1 = {});
};

}  // namespace mossgrove
