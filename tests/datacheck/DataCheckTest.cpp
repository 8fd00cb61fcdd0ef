// The data check (`mossgrove --check-data`): the shipped data folder passes with its summary, and a copy
// of it with faults planted in a sound, a table row, a course's node table, a UI atlas and a UI tree
// reports each of them, naming its file, and fails; the program prints the same and exits 1.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/assets/PackageReader.h"
#include "engine/assets/PackageWriter.h"
#include "engine/core/Log.h"
#include "tests/support/GameWorld.h"
#include "tests/support/TestSupport.h"
#include "tools/datacheck/DataCheck.h"

namespace {
namespace fs = std::filesystem;

void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Rewrites the payload of a package in place, keeping its kind and payload name.
template <class Edit>
void EditPackage(const fs::path& file, Edit edit) {
  auto bytes = eng::PackageReader::ReadFile(file.string());
  ASSERT_TRUE(bytes) << file;
  auto package = eng::PackageReader::Open(*bytes, file.string());
  ASSERT_TRUE(package) << file;
  std::string text(package->payload.begin(), package->payload.end());
  edit(text);
  WriteBytes(file, eng::PackageWriter::Build(package->kind, package->payloadName,
                                             std::vector<uint8_t>(text.begin(), text.end())));
}

bool AnyLine(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
  for (const auto& l : lines)
    if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
  return false;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

// The program's stdout and exit status.
std::pair<std::string, int> RunProgram(const std::string& dataDir) {
  const std::string command =
      std::string("\"") + MOSSGROVE_GAME_EXE + "\" --check-data --data-dir \"" + dataDir + "\" 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return {"", -1};
  std::string out;
  std::array<char, 4096> buffer{};
  size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0) out.append(buffer.data(), n);
  const int status = pclose(pipe.release());
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(DataCheck, TheShippedDataFolderPassesWithItsSummary) {
  const datacheck::DataCheckResult result = datacheck::CheckDataFolder(mtest::BuiltDataDir());
  EXPECT_TRUE(result.ok()) << Joined(result.faults);
  EXPECT_GT(result.packages, 100);
  EXPECT_GT(result.courses, 0);
  EXPECT_EQ(result.tables, 5 + 2 * result.courses);
  const auto [out, status] = RunProgram(mtest::BuiltDataDir());
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find(std::to_string(result.courses) + " courses proven, no faults"), std::string::npos)
      << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << "more than the summary:\n" << out;
}

TEST(DataCheck, EveryPlantedFaultIsReportedWithItsFileAndTheCheckFails) {
  const fs::path data = mtest::ScratchDir("datacheck-planted") / "data";
  fs::copy(mtest::BuiltDataDir(), data, fs::copy_options::recursive);
  const fs::path res = data / "resources";
  // A sound that is no package at all.
  WriteBytes(res / "sound/se_03.x.android", {'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'});
  // A course table row with two cells.
  EditPackage(res / "staticdata/course.datapak.android", [](std::string& t) { t += "99\t1\n"; });
  // Course 12's node table is gone.
  fs::remove(res / "staticdata/stages/node_12.datapak.android");
  // A sprite of the common atlas reaches out of its picture.
  EditPackage(res / "uiresources/texture/common.x.sprites.android", [](std::string& t) {
    auto doc = nlohmann::json::parse(t);
    doc["sprites"].begin().value()["width"] = 100000;
    t = doc.dump();
  });
  // A screen's tree whose root has no name.
  EditPackage(res / "uiresources/panel/panel_cooldown.x.android",
              [](std::string& t) { t = R"({"children": []})"; });

  eng::SetLogLevel(eng::LogLevel::Off);
  const datacheck::DataCheckResult result = datacheck::CheckDataFolder(data.string());
  eng::SetLogLevel(eng::LogLevel::Info);
  const std::string all = Joined(result.faults);
  EXPECT_FALSE(result.ok());
  EXPECT_TRUE(AnyLine(result.faults, "resources/sound/se_03.x.android", "")) << all;
  EXPECT_TRUE(
      AnyLine(result.faults, "resources/staticdata/course.datapak.android: table course row ", "cells"))
      << all;
  EXPECT_TRUE(
      AnyLine(result.faults, "resources/staticdata/stages/node_12.datapak.android: missing", "course 12"))
      << all;
  EXPECT_TRUE(AnyLine(result.faults, "resources/uiresources/texture/common.x.sprites.android", "not inside"))
      << all;
  EXPECT_TRUE(AnyLine(result.faults, "resources/uiresources/panel/panel_cooldown.x.android", "")) << all;
  EXPECT_EQ(result.faults.size(), 5u) << "faults beyond the planted ones:\n" << all;

  const auto [out, status] = RunProgram(data.string());
  EXPECT_EQ(status, 1) << out;
  EXPECT_EQ(out, all) << "the program prints exactly the faults, one a line";
  std::error_code ec;
  fs::remove_all(data, ec);  // a whole copy of the data folder
}

}  // namespace
