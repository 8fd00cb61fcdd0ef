// The one reset of the game's process-wide state: every piece is on the list, a dirtied game reads as
// fresh after ResetGameState, a piece that stays dirty is named, and no class-wide value of game/ can be
// written without putting itself on the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/app/CGameManager.h"
#include "game/app/CQuickCourse.h"
#include "game/app/CSplashScreen.h"
#include "game/app/CWindowManager.h"
#include "game/app/InitSceneController.h"
#include "game/app/MainScene.h"
#include "game/battle/CBattleModel.h"
#include "game/board/CBoardGate.h"
#include "game/board/CMapController.h"
#include "game/content/CDynamicElementManager.h"
#include "game/content/CFontManager.h"
#include "game/content/CTextureDynamic.h"
#include "game/content/LoadHelper.h"
#include "game/content/LoadingManager.h"
#include "game/content/URLConstants.h"
#include "game/core/CControllerContainer.h"
#include "game/core/CModelContainer.h"
#include "game/core/SceneWrapper.h"
#include "game/data/CPlayerData.h"
#include "game/data/CSVCourse.h"
#include "game/data/CSVStage.h"
#include "game/data/CStageCourseModel.h"
#include "game/data/DataMapManager.h"
#include "game/services/CAdManager.h"
#include "game/services/CAnalyticsManager.h"
#include "game/services/CSoundManager.h"
#include "game/ui/LoadingUI.h"
#include "game/util/GameState.h"
#include "game/util/Utility.h"
#include "tests/support/GameWorld.h"
#include "tests/support/Tables.h"

using namespace mossgrove;
namespace fs = std::filesystem;

namespace {

// Gives CControllerContainer an entry to lose. Without one, a count of 0 after the reset would say
// little.
class CProbeController : public IController {
 public:
  void LoadObjects() override {}
  void Dispose() override {}
};

class CProbeModel : public IModel {
 public:
  void Dispose() override {}
};

// A manager of the test's own, to see what the reset does to a Singleton<T>.
class CProbeManager : public Singleton<CProbeManager> {
 public:
  // The counters are static so that they outlive the instance they count. They run on for the
  // whole process, so a test must compare with values it took at its own start, not with 0.
  CProbeManager() { ++made; }
  ~CProbeManager() { ++destroyed; }
  int value = 0;
  static inline int made = 0;
  static inline int destroyed = 0;
};

// Compares whole names, so the spelling must be exactly the registered one: some entries carry the
// mossgrove namespace and others do not.
bool Listed(const std::string& name) {
  const auto names = GameStateList::Names();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Everything the game keeps for the process, written the way a run writes it.
void DirtyTheGame() {
  // Asking for an instance is enough to bring a singleton into being; void pointers let unrelated
  // types share one list. A failed ASSERT here leaves only DirtyTheGame, and the calling test goes
  // on.
  for (auto* m : std::initializer_list<void*>{
           CGameManager::Instance(), SceneWrapper::Instance(), DataMapManager::Instance(),
           CWindowManager::Instance(), CDynamicElementManager::Instance(), CFontManager::Instance(),
           CTextureDynamic::Instance(), CSoundManager::Instance(), CAdManager::Instance(),
           CAnalyticsManager::Instance(), LoadingUI::Instance()})
    ASSERT_NE(m, nullptr);
  CPlayerData::Instance()->Init();
  CControllerContainer::Get<CProbeController>();
  CModelContainer::Get<CProbeModel>();
  CModelContainer::Get<CBattleModel>();
  CBattleModel::InitTimeLeft(30.0f);
  CSV::CSVStage::InitDataMap(mtest::Stages({{1}}).text());
  mtest::CourseRow course;
  course.id = 11;
  CSV::CSVCourse::InitDataMap(mtest::Courses({course}).text());
  // Follows the course table's InitDataMap, because course 11 is the row that was just put there.
  ASSERT_TRUE(CStageCourseModel::SetCourse(11));
  CMapController::Root = eng::GameObject::Create("Root");
  CBoardGate::Hooks hooks;
  hooks.IsPuzzle = [] { return true; };
  CBoardGate::Install(std::move(hooks));
  Utility::SetSupportedAR(true);
  CSplashScreen::SetCommandLineLanguage(eLanguage::Japanese);
  MainScene::SetDriverSettings(DriverSettings{false, true});
  InitSceneController::SetServerFileManagerFactory([] { return std::unique_ptr<IServerFileManager>(); });
  CQuickCourse::Request(11);
  LoadingManager::APACHE_CONNECT_NUM = 50;
  URLConstants::SetInternalPath("elsewhere");
  LoadHelper::SetDecoder(eng::PackageKind::Text,
                         [](const eng::Package&, const std::string&) { return std::make_shared<Asset>(); });
  CProbeManager::Instance()->value = 7;
}

TEST(GameState, EveryPieceTheGameNamesIsOnTheListAndReadsFreshAfterTheReset) {
  mtest::Sim sim;
  // Clears what earlier tests in the same process left behind, so that the stale pieces found
  // below come from DirtyTheGame.
  ResetGameState();
  DirtyTheGame();
  // Guards the test itself: if nothing read as stale here, the empty list after the reset would
  // prove nothing.
  EXPECT_FALSE(StaleGameState().empty());

  for (const char* name : {"mossgrove::CGameManager::m_Instance",
                           "mossgrove::SceneWrapper::m_Instance",
                           "mossgrove::DataMapManager::m_Instance",
                           "mossgrove::CWindowManager::m_Instance",
                           "mossgrove::CDynamicElementManager::m_Instance",
                           "mossgrove::CFontManager::m_Instance",
                           "mossgrove::CTextureDynamic::m_Instance",
                           "mossgrove::CSoundManager::m_Instance",
                           "mossgrove::CAdManager::m_Instance",
                           "mossgrove::CAnalyticsManager::m_Instance",
                           "mossgrove::LoadingUI::m_Instance",
                           "CPlayerData::instance",
                           "CControllerContainer::_Controllers",
                           "CModelContainer::_Models",
                           "CBattleModel::s_GameStatus",
                           "mossgrove::CSV::CSVStage::m_dataMap",
                           "mossgrove::CSV::CSVCourse::m_dataMap",
                           "CStageCourseModel::CourseID",
                           "CMapController::Root",
                           "CBoardGate::s_Hooks",
                           "SceneFactory::t",
                           "LoadHelper::s"})
    EXPECT_TRUE(Listed(name)) << name;

  ResetGameState();
  // Asked before the reads below, because some of them call Instance(), which can make an object
  // again and so change the state being judged.
  EXPECT_EQ(StaleGameState(), std::vector<std::string>{});
  // What the game reads afterwards is what a new process reads.
  EXPECT_EQ(CControllerContainer::Count(), 0u);
  EXPECT_EQ(CModelContainer::Count(), 0u);
  EXPECT_EQ(CBattleModel::TimeLeft(), nullptr);
  EXPECT_EQ(CSV::CSVCourse::dataMap(), nullptr);
  EXPECT_EQ(CStageCourseModel::CourseID, 0u);
  EXPECT_EQ(CStageCourseModel::courseData, nullptr);
  EXPECT_FALSE(CMapController::Root);
  EXPECT_FALSE(CBoardGate::IsPuzzle());
  EXPECT_FALSE(Utility::IsSupportedAR());
  EXPECT_FALSE(CSplashScreen::commandLineLanguage().has_value());
  EXPECT_EQ(CQuickCourse::Pending(), 0u);
  EXPECT_EQ(LoadingManager::APACHE_CONNECT_NUM, 8);
  EXPECT_EQ(URLConstants::InternalPath(), "data");
  EXPECT_EQ(CPlayerData::Instance()->data, nullptr);
  EXPECT_EQ(CProbeManager::Instance()->value, 0);
  // CProbeManager::Instance() just above made a new manager; this reset deletes it so that the
  // next test does not inherit it.
  ResetGameState();
}

TEST(GameState, ASingletonIsDeletedOnceByTheResetAndMadeAfreshOnTheNextAsk) {
  mtest::Sim sim;
  ResetGameState();
  // Taken after the reset, so a manager left by an earlier test has already been counted as
  // destroyed.
  const int made = CProbeManager::made, destroyed = CProbeManager::destroyed;
  CProbeManager* first = CProbeManager::Instance();
  first->value = 3;
  EXPECT_EQ(CProbeManager::Instance(), first);
  EXPECT_EQ(CProbeManager::made, made + 1);
  ResetGameState();
  EXPECT_EQ(CProbeManager::destroyed, destroyed + 1);
  ResetGameState();  // nothing to delete twice
  EXPECT_EQ(CProbeManager::destroyed, destroyed + 1);
  // The 3 written to the first manager is gone. This ask makes the second one, which is why the
  // next line expects made + 2: one for each side of the reset.
  EXPECT_EQ(CProbeManager::Instance()->value, 0);
  EXPECT_EQ(CProbeManager::made, made + 2);
  ResetGameState();
}

// A piece whose reset does not bring it back is named, so a wrong reset cannot pass unseen.
bool g_stuck = false;
int g_probe = 0;
TEST(GameState, APieceTheResetLeavesDirtyIsNamed) {
  // While g_stuck is true the reset writes g_probe back to itself, so 1 stays 1 and the check
  // fails. Nothing here takes the entry off the list again, so the lambdas use globals instead of
  // the test's locals, and the test must end with g_stuck false and g_probe at 0.
  GameStateList::Add(
      "GameStateTest::g_probe", [] { g_probe = g_stuck ? g_probe : 0; }, [] { return g_probe == 0; });
  g_probe = 1;
  g_stuck = true;
  ResetGameState();
  const auto stale = StaleGameState();
  EXPECT_NE(std::find(stale.begin(), stale.end(), "GameStateTest::g_probe"), stale.end());
  g_stuck = false;
  ResetGameState();
  EXPECT_EQ(StaleGameState(), std::vector<std::string>{});
}

// ---- Every class-wide value of game/ is on the list ---------------------------------------------------

std::string Read(const fs::path& p) {
  // A file that does not exist gives an empty string and no error. The scan relies on this when a
  // header has no source of the same name, or the other way round.
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The text of every registration in a file: from "GameStatic" or "GameStateList::Add(" to the first ';'
// outside brackets.
std::string Registrations(const std::string& text) {
  std::string out;
  for (const char* key : {"GameStatic ", "GameStateList::Add("}) {
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
      // Brackets are counted so that a ';' inside a lambda does not end the registration. In
      // GameStatic x("n", [] { a = 0; }); the first ';' is met at depth 2 and passed over, and the
      // last at depth 0 ends the text. If no such ';' follows, the text runs to the end of the
      // file.
      int depth = 0;
      size_t end = at;
      for (; end < text.size(); ++end) {
        const char c = text[end];
        if (c == '(' || c == '{' || c == '[') ++depth;
        if (c == ')' || c == '}' || c == ']') --depth;
        if (c == ';' && depth <= 0) break;
      }
      // The line break keeps the last word of one registration apart from the first word of the
      // next, as names are later looked up as whole words.
      out += text.substr(at, end - at) + "\n";
    }
  }
  return out;
}

struct Found {
  std::string file;
  std::string name;
};

// Mutable class-wide values: static data members, statics inside functions, a file's g_ values.
std::vector<Found> MutableStatics(const fs::path& file, const std::string& text) {
  // Takes the word just before '=', ';' or '{' as the name: "static inline int s_count = 0;" gives
  // s_count. The part before the name may hold no bracket, which keeps functions out, and the
  // lookahead turns away const and constexpr. The patterns are static, so they are compiled once
  // and not for each file.
  static const std::regex member(
      R"((?:static\s+inline|inline\s+static)\s+(?!const\b|constexpr\b)[^;=(){}]*?\b(\w+)\s*(?:=|;|\{))");
  // Needs a line break and an indent before static, as inside a function or class. It turns away
  // inline as well, so that "static inline" members stay with the first pattern. The type may hold
  // no '(', so "static void Reset();" does not match.
  static const std::regex local(
      R"(\n[ \t]+static\s+(?!const\b|constexpr\b|inline\b)[\w:<>,\s\*&]+?[\s\*&](\w+)\s*(?:=|;|\{))");
  // Starts at the very beginning of a line, where the indented pattern cannot match, so a value at
  // file level is recognised by its g_ prefix.
  static const std::regex global(R"(\n(?:static\s+)?[\w:<>]+\s+(g_\w+)\s*(?:=|;|\{))");
  std::vector<Found> out;
  for (const std::regex* r : {&member, &local, &global})
    for (std::sregex_iterator it(text.begin(), text.end(), *r), end; it != end; ++it)
      out.push_back({file.string(), (*it)[1].str()});
  return out;
}

TEST(GameState, EveryMutableStaticOfTheGameIsOnTheList) {
  const fs::path game = mtest::SourceDir() / "game";
  ASSERT_TRUE(fs::is_directory(game));
  std::vector<std::string> missing;
  for (const auto& entry : fs::recursive_directory_iterator(game)) {
    const fs::path p = entry.path();
    if (p.extension() != ".h" && p.extension() != ".cpp") continue;
    if (p.filename() == "main.cpp" || p.filename() == "Program.cpp") continue;  // the process's own
    fs::path stem = p;
    // The header and the source of the same stem are searched together, so a value declared in one
    // may be registered in the other. A registration in a file of another name does not count.
    const std::string registrations = Registrations(Read(stem.replace_extension(".h"))) +
                                      Registrations(Read(stem.replace_extension(".cpp")));
    for (const Found& f : MutableStatics(p, Read(p))) {
      // The word boundaries stop s_map from passing on a registration of s_mapSize. The name came
      // from a \w+ group, so it holds nothing that needs escaping in a pattern.
      if (!std::regex_search(registrations, std::regex("\\b" + f.name + "\\b")))
        missing.push_back(fs::relative(p, game).string() + ": " + f.name);
    }
  }
  // Compared once after the whole walk, so a failure lists all the missing names together and not
  // just the first.
  EXPECT_EQ(missing, std::vector<std::string>{})
      << "each needs a GameStatic beside it (or a GameStateList::Add at its first use) that resets it";
}

// The scan itself: a value of each form is found, constants are not.
TEST(GameState, TheScanFindsEachFormOfMutableStaticAndNoConstant) {
  // Reset and IsOn are there as traps: they are static functions, not values. The line breaks
  // matter too, since two of the three patterns begin with one.
  const std::string text = R"(
class A {
  static inline int s_count = 0;
  inline static std::string s_name;
  static inline const eng::Vec3 kPlace{1, 2, 3};
  static constexpr int kMax = 4;
  static void Reset();
  static bool IsOn() { return s_on; }
};
eng::ObjectRef<eng::GameObject> g_Camera;
int Count() {
  static std::map<std::string, int> cache;
  static const bool once = true;
  return 0;
}
)";
  std::vector<std::string> names;
  for (const Found& f : MutableStatics("a.h", text)) names.push_back(f.name);
  // Results come pattern by pattern, not in the order of the text: s_count, s_name, cache,
  // g_Camera. Sorting makes the comparison independent of that.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"cache", "g_Camera", "s_count", "s_name"}));
}

}  // namespace
