#pragma once
// InputScript is a run's input written down as text: what `--record FILE` writes and what `--replay FILE`
// plays back through Input instead of the devices. One event a line; a person can write one by hand.
//
// Positions are in the canvas reference space: 1080 × 1920, origin at the top left, whatever the window's
// size (they are scaled to the drawing surface when played). Each line is a time and an event:
//
//   [frame N] [at T [s]] EVENT        # a comment runs to the end of the line; blank lines are skipped
//
// One line may instead say where the device's clock (engine/core/DeviceClock) starts:
//
//   clock S          # S seconds since 1970; a recording writes it first
//
// `frame N` is the frame number (1 is the first frame of the run), `at T s` the game time in seconds;
// a line needs at least one. A recorded line carries both. A headless replay (simulated clock) plays a
// line with a frame number in exactly that frame, which makes it exact; with a window, and for lines
// with a time only, an event plays in the first frame whose game time has reached T.
//
// Events as recorded (F a finger id, 0 or more; B a mouse button, 0 left, 1 right, 2 middle):
//   down F (X, Y)   move F (X, Y)   up F (X, Y)   cancel F (X, Y)      a finger
//   mouse-down B (X, Y)   mouse-up B (X, Y)   mouse-move (X, Y)        the mouse
//   wheel N          N notches, positive away from the player
//   key-down KEY     key-up KEY     KEY: A..Z, 0..9, Space, Return, Escape, Backspace, Tab, Delete,
//                    LeftArrow, RightArrow, UpArrow, DownArrow, LeftShift, RightShift, LeftControl,
//                    RightControl, LeftAlt, RightAlt, F1..F12, Plus, Minus (any letter case)
//   focus-lost       every finger cancelled, every button and key let go
//
// Hand-friendly verbs (these need `at T s`; `finger F` at the end picks a finger other than 0):
//   tap (X, Y)                          down, and up one frame (1/30 s) later
//   drag [from] (X, Y) to (X, Y) over D s
//                                       down, a move every 1/30 s along the line reaching the end at
//                                       T + D, and up 1/30 s after that
//   hold (X, Y) for D s                 down, and up D seconds later
//   key KEY                             pressed, and let go 1/30 s later
//
// For example:
//   at 4.0 s tap (540, 1700)
//   at 5 s drag from (200, 1750) to (540, 900) over 0.4 s
//   frame 151 at 5.000000 s down 0 (540, 1700)
//
// A headless replay starts the device clock at the script's `clock`, or at 2026-01-01 00:00:00 UTC when
// it has none, so dates the game saves are the same on every replay.
//
// A line that does not read as one of these makes the whole script fail to load, with the file name, the
// line number and what was expected: a script is played completely or not at all.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"

namespace eng {

/// A position in the canvas reference space (top left origin). Doubles, so that a recorded pixel position
/// comes back as exactly the same float.
struct ReferencePoint {
  double x = 0, y = 0;
};

/// One event of a script with when it is due. `event.position` is unset: the position is `at`, in
/// reference units, turned into pixels when it is played.
struct ScriptedEvent {
  long frame = -1;   // the frame it is due in; -1 when the line gave a time only
  double time = -1;  // the game time it is due at; -1 when the line gave a frame only
  InputEvent event;
  ReferencePoint at;
  int line = 0;  // where it was written (1 is the first line)
};

class InputScript {
 public:
  static constexpr float kReferenceWidth = 1080.0f;
  static constexpr float kReferenceHeight = 1920.0f;

  /// Reads a script. On the first line that does not read, returns nothing and sets `error` to
  /// "NAME:LINE: what was wrong".
  static std::optional<InputScript> Parse(std::string_view text, std::string_view name, std::string& error);
  /// Reads the file at `path` (at most 64 MiB); a file that cannot be read is an error like a bad line.
  static std::optional<InputScript> Load(const std::string& path, std::string& error);

  /// The events in the order they were written (verbs already turned into their events).
  const std::vector<ScriptedEvent>& events() const { return m_events; }
  /// The device clock's start from a `clock` line; none without one.
  std::optional<std::time_t> clock() const { return m_clock; }

  /// The recorded line of an event taken in at `frame` and game time `time` (no line end).
  static std::string FormatRecorded(long frame, double time, const InputEvent& pixelEvent, Vec2 surface);

  /// Reference units (top left origin) to surface pixels (bottom left origin) and back.
  static Vec2 ToPixels(ReferencePoint reference, Vec2 surface);
  static ReferencePoint ToReference(Vec2 pixels, Vec2 surface);

  /// The key's name as scripts write it ("Space", "A", "0"); empty for None.
  static std::string_view KeyName(KeyCode key);

 private:
  std::vector<ScriptedEvent> m_events;
  std::optional<std::time_t> m_clock;
};

}  // namespace eng
