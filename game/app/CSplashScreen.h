#pragma once
// CSplashScreen runs the first scene: it loads (or creates) the player record, asks the AR tracking service
// whether AR works on this device, shows the splash picture for at least TimeToLife seconds and then, on
// the very first start, the language choice (English or Japanese); otherwise, or once a language is
// chosen, it loads the main scene "Main". A language given on the command line is set at start and answers
// the choice. The choice highlights the desktop's language (SystemLanguageChoice: the suggested button stays
// green and carries an apple, the other turns cream); the player still chooses, and Enter or space choose the
// highlighted one. The splash's art has an atlas of its own ("Splash"), let go with the scene. A component of
// the first scene's canvas; the scene goes when "Main" loads.
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/services/ArTrackingService.h"
#include "game/data/eLanguage.h"
#include "game/util/GameState.h"

namespace mossgrove {

class CSplashScreen : public eng::Behaviour {
 public:
  float TimeToLife = 2.0f;
  /// The splash picture and the language choice (with "(Button)English" and "(Button)Japanese").
  eng::ObjectRef<eng::GameObject> Splash;
  eng::ObjectRef<eng::GameObject> Langaguge;

  void Awake() override;
  void Start() override;
  void Update() override;
  /// Lets the splash's own atlas go with the scene: nothing after the splash draws from it.
  void OnDestroy() override;

  void OnClickEnglish() { ChooseLanguage(eLanguage::English); }
  void OnClickJapanese() { ChooseLanguage(eLanguage::Japanese); }

  bool checkedAR() const { return m_bCheckAR; }
  bool changed() const { return m_Changed; }

  /// Builds the first scene: the splash canvas from the data folder's "Panel_Splash" tree, with this
  /// component and its two buttons wired. Returns the component.
  static CSplashScreen* LoadFirstScene();
  /// The language from the command line (none: the player chooses).
  static void SetCommandLineLanguage(std::optional<eLanguage> language) { s_commandLineLanguage = language; }
  static std::optional<eLanguage> commandLineLanguage() { return s_commandLineLanguage; }
  /// The language the choice suggests: Japanese when the desktop's language (LANGUAGE, LC_ALL,
  /// LC_MESSAGES, LANG) is "ja", else English.
  static eLanguage SystemLanguageChoice();
  /// The language whose button is highlighted.
  eLanguage highlighted() const { return m_Highlighted; }
  /// The log line for an AR availability answer.
  static const char* ArAnswerText(eng::services::ArAvailability answer);

 private:
  void CheckAR();
  void OnArAnswer(eng::services::ArAvailability answer);
  void ChooseLanguage(eLanguage language);
  void Highlight(eLanguage language);

  double m_fStartTime = 0;
  bool m_Changed = false;
  bool m_bCheckAR = false;
  bool m_bLoadingMain = false;
  eLanguage m_Highlighted = eLanguage::English;
  static inline std::optional<eLanguage> s_commandLineLanguage;
  static const GameStatic s_GameState;
};

}  // namespace mossgrove
