#pragma once
// CPatternManager is the route collection of the in-game menu: the slots (nine on the menu), the current
// course's found routes and the page shown, nine routes a page from page 1. Owned by CGameSettingVM,
// made with the screen and disposed with it.
#include <cstdint>
#include <memory>
#include <vector>

#include "game/board/CPatternSlot.h"
#include "game/data/Pattern.h"

namespace mossgrove {

class CPatternManager {
 public:
  static constexpr int kSlotsPerPage = 9;

  void InitStage(uint32_t stageID) { m_StageID = stageID; }
  /// One more slot on `root` (a slot rectangle of the menu) for the current stage.
  void Create(eng::GameObject* root);
  /// Keeps the list and shows page 1.
  void SetPatterns(std::vector<Pattern> patterns);
  /// Shows page `pageIndex` (from 1): slot k shows route (pageIndex − 1) × 9 + k, or nothing past the end.
  void SetPage(int pageIndex);
  void Dispose();

  /// The number of pages for a number of routes: at least 1, nine routes a page.
  static int PageCount(size_t patterns);

  int PageIndex() const { return m_PageIndex; }
  uint32_t StageID() const { return m_StageID; }
  const std::vector<Pattern>& Patterns() const { return m_Patterns; }
  const std::vector<std::unique_ptr<CPatternSlot>>& Slots() const { return m_PatternSlot; }

 private:
  std::vector<Pattern> m_Patterns;
  uint32_t m_StageID = 0;
  int m_PageIndex = 1;
  std::vector<std::unique_ptr<CPatternSlot>> m_PatternSlot;
};

}  // namespace mossgrove
