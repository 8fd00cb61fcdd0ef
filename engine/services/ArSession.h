#pragma once
// ArSession is the tracking component of an AR rig (on the parent of the tracked camera): while it is
// enabled on a live object the current AR tracking service's session runs and the service advances one
// frame at every update (the device's own movement, in real time, so a changed time scale leaves it
// alone); disabling it, or hiding or destroying its object, stops the session. Templates name it
// {"type": "ArSession"} and usually start it disabled ("enabled": false) so that loading the rig starts
// nothing. Owned by its game object.
#include "engine/core/Behaviour.h"

namespace eng::services {

class ArSession : public Copyable<ArSession, Behaviour> {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// Whether the service's session started when this component was last enabled.
  bool tracking() const { return m_tracking; }

 private:
  bool m_tracking = false;
};

}  // namespace eng::services
