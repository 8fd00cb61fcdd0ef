#pragma once
// The game's process-wide state is every piece that outlives a scene: the Singleton<T> managers, the
// class-wide models and roots (CBattleModel's values, CStageCourseModel, CMapController::Root), the table
// maps, the two class-keyed registries, the scene factory's controller and the installed hooks
// (CBoardGate). Each piece puts itself on one list, so the list is the whole state by construction: a
// Singleton<T> when its instance is first made, a table map when it is first loaded, and every other
// class-wide value through a GameStatic declared beside it. ResetGameState() puts each piece back to how
// the process started; StaleGameState() names the pieces that do not read so. The driver's destruction
// and every test world call the reset. Main thread only.
#include <string>
#include <typeinfo>
#include <vector>

namespace mossgrove {

/// When a piece is put back: the scene controller first, then the controllers (a battle controller
/// destroys the board's), then the models (their Dispose still reaches the managers), then the loader (so
/// no request still pending answers into a manager that is gone), then the managers and their screens,
/// then plain values and hooks.
enum class eResetOrder { Scenes = 0, Controllers = 1, Models = 2, Loader = 3, Managers = 4, Values = 5 };

class GameStateList {
 public:
  using Action = void (*)();
  using Check = bool (*)();
  /// Puts a piece on the list. `reset` brings it back to how the process started; `fresh` answers whether
  /// it reads so now. A name already on the list is not added twice.
  static void Add(std::string name, Action reset, Check fresh, eResetOrder order = eResetOrder::Values);
  /// The names on the list, in the order they were added.
  static std::vector<std::string> Names();
};

/// The class's name as written in the source ("mossgrove::CSoundManager"), for the list.
std::string DemangledName(const std::type_info& type);

/// Puts a class-wide value (a static data member or a function's static) on the list at static
/// initialisation. Defined in the class's own .cpp, as a static member (`static const GameStatic
/// s_GameState;` in the class) or a constant of the file, so it runs wherever the class's code is linked
/// in; the reset and the check are lambdas naming the values they put back.
struct GameStatic {
  GameStatic(const char* name, GameStateList::Action reset, GameStateList::Check fresh,
             eResetOrder order = eResetOrder::Values) {
    GameStateList::Add(name, reset, fresh, order);
  }
};

/// Puts every piece on the list back in the order of eResetOrder (within one order, the last added
/// first). A piece whose reset makes another piece again is reset again, up to a
/// few rounds.
void ResetGameState();

/// The names of the pieces that do not read as fresh; empty right after ResetGameState().
std::vector<std::string> StaleGameState();

}  // namespace mossgrove
