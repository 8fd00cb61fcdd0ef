// coursecheck: proves the game's courses on their real boards.
//   coursecheck --all | --course ID... [--data DIR] [--quiet]
//   coursecheck --find-path ID [--data DIR]
// For each course it prints whether it can be solved, its longest route, its number of distinct routes and
// one placement per route, after checking its tables. Exit status 0 when every course checked passes, 1
// when one fails (a table fault, a course that cannot be solved, LongestRoad or MaxPattern not as found,
// MaxPattern above 45) or the data folder cannot be used, 2 for a bad command line.
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battle/CFindPath.h"
#include "game/board/CCourseLoader.h"
#include "game/content/LoadHelper.h"
#include "game/data/CSVCourse.h"
#include "tools/coursecheck/CourseCheck.h"

#ifndef MOSSGROVE_VERSION
#define MOSSGROVE_VERSION "0"
#endif

namespace {

std::string DefaultDataDir(const char* argv0) {
  if (const char* env = std::getenv("MOSSGROVE_DATA"); env && *env) return env;
  std::error_code ec;
  auto exe = std::filesystem::weakly_canonical(argv0, ec);
  return (exe.parent_path().parent_path() / "data").string();
}

// Table faults are reported by the table reader as log lines; the checker counts them as problems.
std::vector<std::string> TableErrors(const eng::LogCapture& capture) {
  std::vector<std::string> out;
  for (const auto& line : capture.lines())
    if (line.rfind("table ", 0) == 0 || line.rfind("HexToColor", 0) == 0) out.push_back(line);
  return out;
}

void Print(const coursecheck::CourseResult& r, bool quiet) {
  std::cout << "course " << r.id << ": " << (r.solvable ? "solvable" : "NOT solvable") << ", longest route "
            << r.longest << " nodes, " << r.routes << " routes (table: LongestRoad " << r.tableLongestRoad
            << ", MaxPattern " << r.tableMaxPattern << "), " << r.heights
            << (r.heights == 1 ? " height" : " heights") << ", " << r.climbs
            << (r.climbs == 1 ? " climb" : " climbs") << " on the longest route "
            << (r.ok() ? "ok" : "FAILED") << "\n";
  for (const auto& p : r.problems) std::cout << "  problem: " << p << "\n";
  for (const auto& n : r.notes) std::cout << "  note: " << n << "\n";
  if (quiet) return;
  int i = 0;
  for (const auto& route : r.routeReports) {
    std::cout << "  route " << ++i << " (" << route.nodes.size() << " nodes):";
    for (size_t k = 0; k < route.nodes.size(); ++k) std::cout << (k ? " -> " : " ") << route.nodes[k];
    std::cout << "\n   ";
    for (const auto& p : route.placement)
      std::cout << " node " << p.node << " " << p.kind << " (" << p.rx << ", " << p.ry << ", " << p.rz
                << ");";
    std::cout << "\n";
  }
}

int FindPath(uint32_t id) {
  std::string error;
  if (!mossgrove::CCourseLoader::SelectCourse(id, &error) || !mossgrove::CCourseLoader::BuildBoard(&error)) {
    std::cerr << "coursecheck: course " << id << ": " << error << "\n";
    return 1;
  }
  eng::SetLogLevel(eng::LogLevel::Info);
  mossgrove::CFindPath::Instance()->Find();
  eng::SetLogLevel(eng::LogLevel::Warning);
  std::cout << "course " << id << ": " << mossgrove::CFindPath::Instance()->Paths().size()
            << " paths left over the node graph (straight "
            << mossgrove::CFindPath::Instance()->StraightCount() << ", curved "
            << mossgrove::CFindPath::Instance()->CurvedCount() << " on the longest)\n";
  mossgrove::CCourseLoader::DestroyBoard();
  return 0;
}

// Templates held by the loader are scene objects too: free them before the process's static state goes.
int Finish(int status) {
  mossgrove::LoadHelper::Reset();
  eng::World::Shutdown();
  eng::PhysicsWorld::Shutdown();
  return status;
}

int Run(int argc, char** argv);

}  // namespace

int main(int argc, char** argv) {
  return Finish(Run(argc, argv));
}

namespace {

int Run(int argc, char** argv) {
  CLI::App app{"Proves the game's courses on their real boards: solvable, every route, the longest route."};
  bool all = false, quiet = false;
  std::vector<uint32_t> courses;
  std::optional<uint32_t> findPath;
  std::string data = DefaultDataDir(argv[0]);
  app.add_flag("--all", all, "check every course of the course table");
  app.add_option("--course", courses, "check these courses");
  app.add_option("--find-path", findPath, "run the node-graph path finder on a course and log what it finds");
  app.add_option("--data", data, "the built data folder")->capture_default_str();
  app.add_flag("--quiet,-q", quiet, "print only each course's verdict and its problems");
  app.set_version_flag("--version", std::string("coursecheck ") + MOSSGROVE_VERSION);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() != 0) {
      std::cerr << "coursecheck: " << e.what() << "\n\n" << app.help();
      return 2;
    }
    return app.exit(e);
  }
  if (!all && courses.empty() && !findPath) {
    std::cerr << "coursecheck: name the courses (--course ID), --all or --find-path ID\n\n" << app.help();
    return 2;
  }
  eng::SetLogLevel(eng::LogLevel::Warning);
  std::string error;
  if (!mossgrove::CCourseLoader::UseDataFolder(data, &error)) {
    std::cerr << "coursecheck: " << error << "\n";
    return 1;
  }
  std::vector<std::string> globalProblems;
  {
    eng::LogCapture capture;
    if (!mossgrove::CCourseLoader::LoadGlobalTables(&error)) {
      std::cerr << "coursecheck: " << error << "\n";
      return 1;
    }
    globalProblems = TableErrors(capture);
  }
  if (findPath) return FindPath(*findPath);

  if (all)
    for (const auto& c : *mossgrove::CSV::CSVCourse::dataMap()) courses.push_back(c->id);
  int failed = 0;
  for (const auto& p : globalProblems) {
    std::cout << "global tables: problem: " << p << "\n";
    ++failed;
  }
  for (uint32_t id : courses) {
    coursecheck::CourseResult result;
    result.id = id;
    bool selected = false;
    {
      eng::LogCapture capture;
      selected = mossgrove::CCourseLoader::SelectCourse(id, &error);
      for (auto& line : TableErrors(capture)) result.problems.push_back(line);
    }
    if (!selected) {
      result.problems.push_back(error);
    } else {
      coursecheck::CourseCheck::CheckSelectedCourse(id, result);
    }
    Print(result, quiet);
    if (!result.ok()) ++failed;
  }
  std::cout << "coursecheck: " << courses.size() << " courses checked, " << failed << " failed\n";
  return failed == 0 ? 0 : 1;
}

}  // namespace
