// The content-server update against a real HTTP server on a loopback port: a normal update (the three
// files in order, the server's configuration replacing the packaged one, record for record), a server
// that is down, one that stalls past the timeout, one that sends 100 MB, one that redirects to a file
// address, tables that do not parse or hold a bad row, and a picture that replaces a cached one. Every
// case ends with the completion raised, so the game always goes on.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/assets/ImageCodec.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "game/app/CServerFileManager.h"
#include "game/content/CTextureDynamic.h"
#include "game/data/CSVGameConfig.h"
#include "game/services/CWebRequest.h"
#include "tests/support/GameWorld.h"
#include "tests/support/LoopbackHttpServer.h"

using namespace mossgrove;
using mossgrove::CSV::CSVGameConfig;
using Response = mtest::LoopbackHttpServer::Response;

namespace {

// Runs the server update over real loopback connections and checks what it leaves in the
// configuration table, the picture cache and the log. The fixture loads a packaged table of two
// records, tightens the network limits and points the file manager at the local server. A test
// then sets the replies or the address and calls Run, which steps frames against the wall clock
// until completion is raised. The table, limits and address are set through static calls, so SetUp
// sets them afresh for each test.
constexpr const char* kHeader =
    "id\tiVersion\tsServerAsset\tsCognitoPoolId\tsInterstitial_ID_iOS\tsInterstitial_ID_Android\tsVideo_ID_"
    "iOS\t"
    "sVideo_ID_Android\tsDes\n";
// Each row fills the nine columns of the header: three values, five blanks (hence the six tabs in
// a row) and the description, which the tests use to tell whose record they see.
const std::string kPackaged =
    std::string(kHeader) + "1\t1\tlocal/\t\t\t\t\t\tpackaged\n2\t1\tlocal/\t\t\t\t\t\tsecond\n";

std::string Png(int side) {
  eng::Image image;
  image.width = image.height = side;
  image.rgba.assign(static_cast<size_t>(side * side * 4), 200);
  const std::vector<uint8_t> bytes = eng::ImageCodec::EncodePng(image);
  return std::string(bytes.begin(), bytes.end());
}

class ServerFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Updates replace the whole table, so each test has to begin from the two packaged records.
    CSVData<CSVGameConfig>::InitDataMap(kPackaged);
    eng::net::HttpLimits quick;
    quick.connectTimeoutMs = 300;
    // Far below the 3000 ms of the stalling reply, so that case ends by the limit and not by the
    // server finishing.
    quick.totalTimeoutMs = 400;
    // 262,144 bytes, against a huge reply of 100 x 1,048,576 = 104,857,600 bytes, 400 times the
    // limit.
    quick.maxBytes = 256 * 1024;
    CWebRequest::SetLimits(quick);
    // Given without a trailing slash, while other tests end theirs with one; the requests must
    // still arrive at the addresses Path builds.
    CServerFileManager::SetServerUrl(server.Url("/Brightfold/Lanternfish/Data/Raw"));
  }
  static std::string Path(const std::string& file) { return "/Brightfold/Lanternfish/Data/Raw/" + file; }

  // Starts the update and runs frames (with real time between them) until its completion.
  double Run() {
    done = 0;
    // Subscribed before the start, so a completion raised inside StartLoadFiles is counted as
    // well.
    auto sub = files.OnLoadComplete.Subscribe([this](eng::Unit) { ++done; });
    const auto start = std::chrono::steady_clock::now();
    files.StartLoadFiles();
    // The five-second cap turns a completion that never comes into a failed check on done instead
    // of a hanging test.
    while (done == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
      world.Tick(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Without this, a second Run in the same test would count its completion twice, since the old
    // subscription would still add to done.
    sub.Dispose();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  static std::string Description(uint32_t id) {
    // A record that is not in the table comes back as null and reads as "(none)".
    auto r = CSVData<CSVGameConfig>::Get(id);
    return r ? r->sDes : "(none)";
  }

  mtest::GameWorld world{"server-files"};
  mtest::LoopbackHttpServer server;
  // Declared last, so it is destroyed first, while the server and the world still exist.
  CServerFileManager files;
  int done = 0;
};

TEST_F(ServerFilesTest, ANormalUpdateFetchesTheThreeFilesAndTakesTheServersConfiguration) {
  server.Set(Path("gameconfig.txt"),
             Response::Body(200, std::string(kHeader) + "1\t5\tserver/\t\t\t\t\t\tfrom the server\n"));
  server.Set(Path("stage.txt"), Response::Body(200, "stages"));
  server.Set(Path("character.txt"), Response::Body(200, "characters"));
  eng::LogCapture log;
  Run();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(server.Requests(),
            (std::vector<std::string>{Path("gameconfig.txt"), Path("stage.txt"), Path("character.txt")}));
  EXPECT_EQ(log.Count("Fetching " + server.Url("/Brightfold")), 3);
  EXPECT_EQ(Description(1), "from the server");
  EXPECT_EQ(CSVData<CSVGameConfig>::Get(1)->iVersion, 5);
  EXPECT_EQ(Description(2), "(none)") << "the server's table replaces every record";
  EXPECT_EQ(files.state(), CServerFileManager::eState::Done);
}

struct FailingServer {
  const char* name;
  Response gameconfig;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// parameters are then printed by name and not as raw bytes.
void PrintTo(const FailingServer& c, std::ostream* os) {
  *os << c.name;
}

class ServerFailureTest : public ServerFilesTest, public ::testing::WithParamInterface<FailingServer> {};

TEST_P(ServerFailureTest, EndsSoonWithThePackagedConfiguration) {
  // Only the first file gets a reply, as a failure there must end the whole update.
  server.Set(Path("gameconfig.txt"), GetParam().gameconfig);
  eng::LogCapture log;
  const double seconds = Run();
  EXPECT_EQ(done, 1);
  // Above the 400 ms limit with room for a slow machine, yet below the three-second stall, so
  // waiting for that server would fail here.
  EXPECT_LT(seconds, 2.0);
  EXPECT_EQ(Description(1), "packaged");
  EXPECT_EQ(Description(2), "second");
  EXPECT_TRUE(log.Contains("the packaged")) << "the failure is logged";
  EXPECT_EQ(server.Requests().size(), 1u) << "no further file after a failed one";
}

// The last argument turns each case's name into the test's suffix, which allows only letters,
// digits and underscores; hence the single words.
INSTANTIATE_TEST_SUITE_P(Cases, ServerFailureTest,
                         ::testing::Values(FailingServer{"missing", Response::Body(404, "")},
                                           FailingServer{"stall", Response::Stall(3000, kPackaged)},
                                           FailingServer{"huge", Response::Bulk(100u << 20, false)},
                                           FailingServer{"redirect",
                                                         Response::Redirect("file:///etc/passwd")}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ServerFilesTest, AServerThatIsDownEndsTheUpdateAtOnce) {
  server.Stop();
  // Nothing listens on this port, so the connection should be refused straight away and the
  // one-second bound holds.
  CServerFileManager::SetServerUrl("http://127.0.0.1:" + std::to_string(mtest::UnusedLoopbackPort()) + "/");
  EXPECT_LT(Run(), 1.0);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Description(1), "packaged");
}

struct TableCase {
  const char* name;
  std::string text;
  std::string first;   // record 1's description afterwards
  std::string second;  // record 2's
};

TEST_F(ServerFilesTest, ATableThatIsEmptyOrBrokenLeavesThePackagedOneAndABadRowIsSkipped) {
  server.Set(Path("stage.txt"), Response::Body(200, ""));
  server.Set(Path("character.txt"), Response::Body(200, ""));
  // In the last case the bad row stands between two good ones, so "server two" appears only if
  // reading goes on after the skipped line.
  const TableCase cases[] = {
      {"empty", "", "packaged", "second"},
      {"header only", kHeader, "packaged", "second"},
      {"not a table", "\x89PNG\r\n\x1a\n garbage", "packaged", "second"},
      {"a bad row",
       std::string(kHeader) +
           "1\t2\tserver/\t\t\t\t\t\tserver one\nnot-a-number\tx\n2\t2\ts/\t\t\t\t\t\tserver two\n",
       "server one", "server two"},
  };
  for (const TableCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Put back for every case, so that "packaged" cannot be a leftover from the case before.
    CSVData<CSVGameConfig>::InitDataMap(kPackaged);
    server.Set(Path("gameconfig.txt"), Response::Body(200, c.text));
    Run();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Description(1), c.first);
    EXPECT_EQ(Description(2), c.second);
  }
}

TEST_F(ServerFilesTest, AListedPictureReplacesTheCachedOneAndABrokenOneLeavesItsOwn) {
  // Both cached pictures are 1 x 1 and the server's valid one is 4 x 4, so the width alone tells
  // afterwards which picture is in the cache.
  CTextureDynamic::Instance()->AddSprite("Apple_1", std::make_shared<eng::Texture>(1, 1));
  CTextureDynamic::Instance()->AddSprite("Apple_2", std::make_shared<eng::Texture>(1, 1));
  server.Set(Path("gameconfig.txt"), Response::Body(200, kPackaged));
  server.Set(Path("stage.txt"), Response::Body(200, ""));
  // Mixes both kinds of line ending with a path that climbs out of the folder and a line that
  // names no picture; only the two Apple names may be taken from it.
  server.Set(Path("character.txt"),
             Response::Body(
                 200, "Textures/Apple_1.png\r\nTextures/Apple_2.png\nTextures/../secret.png\nother line\n"));
  server.Set(Path("Textures/Apple_1.png"), Response::Body(200, Png(4)));
  server.Set(Path("Textures/Apple_2.png"), Response::Body(200, "not a picture"));
  Run();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(files.textures(), (std::vector<std::string>{"Apple_1", "Apple_2"}));
  // Both pictures were listed, but only the one that decodes counts as loaded.
  EXPECT_EQ(files.texturesLoaded(), 1);
  EXPECT_EQ(CTextureDynamic::Instance()->GetSprite("Apple_1")->texture()->width(), 4);
  EXPECT_EQ(CTextureDynamic::Instance()->GetSprite("Apple_2")->texture()->width(), 1);
}

TEST_F(ServerFilesTest, OnlyWebAddressesAreFetched) {
  CServerFileManager::SetServerUrl("file:///etc/");
  eng::LogCapture log;
  Run();
  EXPECT_EQ(done, 1);
  // The refused address is the base plus the first file's name, and the update still completes
  // with the packaged table in place.
  EXPECT_TRUE(log.Contains("refused file:///etc/gameconfig.txt"));
  EXPECT_EQ(Description(1), "packaged");
}

}  // namespace
