#pragma once
// ScriptedInput is the test and harness source of Input: it pushes the same InputEvents the SDL source
// does, so scripted play goes down the same path as a real finger or mouse. Events take effect at the
// start of the next frame (Input::Update or Input::BeginFrame). It remembers where each of its fingers
// and the pointer last were, so a lift or a button release can leave the position out.
#include <map>

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

namespace eng {

class ScriptedInput {
 public:
  void TouchDown(int finger, Vec2 position);
  void TouchMove(int finger, Vec2 position);
  void TouchUp(int finger, Vec2 position);
  /// Lifts where the finger last was.
  void TouchUp(int finger);
  void TouchCancel(int finger);

  void MouseMove(Vec2 position);
  void MouseDown(int button, Vec2 position);
  void MouseDown(int button) { MouseDown(button, m_pointer); }
  void MouseUp(int button, Vec2 position);
  void MouseUp(int button) { MouseUp(button, m_pointer); }
  /// Wheel notches; positive turns away from the player.
  void Scroll(float notches);

  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  void FocusLost();

 private:
  std::map<int, Vec2> m_fingers;
  Vec2 m_pointer{0.0f};
};

}  // namespace eng
