#pragma once
// AnalyticsID names every analytics event the game sends. The texts are what the analytics service
// receives and are sent byte for byte: mostly Japanese, some with full-width characters, one with a
// leading space. Logged through CAnalyticsManager::Analytics where each moment happens.
#include <array>
#include <string_view>

namespace mossgrove {

class AnalyticsID {
 public:
  /// the home HUD has loaded (just before `H1_Home`)
  static constexpr const char* Splash = "SP_Splash";
  /// the home HUD has loaded
  static constexpr const char* H1_Home = "H_1_ホーム";
  /// the cube settles on a stage
  static constexpr const char* H_2_1_Select_Stage = "H_2_1_ステージ選択";
  /// that stage is not opened yet
  static constexpr const char* H_2_2_Select_StageNotOpen = "H_2_2_ステージ未開封";
  /// the home offer screen opens
  static constexpr const char* H_2_3_ViewAd_OpenStage = "H_2_3_ステージ開放";
  /// an opened course is tapped
  static constexpr const char* H_2_4_Tab_OpenCourse = "H_2_4_コース選択";
  /// a course of a locked stage is tapped
  static constexpr const char* H_2_5_Tab_CloseCourse = " H_2_5_コース未開封";
  /// the character screen is opened
  static constexpr const char* H_3_1_Open_Character = "H_3_1_動物選択";
  /// a character not owned is tapped
  static constexpr const char* H_3_2_Close_Character = "H_3_2_動物未開封";
  /// the language is switched
  static constexpr const char* H_4_1_ChangeLangague = "H_4_1_設定_言語切り替え_JP_EN";
  /// sound is switched on or off at home
  static constexpr const char* H_4_2_SoundOnOff = "H_4_2_サウンド_ON_OFF";
  /// the guide is opened from the settings
  static constexpr const char* H_4_3_ButtonGuide = "H_4_3_解説ボタン";
  /// guide page 0 is shown at home
  static constexpr const char* H_4_4_1_Opera1 = "H_4_4_1_操作方法_p_01";
  /// guide page 1 is shown at home
  static constexpr const char* H_4_4_2_Opera2 = "H_4_4_2_操作方法_ｐ_02";
  /// guide page 2 at home
  static constexpr const char* H_4_5_Medal = "H_4_5_メダルについて";
  /// guide page 3 at home
  static constexpr const char* H_4_6_Character = "H_4_6_動物について";
  /// guide page 4 at home
  static constexpr const char* H_4_7_Collect = "H_4_7_コレクションについて";
  /// guide page 5 at home
  static constexpr const char* H_4_8_Apple = "H_4_8_リンゴ（コース_・ステージ開放）について";
  /// the tutorial is replayed from the settings
  static constexpr const char* H_4_9_Tutorial = "H_4_9_チュートリアル";
  /// terms of service requested
  static constexpr const char* H_4_10_Term = "H_4_10_利用規約";
  /// privacy policy requested
  static constexpr const char* H_4_11_Privacy = "H_4_11_プライバシーポリシー";
  /// operating company requested
  static constexpr const char* H_4_12_Company = "H_4_12_運営j会社";
  /// inquiry page requested
  static constexpr const char* H_4_13_Inquires = "H_4_13_問い合わせ";
  /// not logged
  static constexpr const char* H_4_14_Transmissioncompled = "H_4_14_送信完了";
  /// a home reward video is started
  static constexpr const char* H_4_15_Video_Ads = "H_4_15_動画広告";
  /// not logged
  static constexpr const char* H_4_16 = "H_4_16_完全視聴時報酬_もしくは課金にて非表示_検討";
  /// a home reward video has given its apple
  static constexpr const char* H_4_17_OpenApple = "H_4_17_リンゴ獲得";
  /// the game HUD opens
  static constexpr const char* P_1_Game = "P_1_プレイ";
  /// the very first start goes straight to the tutorial course
  static constexpr const char* P_2_Tutorial_OnlyOne = "P_2_チュートリアル_Stage01_01_初回のみ";
  /// sound is switched in the in-game menu
  static constexpr const char* P_3_1_Game_Sound = "P_3_1_設定_サウンド_ON_OFF";
  /// not logged
  static constexpr const char* P_3_2_Medal_Commentary = "P_3_2_メダル解説";
  /// the guide is opened from the in-game menu
  static constexpr const char* P_3_3_Guide = "P_3_3_解説ボタン";
  /// guide page 0 or 1 in the game scene
  static constexpr const char* P_3_4_Operation = "P_3_4_操作方法";
  /// guide page 2 in the game scene
  static constexpr const char* P_3_5_Medal = "P_3_5_メダルについて";
  /// guide page 3 in the game scene
  static constexpr const char* P_3_6_Character = "P_3_6_キャラ獲得について";
  /// guide page 4 in the game scene
  static constexpr const char* P_3_7_Collect = "P_3_7_コレクションについて";
  /// guide page 5 in the game scene
  static constexpr const char* P_3_8_Apple = "P_3_8_リンゴ（コース_・ステージ開放）について";
  /// the clear screen shows a cleared course
  static constexpr const char* P_4_1_ClearCourse = "P_4_1_コースクリア";
  /// the clear screen shows a medal gained
  static constexpr const char* P_4_2_WinMedal = "P_4_2_メダル獲得";
  /// the clear screen shows an apple gained
  static constexpr const char* P_4_3_WinApple = "P_4_3_リンゴ獲得";
  /// the clear screen announces a new stage
  static constexpr const char* P_4_4_NextStageOpen = "P_4_4_次ステージ開放";
  /// an in-game reward video on the clear side is completed
  static constexpr const char* P_4_5_ViewVideo_Clear = "P_4_5_動画広告";
  /// the clear screen's stage page
  static constexpr const char* P_4_6_ClearStage = "P_4_6_クリア画面";
  /// not logged
  static constexpr const char* P_4_7_ = "P_4_7_完全視聴時報酬_もしくは課金にて非表示_検討";
  /// the lose screen opens
  static constexpr const char* P_4_8_GameOver1 = "P_4_8_ゲームオーバー";
  /// an in-game reward video on the lose side is completed
  static constexpr const char* P_4_9_Video_GameOver = "P_4_9_動画広告";
  /// the game-over page
  static constexpr const char* P_4_10_GameOver2 = "P_4_10_ゲームオーバー画面";
  /// not logged
  static constexpr const char* P_4_11_ = "P_4_11_完全視聴時報酬_もしくは課金にて非表示_検討";
  /// not logged
  static constexpr const char* Z_1_ServerError = "Z_1_その他_サーバーエラー";
  /// not logged
  static constexpr const char* Z_2_ErrorDialog = "Z_2_エラーダイアログ";
  /// the loading screen opens
  static constexpr const char* Z_3_Loading = "Z_3_ローディング";

  struct Entry {
    std::string_view field;
    std::string_view text;
  };
  /// Every identifier in declaration order.
  static constexpr std::array<Entry, 51> All = {{
      {"Splash", Splash},
      {"H1_Home", H1_Home},
      {"H_2_1_Select_Stage", H_2_1_Select_Stage},
      {"H_2_2_Select_StageNotOpen", H_2_2_Select_StageNotOpen},
      {"H_2_3_ViewAd_OpenStage", H_2_3_ViewAd_OpenStage},
      {"H_2_4_Tab_OpenCourse", H_2_4_Tab_OpenCourse},
      {"H_2_5_Tab_CloseCourse", H_2_5_Tab_CloseCourse},
      {"H_3_1_Open_Character", H_3_1_Open_Character},
      {"H_3_2_Close_Character", H_3_2_Close_Character},
      {"H_4_1_ChangeLangague", H_4_1_ChangeLangague},
      {"H_4_2_SoundOnOff", H_4_2_SoundOnOff},
      {"H_4_3_ButtonGuide", H_4_3_ButtonGuide},
      {"H_4_4_1_Opera1", H_4_4_1_Opera1},
      {"H_4_4_2_Opera2", H_4_4_2_Opera2},
      {"H_4_5_Medal", H_4_5_Medal},
      {"H_4_6_Character", H_4_6_Character},
      {"H_4_7_Collect", H_4_7_Collect},
      {"H_4_8_Apple", H_4_8_Apple},
      {"H_4_9_Tutorial", H_4_9_Tutorial},
      {"H_4_10_Term", H_4_10_Term},
      {"H_4_11_Privacy", H_4_11_Privacy},
      {"H_4_12_Company", H_4_12_Company},
      {"H_4_13_Inquires", H_4_13_Inquires},
      {"H_4_14_Transmissioncompled", H_4_14_Transmissioncompled},
      {"H_4_15_Video_Ads", H_4_15_Video_Ads},
      {"H_4_16", H_4_16},
      {"H_4_17_OpenApple", H_4_17_OpenApple},
      {"P_1_Game", P_1_Game},
      {"P_2_Tutorial_OnlyOne", P_2_Tutorial_OnlyOne},
      {"P_3_1_Game_Sound", P_3_1_Game_Sound},
      {"P_3_2_Medal_Commentary", P_3_2_Medal_Commentary},
      {"P_3_3_Guide", P_3_3_Guide},
      {"P_3_4_Operation", P_3_4_Operation},
      {"P_3_5_Medal", P_3_5_Medal},
      {"P_3_6_Character", P_3_6_Character},
      {"P_3_7_Collect", P_3_7_Collect},
      {"P_3_8_Apple", P_3_8_Apple},
      {"P_4_1_ClearCourse", P_4_1_ClearCourse},
      {"P_4_2_WinMedal", P_4_2_WinMedal},
      {"P_4_3_WinApple", P_4_3_WinApple},
      {"P_4_4_NextStageOpen", P_4_4_NextStageOpen},
      {"P_4_5_ViewVideo_Clear", P_4_5_ViewVideo_Clear},
      {"P_4_6_ClearStage", P_4_6_ClearStage},
      {"P_4_7_", P_4_7_},
      {"P_4_8_GameOver1", P_4_8_GameOver1},
      {"P_4_9_Video_GameOver", P_4_9_Video_GameOver},
      {"P_4_10_GameOver2", P_4_10_GameOver2},
      {"P_4_11_", P_4_11_},
      {"Z_1_ServerError", Z_1_ServerError},
      {"Z_2_ErrorDialog", Z_2_ErrorDialog},
      {"Z_3_Loading", Z_3_Loading},
  }};
};

}  // namespace mossgrove
