#pragma once
// InputTape is the program's `--replay FILE` and `--record FILE`: a script (InputScript) played into
// Input in place of the devices, and every event Input takes in written down as a script. The program
// owns one for the run and calls Feed at the start of each frame's input stage, before Input::Update.
// Recording and replaying at once writes down what the replay played.
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputScript.h"

namespace eng {

class InputTape {
 public:
  InputTape() = default;
  ~InputTape();
  InputTape(const InputTape&) = delete;
  InputTape& operator=(const InputTape&) = delete;

  /// Reads the script to play (when `replayPath` is not empty) and opens the file to record into (when
  /// `recordPath` is not empty). `byFrame`: lines with a frame number play in that frame (the simulated
  /// clock of a headless run); otherwise every line plays by its game time. False, with a log line naming
  /// the file (and the line), when the script cannot be read or has a bad line, or the record file cannot
  /// be written or is the script itself; nothing is played or recorded then (and the script is untouched).
  bool Open(const std::string& replayPath, const std::string& recordPath, bool byFrame);

  /// Pushes every event of the script that is due at this frame (Time::frameCount, Time::time), in the
  /// order written, with positions scaled to Input's surface.
  void Feed();

  /// Where a headless run's device clock starts: the script's `clock` line, 2026-01-01 00:00:00 UTC for a
  /// script without one, or the system's time now when nothing is replayed. A record writes it first.
  std::time_t deviceClockStart() const { return m_clockStart; }
  /// The start a script without a `clock` line gets.
  static constexpr std::time_t kDefaultClockStart = 1767225600;

  bool replaying() const { return m_replaying; }
  bool recording() const { return m_record.is_open(); }
  /// Events of the script not played yet.
  size_t pending() const { return m_pending.size(); }

 private:
  void Close();

  std::vector<ScriptedEvent> m_pending;
  bool m_byFrame = false;
  bool m_replaying = false;
  std::time_t m_clockStart = 0;
  std::ofstream m_record;
  std::string m_recordPath;
};

}  // namespace eng
