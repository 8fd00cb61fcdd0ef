/*
 * Gathers the panel names as compile-time texts so that callers share one spelling; it holds no
 * state.
 */
#pragma once
// The screen names: each screen's panel is loaded and opened under its name.
namespace mossgrove {

// Renaming an identifier touches only code, while changing a text changes the name a panel is
// looked up by.
class Panel_Name {
 public:
  static constexpr const char* Loading = "Panel_FullScreen_Loading";
  static constexpr const char* Home = "Panel_Home";
  static constexpr const char* Game = "Panel_Game";
  static constexpr const char* Cooldown = "Panel_Cooldown";
  static constexpr const char* Tutorial = "Panel_Tutorial";
  static constexpr const char* HomeCharacter = "Panel_Home_Character";
  // Identifier and text do not line up here: HomeSetting gives Panel_Settings, without Home, and
  // is distinct from Panel_Game_Settings below.
  static constexpr const char* HomeSetting = "Panel_Settings";
  static constexpr const char* HomeAds = "Panel_Home_Ads";
  static constexpr const char* Home_Guide = "Panel_Guide";
  static constexpr const char* GameAds = "Panel_Game_Ads";
  static constexpr const char* GameClear = "Panel_Game_Clear";
  static constexpr const char* GameLose = "Panel_Game_Lose";
  static constexpr const char* Panel_Game_Settings = "Panel_Game_Settings";
  static constexpr const char* MiniLoading = "Panel_MiniLoading";
  static constexpr const char* NetworkError = "Panel_Network_Error";
  static constexpr const char* SaveError = "Panel_Save_Error";
  static constexpr const char* ReadyGo = "Panel_ReadyGo";
  static constexpr const char* NoteAR = "Panel_NoteAR";
  static constexpr const char* InformationStageLocked = "Panel_InformationStageLocked";
};

}  // namespace mossgrove
