#pragma once
// The game's screen, scene and sound tests run in the one test world (tests/support/GameWorld.h); this
// header brings it in with the game headers those tests share.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/assets/PackageWriter.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/io/AsyncFileReader.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/services/RecordingAnalytics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/app/CWindowManager.h"
#include "game/content/AssetDecoders.h"
#include "game/content/LoadHelper.h"
#include "game/content/LoadingManager.h"
#include "game/content/URLConstants.h"
#include "game/core/CControllerContainer.h"
#include "game/core/CModelContainer.h"
#include "game/core/SceneFactory.h"
#include "game/data/CPlayerData.h"
#include "game/data/CStageCourseModel.h"
#include "game/ui/LoadingUI.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITool.h"
#include "tests/support/GameWorld.h"

namespace gtest_game {

namespace fs = std::filesystem;
using GameWorld = mtest::GameWorld;

}  // namespace gtest_game
