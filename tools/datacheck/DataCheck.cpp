#include "tools/datacheck/DataCheck.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <iomanip>
#include <string_view>

#include "engine/assets/AssetDecoder.h"
#include "engine/assets/DataFolder.h"
#include "engine/assets/PackageReader.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/board/CCourseLoader.h"
#include "game/content/LoadHelper.h"
#include "game/content/URLConstants.h"
#include "game/data/CGameDataMapLoader.h"
#include "game/data/CSVCourse.h"
#include "game/data/DataMapManager.h"
#include "tools/coursecheck/CourseCheck.h"

namespace datacheck {
namespace fs = std::filesystem;

namespace {

// The middle of a sprite list's file name.
constexpr const char* kSpriteList = ".sprites.";

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The data folder's file of a table ("Stages/Node_12" ->
// "resources/staticdata/stages/node_12.datapak.android").
std::string TableFile(const std::string& table) {
  const fs::path full =
      mossgrove::URLConstants::GetResourceFullPath(mossgrove::DataMapManager::TablePath(table));
  return full.lexically_relative(mossgrove::URLConstants::InternalPath()).string();
}

// "table Stages/Node_12 row 4: ..." names its table; the fault line leads with the table's file.
std::string TableFault(const std::string& line) {
  if (!StartsWith(line, "table ")) return line;
  const size_t end = line.find_first_of(" :", 6);
  if (end == std::string::npos) return line;
  return TableFile(line.substr(6, end - 6)) + ": " + line;
}

// The faults the table readers logged while `capture` was alive.
void TakeTableFaults(const eng::LogCapture& capture, DataCheckResult& result) {
  for (const auto& line : capture.lines())
    if (StartsWith(line, "table ") || StartsWith(line, "HexToColor"))
      result.faults.push_back(TableFault(line));
}

// A course whose tables cannot be read: the missing file, when one is missing, else the loader's reason.
std::string CourseTablesFault(uint32_t id, const std::string& error) {
  if (auto course = mossgrove::CSV::CSVCourse::Get(id)) {
    for (const std::string& table : {mossgrove::CGameDataMapLoader::NodeTableName(course->NodeFileName),
                                     mossgrove::CGameDataMapLoader::TunnelTableName(course->TunelFileName)}) {
      const std::string file = TableFile(table);
      std::error_code ec;
      if (!fs::exists(fs::path(mossgrove::URLConstants::InternalPath()) / file, ec))
        return eng::Str(file, ": missing (course ", id, " of the course table names \"", table, "\")");
    }
  }
  return eng::Str("course ", id, ": ", error);
}

// Every line logged while `capture` was alive is a fault of `file` (the readers log only faults).
void TakeAll(const eng::LogCapture& capture, const std::string& file, DataCheckResult& result) {
  for (const auto& line : capture.lines())
    result.faults.push_back(line.find(file) != std::string::npos ? line : eng::Str(file, ": ", line));
}

// A UI atlas: its sprite list names rectangles inside the picture beside it ("<atlas>.x" and
// "<atlas>.x.sprites").
void CheckAtlas(const fs::path& listFile, const std::string& label, const nlohmann::json& doc,
                DataCheckResult& result) {
  if (!doc.contains("sprites") || !doc["sprites"].is_object()) {
    result.faults.push_back(label + ": a sprite list has no \"sprites\" object");
    return;
  }
  // "common.x.sprites.android" lists the sprites of "common.x.android".
  std::string name = listFile.filename().string();
  name.erase(name.find(kSpriteList), std::string_view(kSpriteList).size() - 1);
  const fs::path pictureFile = listFile.parent_path() / name;
  auto bytes = eng::PackageReader::ReadFile(pictureFile.string());
  std::optional<eng::Package> picture;
  if (bytes) picture = eng::PackageReader::OpenAs(*bytes, pictureFile.string(), eng::PackageKind::Texture);
  std::optional<eng::Image> image;
  if (picture) image = eng::AssetDecoder::ReadTexture(*picture, pictureFile.string());
  if (!image) {
    result.faults.push_back(label + ": the atlas picture beside it does not read");
    return;
  }
  for (const auto& item : doc["sprites"].items()) {
    const nlohmann::json& r = item.value();
    auto num = [&r](const char* k) { return r.is_object() && r.contains(k) && r[k].is_number(); };
    if (!num("x") || !num("y") || !num("width") || !num("height")) {
      result.faults.push_back(label + ": sprite \"" + item.key() + "\" has no x, y, width and height");
      continue;
    }
    const double x = r["x"].get<double>(), y = r["y"].get<double>();
    const double w = r["width"].get<double>(), h = r["height"].get<double>();
    if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > image->width || y + h > image->height)
      result.faults.push_back(eng::Str(label, ": sprite \"", item.key(), "\" (", x, ", ", y, ", ", w, " x ",
                                       h, ") is not inside its ", image->width, " x ", image->height,
                                       " picture"));
  }
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A scene's root is named as its file, which the data folder keeps in lower case: "game.scene.android"
// holds the root "Game". Reads the scene with the root whose name matches without regard to case, else with
// the file's own stem (which the scene reader then reports as missing).
bool ReadScene(const eng::Package& package, const fs::path& file, const std::string& label) {
  const std::string name = file.filename().string();
  std::string root = name.substr(0, name.find('.'));
  eng::Package asTemplate = package;
  asTemplate.kind = eng::PackageKind::Template;
  auto model = eng::AssetDecoder::ReadTemplate(asTemplate, label);
  if (!model) return false;  // its faults are logged once, by this read
  for (int r : model->roots)
    if (Lower(model->nodes[static_cast<size_t>(r)].name) == root)
      root = model->nodes[static_cast<size_t>(r)].name;
  return eng::AssetDecoder::ReadScene(package, label, root).has_value();
}

// One package file: opened, and its payload read by its kind.
void CheckPackage(const fs::path& file, const std::string& label, DataCheckResult& result) {
  eng::LogCapture capture;
  auto bytes = eng::PackageReader::ReadFile(file.string());
  std::optional<eng::Package> package;
  if (bytes) package = eng::PackageReader::Open(*bytes, label);
  bool read = false;
  if (package) {
    switch (package->kind) {
      case eng::PackageKind::Text:
        read = eng::AssetDecoder::ReadText(*package, label).has_value();
        break;
      case eng::PackageKind::Data: {
        auto doc = eng::AssetDecoder::ReadData(*package, label);
        read = doc.has_value();
        if (doc && file.filename().string().find(kSpriteList) != std::string::npos)
          CheckAtlas(file, label, *doc, result);
        break;
      }
      case eng::PackageKind::Ui:
        read = eng::AssetDecoder::ReadUiTree(*package, label).has_value();
        break;
      case eng::PackageKind::Texture:
        read = eng::AssetDecoder::ReadTexture(*package, label).has_value();
        break;
      case eng::PackageKind::Sound:
        read = eng::AssetDecoder::ReadSound(*package, label).has_value();
        break;
      case eng::PackageKind::Font:
        read = eng::AssetDecoder::ReadFont(*package, label).has_value();
        break;
      case eng::PackageKind::Template:
        read = eng::AssetDecoder::ReadTemplate(*package, label).has_value();
        break;
      case eng::PackageKind::Scene:
        read = ReadScene(*package, file, label);
        break;
    }
  }
  TakeAll(capture, label, result);
  if (!read && capture.lines().empty()) result.faults.push_back(label + ": does not read");
}

// Every package below the folder, in name order so the report reads the same on every machine. The web
// pages, the marker, the builder's manifest and the fonts' licence text are not packages.
void CheckPackages(const std::string& dataDir, DataCheckResult& result) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dataDir, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path rel = it->path().lexically_relative(dataDir);
    if (it->is_directory() && rel == "web") {
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file() && it->path().extension() == mossgrove::URLConstants::GetExtension())
      files.push_back(it->path());
  }
  if (ec) result.faults.push_back(eng::Str(dataDir, ": cannot be walked: ", ec.message()));
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    CheckPackage(file, file.lexically_relative(dataDir).string(), result);
    ++result.packages;
  }
}

// One course: its tables, then its board with the course checker's rules.
void CheckCourse(uint32_t id, DataCheckResult& result) {
  coursecheck::CourseResult course;
  course.id = id;
  std::string error;
  bool selected = false;
  {
    eng::LogCapture capture;
    selected = mossgrove::CCourseLoader::SelectCourse(id, &error);
    TakeTableFaults(capture, result);
  }
  result.tables += 2;
  if (!selected) {
    result.faults.push_back(CourseTablesFault(id, error));
    return;
  }
  coursecheck::CourseCheck::CheckSelectedCourse(id, course);
  ++result.courses;
  for (const auto& p : course.problems) result.faults.push_back(eng::Str("course ", id, ": ", p));
}

void CheckCourses(const std::string& dataDir, DataCheckResult& result) {
  std::string error;
  if (!mossgrove::CCourseLoader::UseDataFolder(dataDir, &error)) {
    result.faults.push_back(error);
    return;
  }
  bool tables = false;
  {
    eng::LogCapture capture;
    tables = mossgrove::CCourseLoader::LoadGlobalTables(&error);
    TakeTableFaults(capture, result);
  }
  result.tables += 5;
  if (!tables) {
    result.faults.push_back(dataDir + ": " + error);
    return;
  }
  std::vector<uint32_t> ids;
  for (const auto& c : *mossgrove::CSV::CSVCourse::dataMap()) ids.push_back(c->id);
  for (uint32_t id : ids) CheckCourse(id, result);
}

}  // namespace

DataCheckResult CheckDataFolder(const std::string& dataDir) {
  const auto start = std::chrono::steady_clock::now();
  DataCheckResult result;
  std::string why;
  if (!eng::DataFolder::Check(dataDir, &why)) {
    result.faults.push_back(eng::Str(dataDir, ": ", why));
  } else {
    CheckPackages(dataDir, result);
    CheckCourses(dataDir, result);
    // The templates the boards loaded are scene objects: free them before the process's static state goes.
    mossgrove::LoadHelper::Reset();
    eng::World::Shutdown();
    eng::PhysicsWorld::Shutdown();
  }
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

int RunDataCheck(const std::string& dataDir, std::ostream& out) {
  const DataCheckResult result = CheckDataFolder(dataDir);
  for (const auto& fault : result.faults) out << fault << "\n";
  if (!result.ok()) return 1;
  std::error_code ec;
  const fs::path shown = fs::weakly_canonical(dataDir, ec);
  out << "data folder " << (ec ? dataDir : shown.string()) << ": " << result.packages << " packages, "
      << result.tables << " tables, " << result.courses << " courses proven, no faults (" << std::fixed
      << std::setprecision(2) << result.seconds << " s)\n";
  return 0;
}

}  // namespace datacheck
