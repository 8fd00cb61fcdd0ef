#pragma once
// One step of the tutorial table: its kind and task, the objects it points at and how each is found, its
// two messages and the step after it. The tutorial controller runs the chain from a course's TutorialID.
// Owned by the tutorial table's map.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/CSVData.h"
#include "game/data/TableEnums.h"

namespace mossgrove::CSV {

class CSVTutorial : public CSVData<CSVTutorial> {
 public:
  static constexpr std::string_view fileName = "Tutorial/tutorial_01";
  static constexpr std::string_view kRecordName = "CSVTutorial";
  static constexpr size_t kCells = 9;
  /// A tutorial runs a few dozen steps.
  static constexpr size_t kMaxRows = 1000;

  std::string sName;
  eTutorialState eState = eTutorialState::None;
  eTutorialTask eTask = eTutorialTask::ClickAnywhere;
  /// One entry per named object; an empty cell gives one World entry.
  std::vector<eTutorialObjectType> OjectTypes;
  /// Quotes removed. Rotate steps hold vectors whose components are separated by commas.
  std::vector<std::string> ObjectNames;
  std::string MessageEn;
  std::string MessageJp;
  /// 0 ends the tutorial.
  uint32_t NextID = 0;

  void Init(std::vector<std::string> cells) override;
};

}  // namespace mossgrove::CSV
