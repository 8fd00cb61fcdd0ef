// Starting the game on a store file cut at any byte offset: the record of the backup, or a first-start
// record when there is no backup, and never a failed start.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "game/data/CPlayerData.h"
#include "game/data/PlayerPrefKey.h"
#include "tests/support/TestSupport.h"

namespace mossgrove {
namespace {
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const fs::path& p, std::string_view text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// Saves a record with `apples`, as the game would, and answers the store file's bytes.
std::string SaveRecord(const fs::path& folder, int apples) {
  CPlayerData::Dispose();
  eng::PreferenceStore::Install(std::make_unique<eng::PreferenceStore>(folder));
  CPlayerData::Instance()->Init();
  CPlayerData::Instance()->data->Apple = apples;
  EXPECT_TRUE(CPlayerData::Instance()->SaveData());
  return ReadFile(folder / eng::PreferenceStore::kFileName);
}

// Starts the game's record on the store as it is on disk.
const Data& Start(const fs::path& folder) {
  CPlayerData::Dispose();
  eng::PreferenceStore::Install(std::make_unique<eng::PreferenceStore>(folder));
  CPlayerData::Instance()->Init();
  return *CPlayerData::Instance()->data;
}

class PlayerDataCutStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::SetLogLevel(eng::LogLevel::Off); }
  void TearDown() override {
    eng::SetLogLevel(eng::LogLevel::Info);
    CPlayerData::Dispose();
    eng::PreferenceStore::Install(nullptr);
  }
};

TEST_F(PlayerDataCutStoreTest, EveryCutLoadsTheBackupRecord) {
  const fs::path folder = mtest::ScratchDir("cut-record");
  SaveRecord(folder, 4);
  const std::string good = SaveRecord(folder, 11);  // the record with 4 apples is now the backup
  for (size_t cut = 0; cut < good.size(); ++cut) {
    WriteFile(folder / eng::PreferenceStore::kFileName, std::string_view(good).substr(0, cut));
    const Data& d = Start(folder);
    const bool whole =
        eng::PreferenceStore::Current().loadReport().source == eng::PreferenceStore::Source::File;
    ASSERT_EQ(d.Apple, whole ? 11 : 4) << "cut at " << cut;
    ASSERT_EQ(d.Stages.Stage.size(), 6u);
    for (const fs::path& aside : eng::PreferenceStore::Current().loadReport().setAside) fs::remove(aside);
  }
}

// Without a backup the game starts as on a first start; each start commits, so the cuts are sampled.
TEST_F(PlayerDataCutStoreTest, CutsWithoutABackupStartFromAFirstStartRecord) {
  const fs::path folder = mtest::ScratchDir("cut-record-alone");
  const std::string good = SaveRecord(folder, 11);
  for (size_t cut = 0; cut + 1 < good.size(); cut += 1 + cut / 8) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    WriteFile(folder / eng::PreferenceStore::kFileName, std::string_view(good).substr(0, cut));
    const Data& d = Start(folder);
    ASSERT_EQ(d.Apple, 0) << "cut at " << cut;
    ASSERT_EQ(d.StageClearID, 1u);
    EXPECT_EQ(eng::PreferenceStore::Current().GetInt(PlayerPrefKey::PLAYER_DATA_HASDATA), 1);
  }
}

}  // namespace
}  // namespace mossgrove
