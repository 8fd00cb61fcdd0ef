/*
 * Builds a table's path from a fixed prefix, its name and a suffix, and passes load requests to
 * the installed loader; without one, a request only logs an error.
 */
#include "game/data/DataMapManager.h"

namespace mossgrove {

std::string DataMapManager::TablePath(std::string_view name) {
  return eng::Str(RelativePath, name, FileTypeBundle);
}

void DataMapManager::LoadFile() {
  if (!m_IDataMapLoader) {
    eng::LogError("DataMapManager: LoadFile without a data-map loader");
    return;
  }
  m_IDataMapLoader->LoadFile();
}

void DataMapManager::LoadFileOfMap() {
  if (!m_IDataMapLoader) {
    eng::LogError("DataMapManager: LoadFileOfMap without a data-map loader");
    return;
  }
  m_IDataMapLoader->LoadFileOfMap();
}

}  // namespace mossgrove
