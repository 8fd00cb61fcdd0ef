#pragma once
// CCourseLoader loads a course and builds its board at once, without the scene flow: it points the
// package loader at a data folder, reads the global tables and the course's node and tunnel tables, makes
// the course current, and builds the board the way the battle does (CMapController.LoadObjects, then
// CBaseBlockController.LoadObjects), stepping the loader until every node and block template has arrived.
// The course checker, the test harness and the quick way into a course use it. Everything is read through
// the same loader and table readers as the game. Main thread only; blocking.
#include <cstdint>
#include <functional>
#include <string>

namespace mossgrove {

class CCourseLoader {
 public:
  /// The loader reads packages from `dataDir` (a built data folder); installs the package readers, the
  /// table source and the game's layer names. False (with the reason) when the folder is not usable.
  static bool UseDataFolder(const std::string& dataDir, std::string* error);
  /// Reads "scene", "gameconfig", "stages", "course" and "Tutorial/tutorial_01" (tables that are not in
  /// the data folder stay empty and are named in `missing`). False only when "course" or "stages" is
  /// missing.
  static bool LoadGlobalTables(std::string* error);
  /// Reads the course's node and tunnel tables and makes it the current course.
  static bool SelectCourse(uint32_t courseId, std::string* error);
  /// Builds the board and the tray of the current course and waits for their templates. Root is made as
  /// a child of CMapController::ARGameRoot when one is set. `beforeTray` runs between the board and the
  /// tray, where the HUD subscribes to the tray's loaded blocks.
  static bool BuildBoard(std::string* error, const std::function<void()>& beforeTray = {});
  /// Destroys the board's controllers (the map controller's Dispose) and frees the objects at once.
  static void DestroyBoard();

  /// Reads one table now: its text, or false when it is not in the data folder.
  static bool ReadTable(const std::string& name, std::string& text);
  /// One step of the loader: finishes the reads under way, then ticks it.
  static void Pump();
};

}  // namespace mossgrove
