#pragma once
// DataMapManager fetches table texts by name and fills the typed maps (CSVData<T>::InitDataMap). A table
// named N lives in the package "resources/staticdata/" + N + ".datapak"; the content loader installs the
// fetcher that reads it, so this manager knows no packages. It also holds the game's list of what to load
// (an IDataMapLoader, installed by CGameManager::Init). A Singleton for the whole process.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/core/Singleton.h"
#include "game/data/CSVData.h"
#include "game/data/IDataMapLoader.h"

namespace mossgrove {

class DataMapManager : public Singleton<DataMapManager> {
 public:
  static constexpr std::string_view RelativePath = "resources/staticdata/";
  static constexpr std::string_view FileTypeBundle = ".datapak";

  /// Hands a table's text to the manager; called once, on the main thread, when the text has arrived.
  using TextDelivery = std::function<void(std::string_view text)>;
  /// Starts fetching the package at `path` under the request name `name` (high priority, kept in memory)
  /// and calls `deliver` with its text asset once it has arrived, or never when it cannot be read.
  using TableFetcher =
      std::function<void(const std::string& name, const std::string& path, TextDelivery deliver)>;

  /// "resources/staticdata/" + name + ".datapak".
  static std::string TablePath(std::string_view name);

  void SetDataMapLoader(std::unique_ptr<IDataMapLoader> loader) { m_IDataMapLoader = std::move(loader); }
  IDataMapLoader* dataMapLoader() const { return m_IDataMapLoader.get(); }
  void SetTableFetcher(TableFetcher fetcher) { m_Fetcher = std::move(fetcher); }

  /// Forward to the installed loader (logged and ignored without one).
  void LoadFile();
  void LoadFileOfMap();

  /// Asks for the table and returns at once; the map of T is replaced when the text arrives.
  template <class T>
  void LoadDataMap(std::string_view filename) {
    if (!m_Fetcher) {
      eng::LogError(eng::Str("DataMapManager: no table source to load ", filename, " from"));
      return;
    }
    std::string name(filename);
    m_Fetcher(name, TablePath(name),
              [name](std::string_view text) { CSVData<T>::InitDataMap(text, {}, name); });
  }

 private:
  std::unique_ptr<IDataMapLoader> m_IDataMapLoader;
  TableFetcher m_Fetcher;
};

}  // namespace mossgrove
