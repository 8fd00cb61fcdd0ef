#pragma once
// CBlockModel is one block of the tray: its tunnel record and how many pieces of it are left to place.
// `AmountLeft` starts at the record's `Amount`, drops by one per piece put on the board and rises by one
// per piece taken back; the tray item follows it. Owned by its CBaseBlockEntity.
#include <cstdint>
#include <memory>

#include "engine/rx/ReactiveProperty.h"
#include "game/data/CSVTunnel.h"

namespace mossgrove {

class CBlockModel {
 public:
  explicit CBlockModel(std::shared_ptr<const CSV::CSVTunnel> data)
      : Data(std::move(data)), AmountLeft(Data ? Data->Amount : 0) {}

  std::shared_ptr<const CSV::CSVTunnel> Data;
  eng::ReactiveProperty<int32_t> AmountLeft;

  /// False when nothing is left; otherwise one fewer (always one, whatever `amount` says) and true.
  bool Take(int amount) {
    (void)amount;
    if (AmountLeft.Value() <= 0) return false;
    AmountLeft.SetValue(AmountLeft.Value() - 1);
    return true;
  }
  /// One more left.
  void GetBack() { AmountLeft.SetValue(AmountLeft.Value() + 1); }
};

}  // namespace mossgrove
