#pragma once
// CServerFileManager is the content-server update of the init scene: it fetches the configuration table
// "gameconfig.txt", then "stage.txt" and "character.txt", then the pictures the server lists, one state
// after the other, and raises its completion when it is done however it went. The fetches are GETs on
// libcurl, advanced once a frame, with the request limits of CWebRequest; nothing fetched is written to
// storage.
//
// What the server may change: the configuration table, which replaces the packaged one when it parses to
// at least one record (a text that does not parse, or parses to nothing, leaves the packaged table in
// place); and pictures: each line "Textures/NAME.png" of "character.txt" names a picture, fetched from
// "Textures/NAME.png" and put in the picture cache under NAME (replacing any). The stage text is fetched
// and not used. A failed fetch is logged and ends the update with what it has so far, so the game always
// goes on to home. Owned by the init scene controller; main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "game/app/IServerFileManager.h"
#include "game/services/CWebRequest.h"
#include "game/util/GameState.h"

namespace mossgrove {

class CServerFileManager : public IServerFileManager {
 public:
  enum class eState {
    None = 0,
    LoadGameConfig = 1,
    LoadStageData = 2,
    LoadCharacterData = 3,
    LoadTextures = 4,
    Done = 5
  };

  CServerFileManager();
  ~CServerFileManager() override;

  void StartLoadFiles() override;
  void ChangeState(eState state);
  /// No action: the manager goes with the init scene.
  void Dispose() override {}

  eState state() const { return m_eState; }
  const std::vector<std::string>& textures() const { return m_Textures; }
  int32_t texturesLoaded() const { return m_iTextureLoaded; }

  /// The content server's base address (ends in "/"); a setting (--content-server).
  static const std::string& SERVER_URL() { return s_serverUrl; }
  static void SetServerUrl(std::string url);
  static constexpr const char* kDefaultServerUrl =
      "https://content.mossgrove.invalid/Brightfold/Lanternfish/Data/Raw/";

 private:
  void LoadFile(const std::string& interim, const std::string& path,
                void (CServerFileManager::*callback)(const std::string&, const std::string&));
  void LoadFileTexture(const std::string& interim, const std::string& path);
  void LoadGameConfigDone(const std::string& tag, const std::string& text);
  void LoadStageDataDone(const std::string& tag, const std::string& text);
  void LoadCharacterDataDone(const std::string& tag, const std::string& text);
  void LoadTextureComplete(const std::string& tag, const std::string& bytes);
  void Failed(const std::string& tag, const std::string& error);
  void TextureSettled();

  eState m_eState = eState::None;
  std::vector<std::string> m_Textures;
  int32_t m_iTextureLoaded = 0;
  int32_t m_iTextureFailed = 0;
  std::vector<CWebRequest::Id> m_pending;
  static inline std::string s_serverUrl = kDefaultServerUrl;
  static const GameStatic s_GameState;
};

}  // namespace mossgrove
