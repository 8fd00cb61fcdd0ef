#include "game/util/GameState.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace mossgrove {
namespace {
struct Piece {
  std::string name;
  GameStateList::Action reset;
  GameStateList::Check fresh;
  eResetOrder order;
};

// Made on first use: pieces register during static initialisation, in any order of files.
std::vector<Piece>& Pieces() {
  static std::vector<Piece> pieces;
  return pieces;
}
}  // namespace

void GameStateList::Add(std::string name, Action reset, Check fresh, eResetOrder order) {
  auto& pieces = Pieces();
  for (const Piece& p : pieces)
    if (p.name == name) return;
  pieces.push_back(Piece{std::move(name), reset, fresh, order});
}

std::vector<std::string> GameStateList::Names() {
  std::vector<std::string> names;
  for (const Piece& p : Pieces()) names.push_back(p.name);
  return names;
}

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

void ResetGameState() {
  // A manager's destructor may ask another manager for its instance and so make it again, and a reset
  // may add a piece to the list: walk by index, and go round again while anything is stale.
  for (int round = 0; round < 4; ++round) {
    for (int order = 0; order <= static_cast<int>(eResetOrder::Values); ++order) {
      for (size_t i = Pieces().size(); i-- > 0;) {
        Piece p = Pieces()[i];
        // The first round puts back every piece; later rounds only what a reset made again.
        if (static_cast<int>(p.order) == order && (round == 0 || !p.fresh())) p.reset();
      }
    }
    if (StaleGameState().empty()) return;
  }
}

std::vector<std::string> StaleGameState() {
  std::vector<std::string> stale;
  for (size_t i = 0; i < Pieces().size(); ++i) {
    Piece p = Pieces()[i];
    if (!p.fresh()) stale.push_back(p.name);
  }
  return stale;
}

}  // namespace mossgrove
