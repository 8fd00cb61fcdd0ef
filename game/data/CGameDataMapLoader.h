#pragma once
// CGameDataMapLoader is the game's list of tables: the five global tables, and the current course's node
// and tunnel tables. Installed in DataMapManager by CGameManager::Init.
#include <string>

#include "game/data/IDataMapLoader.h"

namespace mossgrove {

class CGameDataMapLoader : public IDataMapLoader {
 public:
  /// Requests "scene", "gameconfig", "stages", "course" and "Tutorial/tutorial_01", in that order.
  void LoadFile() override;
  /// Requests "Stages/" + NodeFileName, then "Stages/" + TunelFileName of the course held in
  /// CStageCourseModel (logged and skipped when no course is set).
  void LoadFileOfMap() override;

  static std::string NodeTableName(const std::string& nodeFileName) { return "Stages/" + nodeFileName; }
  static std::string TunnelTableName(const std::string& tunelFileName) { return "Stages/" + tunelFileName; }
};

}  // namespace mossgrove
