/*
 * Turns direct calls into InputEvents and hands them to Input::Push, the same entry the device
 * source uses. Touch and mouse calls first update the remembered positions, then push; the forms
 * without a position read those back. Key, wheel and focus events carry no position.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/input/Input.h"

namespace eng {

namespace {
void PushPointer(InputEvent::Type type, int id, Vec2 position) {
  InputEvent e;
  e.type = type;
  e.id = id;
  e.position = position;
  Input::Push(e);
}
}  // namespace

void ScriptedInput::TouchDown(int finger, Vec2 position) {
  m_fingers[finger] = position;
  PushPointer(InputEvent::Type::TouchDown, finger, position);
}

void ScriptedInput::TouchMove(int finger, Vec2 position) {
  m_fingers[finger] = position;
  PushPointer(InputEvent::Type::TouchMove, finger, position);
}

void ScriptedInput::TouchUp(int finger, Vec2 position) {
  // The position was passed by value, so erasing the map entry it may have been read from does not
  // change it.
  m_fingers.erase(finger);
  PushPointer(InputEvent::Type::TouchUp, finger, position);
}

// A finger that is not down lifts at the zero position; the event is pushed all the same.
void ScriptedInput::TouchUp(int finger) {
  auto it = m_fingers.find(finger);
  TouchUp(finger, it != m_fingers.end() ? it->second : Vec2(0.0f));
}

void ScriptedInput::TouchCancel(int finger) {
  auto it = m_fingers.find(finger);
  // Copied out first, because the erase makes the iterator invalid.
  Vec2 p = it != m_fingers.end() ? it->second : Vec2(0.0f);
  m_fingers.erase(finger);
  PushPointer(InputEvent::Type::TouchCancel, finger, p);
}

void ScriptedInput::MouseMove(Vec2 position) {
  m_pointer = position;
  PushPointer(InputEvent::Type::MouseMove, 0, position);
}

void ScriptedInput::MouseDown(int button, Vec2 position) {
  m_pointer = position;
  PushPointer(InputEvent::Type::MouseDown, button, position);
}

void ScriptedInput::MouseUp(int button, Vec2 position) {
  m_pointer = position;
  PushPointer(InputEvent::Type::MouseUp, button, position);
}

void ScriptedInput::Scroll(float notches) {
  InputEvent e;
  e.type = InputEvent::Type::MouseWheel;
  e.wheel = notches;
  Input::Push(e);
}

void ScriptedInput::KeyDown(KeyCode key) {
  InputEvent e;
  e.type = InputEvent::Type::KeyDown;
  e.key = key;
  Input::Push(e);
}

void ScriptedInput::KeyUp(KeyCode key) {
  InputEvent e;
  e.type = InputEvent::Type::KeyUp;
  e.key = key;
  Input::Push(e);
}

void ScriptedInput::FocusLost() {
  // The fingers are forgotten, but m_pointer stays, so a later button call without a position
  // still uses the last pointer place.
  m_fingers.clear();
  InputEvent e;
  e.type = InputEvent::Type::FocusLost;
  Input::Push(e);
}

}  // namespace eng
