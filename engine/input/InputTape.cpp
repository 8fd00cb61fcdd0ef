/*
 * Plays a loaded script into Input frame by frame, and writes down the events Input reports as
 * script lines. Open fills m_pending and registers the recorder as Input's event listener; Feed
 * then pushes what has come due and flushes the recording. Close, run by the destructor and at the
 * start of Open, takes the listener off, closes the file and turns device input back on after a
 * replay.
 */
#include "engine/input/InputTape.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace eng {

InputTape::~InputTape() {
  Close();
}

bool InputTape::Open(const std::string& replayPath, const std::string& recordPath, bool byFrame) {
  Close();
  m_byFrame = byFrame;
  if (!replayPath.empty()) {
    std::string error;
    std::optional<InputScript> script = InputScript::Load(replayPath, error);
    if (!script) {
      LogError("--replay " + error + "; the run does not start");
      return false;
    }
    m_pending = script->events();
    m_clockStart = script->clock().value_or(kDefaultClockStart);
  } else {
    m_clockStart = std::time(nullptr);
  }
  if (!recordPath.empty() && !replayPath.empty()) {
    // Recording over the script being played would lose the script.
    std::error_code ec;
    // Has to run before the open below, because trunc would already have emptied the file. With ec
    // passed, a record file that does not exist yet gives false instead of an exception.
    if (std::filesystem::equivalent(replayPath, recordPath, ec)) {
      LogError("--record " + recordPath +
               " is the --replay script; record to another file; the run does not start");
      m_pending.clear();
      return false;
    }
  }
  if (!recordPath.empty()) {
    m_record.open(recordPath, std::ios::binary | std::ios::trunc);
    if (!m_record) {
      LogError("--record " + recordPath + ": cannot be written; the run does not start");
      m_pending.clear();
      return false;
    }
    m_recordPath = recordPath;
    m_record
        << "# Mossgrove input record: one event a line, positions in the 1080 x 1920 canvas (top left 0, 0)\n"
        << "clock " << m_clockStart << "\n";
    m_record.flush();
    // The lambda holds this, so Close has to unregister it before the tape goes away.
    Input::SetEventListener([this](const InputEvent& e) {
      m_record << InputScript::FormatRecorded(Time::frameCount(), Time::time(), e, Input::surfaceSize())
               << '\n';
    });
  }
  m_replaying = !replayPath.empty();
  if (m_replaying) {
    Input::SetDeviceInputIgnored(true);
    LogInfo(Str("Replay: ", replayPath, " (", m_pending.size(), " events",
                byFrame ? ", by frame" : ", by time", ")"));
  }
  if (recording()) LogInfo("Record: " + recordPath);
  return true;
}

void InputTape::Feed() {
  if (!m_pending.empty()) {
    const long frame = Time::frameCount();
    const double now = Time::time();
    const Vec2 surface = Input::surfaceSize();
    size_t kept = 0;
    for (size_t i = 0; i < m_pending.size(); ++i) {
      ScriptedEvent& s = m_pending[i];
      // The microsecond of slack lets an event at 5.0 play when the clock reads 4.9999995.
      // Comparing with >= means an event whose exact frame was missed still plays late.
      const bool due = (m_byFrame && s.frame >= 0) ? frame >= s.frame
                       : s.time >= 0               ? now + 1e-6 >= s.time
                                                   : frame >= s.frame;
      if (!due) {
        // Events still waiting slide down in order: if 0 and 2 of three stay, 2 moves to slot 1
        // and the resize keeps two. The scan goes through the whole list because written order
        // need not be time order.
        if (kept != i) m_pending[kept] = s;
        ++kept;
        continue;
      }
      InputEvent e = s.event;
      e.position = InputScript::ToPixels(s.at, surface);
      Input::Push(e);
    }
    m_pending.resize(kept);
  }
  if (recording()) m_record.flush();
}

void InputTape::Close() {
  if (m_record.is_open()) {
    Input::SetEventListener(nullptr);
    m_record.close();
    // Closing writes out what is still buffered, so a failure may first show here; an earlier
    // failed write also leaves the stream bad.
    if (!m_record) LogError("--record " + m_recordPath + ": not all of it could be written");
  }
  if (m_replaying) Input::SetDeviceInputIgnored(false);
  m_replaying = false;
  m_pending.clear();
}

}  // namespace eng
