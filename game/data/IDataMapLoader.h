#pragma once
// IDataMapLoader is the game's list of tables to load, installed in DataMapManager at start. LoadFile
// requests the global tables (once, from the init scene); LoadFileOfMap requests the current course's node
// and tunnel tables (each time a course is loaded).
namespace mossgrove {

class IDataMapLoader {
 public:
  virtual ~IDataMapLoader() = default;
  virtual void LoadFile() = 0;
  virtual void LoadFileOfMap() = 0;
};

}  // namespace mossgrove
