/*
 * Spreads the found routes over the slots, one page at a time. InitStage has to come before
 * Create, because a slot takes the stage id when it is built.
 */
#include "game/board/CPatternManager.h"

namespace mossgrove {

void CPatternManager::Create(eng::GameObject* root) {
  m_PatternSlot.push_back(std::make_unique<CPatternSlot>(root, m_StageID));
}

void CPatternManager::SetPatterns(std::vector<Pattern> patterns) {
  m_Patterns = std::move(patterns);
  SetPage(1);
}

void CPatternManager::SetPage(int pageIndex) {
  m_PageIndex = pageIndex;
  for (size_t k = 0; k < m_PatternSlot.size() && k < static_cast<size_t>(kSlotsPerPage); ++k) {
    const long long number =
        static_cast<long long>(pageIndex - 1) * kSlotsPerPage + static_cast<long long>(k);
    // Page 2, slot 3 is route 12, which is blank when there are 12 routes (0 to 11).
    const bool shown = number >= 0 && number < static_cast<long long>(m_Patterns.size());
    m_PatternSlot[k]->SetPattern(shown ? &m_Patterns[static_cast<size_t>(number)] : nullptr);
  }
}

int CPatternManager::PageCount(size_t patterns) {
  // Rounds up: 9 routes give 1 page, 10 give 2.
  const size_t pages = (patterns + kSlotsPerPage - 1) / kSlotsPerPage;
  return pages < 1 ? 1 : static_cast<int>(pages);
}

void CPatternManager::Dispose() {
  for (auto& slot : m_PatternSlot) slot->Dispose();
  m_PatternSlot.clear();
  m_Patterns.clear();
}

}  // namespace mossgrove
