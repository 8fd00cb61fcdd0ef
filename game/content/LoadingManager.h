#pragma once
// LoadingManager runs the current loading job (its progress and steps). The loader reads from it how
// many active requests each tick may advance; each loading step sets that number when it starts
// collecting requests.
namespace mossgrove {

class LoadingManager {
 public:
  /// Active loader requests advanced per tick: 8 (init data), 16 (scene job start), 20, 30 or 50.
  static inline int APACHE_CONNECT_NUM = 8;
};

}  // namespace mossgrove
