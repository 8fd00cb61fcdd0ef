/*
 * Runs the downloads as a small state machine: ChangeState starts the work of a state, and the
 * handler of the reply moves on to the next. The text files go one at a time, and a failed one
 * jumps straight to Done through Failed. The pictures are requested together, and TextureSettled
 * counts them in until the last one ends the update. Entering Done raises OnLoadComplete, with or
 * without fetched data.
 */
#include "game/app/CServerFileManager.h"

#include <algorithm>
#include <memory>

#include "engine/assets/ImageCodec.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "game/content/CTextureDynamic.h"
#include "game/content/ServerFileList.h"
#include "game/data/CSVGameConfig.h"

namespace mossgrove {

const GameStatic CServerFileManager::s_GameState{"CServerFileManager::s_serverUrl",
                                                 [] { s_serverUrl = kDefaultServerUrl; },
                                                 [] { return s_serverUrl == kDefaultServerUrl; }};

// File paths are made by plain appending, so a missing final slash is added: a base ending in
// "Raw" becomes "Raw/" and gives "Raw/stage.txt". An empty address stays empty.
void CServerFileManager::SetServerUrl(std::string url) {
  if (!url.empty() && url.back() != '/') url.push_back('/');
  s_serverUrl = std::move(url);
}

CServerFileManager::CServerFileManager() = default;

CServerFileManager::~CServerFileManager() {
  // The reply callbacks hold a bare this, so no request may outlive the object. Ids are not
  // removed when a request finishes, so this also cancels ids that have already been answered.
  for (const CWebRequest::Id id : m_pending) CWebRequest::Cancel(id);
}

void CServerFileManager::StartLoadFiles() {
  m_Textures.clear();
  m_iTextureLoaded = 0;
  m_iTextureFailed = 0;
  ChangeState(eState::LoadGameConfig);
}

void CServerFileManager::ChangeState(eState state) {
  m_eState = state;
  switch (state) {
    case eState::LoadGameConfig:
      LoadFile("gameconfig", s_serverUrl + "gameconfig.txt", &CServerFileManager::LoadGameConfigDone);
      break;
    case eState::LoadStageData:
      LoadFile("stage", s_serverUrl + "stage.txt", &CServerFileManager::LoadStageDataDone);
      break;
    case eState::LoadCharacterData:
      LoadFile("character", s_serverUrl + "character.txt", &CServerFileManager::LoadCharacterDataDone);
      break;
    case eState::LoadTextures:
      // With no names there is no reply to call TextureSettled, so the state has to be left here
      // or the update would never complete.
      if (m_Textures.empty()) {
        ChangeState(eState::Done);
        return;
      }
      // All at once; each settles on its own.
      for (const std::string& name : m_Textures) {
        std::string path = s_serverUrl;
        path.append("Textures/").append(name).append(".png");
        LoadFileTexture(name, path);
      }
      break;
    case eState::Done:
      OnLoadComplete.OnNext(eng::Unit{});
      break;
    case eState::None:
      break;
  }
}

void CServerFileManager::LoadFile(const std::string& interim, const std::string& path,
                                  void (CServerFileManager::*callback)(const std::string&,
                                                                       const std::string&)) {
  eng::LogInfo("Fetching " + path);
  const CWebRequest::Id id = CWebRequest::Get(path, [this, interim, callback](const eng::net::HttpResult& r) {
    if (r.ok) {
      (this->*callback)(interim, r.body);
    } else {
      Failed(interim, r.error);
    }
  });
  m_pending.push_back(id);
}

void CServerFileManager::LoadFileTexture(const std::string& interim, const std::string& path) {
  eng::LogInfo("Fetching " + path);
  const CWebRequest::Id id = CWebRequest::Get(path, [this, interim](const eng::net::HttpResult& r) {
    if (r.ok) {
      LoadTextureComplete(interim, r.body);
    } else {
      eng::LogWarning("The content server's picture " + interim + " could not be fetched: " + r.error);
      // A picture that fails counts as settled and does not go through Failed, so the other
      // pictures can still arrive.
      ++m_iTextureFailed;
      TextureSettled();
    }
  });
  m_pending.push_back(id);
}

void CServerFileManager::Failed(const std::string& tag, const std::string& error) {
  eng::LogWarning("The content server's " + tag + " could not be fetched: " + error +
                  "; the update ends and the packaged data is used");
  ChangeState(eState::Done);
}

void CServerFileManager::LoadGameConfigDone(const std::string&, const std::string& text) {
  std::size_t rows = 0;
  // A trial parse that only counts records, so that an empty or unreadable text never reaches
  // InitDataMap. The count is read straight after the call, which relies on the map being
  // delivered before GetDataMap returns; a null map counts as 0.
  CSVData<void>::GetDataMap<CSV::CSVGameConfig>(
      text,
      [&rows](std::shared_ptr<const DataMap<CSV::CSVGameConfig>> map) { rows = map ? map->size() : 0; });
  if (rows == 0) {
    eng::LogWarning("The content server's gameconfig.txt holds no record; the packaged configuration stays");
  } else {
    CSVData<CSV::CSVGameConfig>::InitDataMap(text);
    eng::LogInfo(eng::Str("The configuration of the content server is used (", rows, " records)"));
  }
  ChangeState(eState::LoadStageData);
}

void CServerFileManager::LoadStageDataDone(const std::string&, const std::string&) {
  ChangeState(eState::LoadCharacterData);
}

void CServerFileManager::LoadCharacterDataDone(const std::string&, const std::string& text) {
  // The list must be filled before the state changes: LoadTextures requests a picture for each
  // name, and TextureSettled compares its counts with the list's size.
  m_Textures = ServerFileList::TextureNames(text);
  ChangeState(eState::LoadTextures);
}

void CServerFileManager::LoadTextureComplete(const std::string& tag, const std::string& bytes) {
  std::string error;
  auto image =
      eng::ImageCodec::TryDecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), {}, &error);
  if (!image) {
    eng::LogWarning("The content server's picture " + tag + " is not a usable PNG: " + error);
    ++m_iTextureFailed;
  } else {
    ++m_iTextureLoaded;
    CTextureDynamic::Instance()->AddSprite(
        tag, std::make_shared<eng::Texture>(image->width, image->height, std::move(image->rgba)));
  }
  TextureSettled();
}

// Called once per picture reply, after its count has gone up. With 3 names, 2 loaded and 1 failed
// make 3, and the update is done; at 2 of 3 it keeps waiting. The state check keeps a reply that
// comes outside LoadTextures from raising the completion again.
void CServerFileManager::TextureSettled() {
  if (m_eState == eState::LoadTextures &&
      m_iTextureLoaded + m_iTextureFailed >= static_cast<int32_t>(m_Textures.size()))
    ChangeState(eState::Done);
}

}  // namespace mossgrove
