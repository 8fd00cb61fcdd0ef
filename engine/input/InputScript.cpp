/*
 * Reads a text script of input events line by line, and writes single events back in the same
 * form. Parse strips comments, takes the optional clock line, reads a line's frame and time, then
 * hands the rest to EventReader, which pulls tokens through LineReader and appends to the script's
 * events. Recorded words give one event with the line's own frame and time; the verbs tap, drag,
 * hold and key expand into several timed ones. The first error ends parsing with a message naming
 * the line. FormatRecorded uses the same finger, button and key tables as the reader.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace eng {

namespace {

constexpr double kStep = 1.0 / 30.0;  // one frame at the frame cap: the gap inside a verb's events
constexpr std::streamsize kMaxScriptBytes = 64ll << 20;

struct KeyNameEntry {
  KeyCode key;
  std::string_view name;
};

// One table serves both directions, ReadKey from name to code and KeyName from code to name, so a
// key added here can be read and written at once. Built on first use and kept for the whole run.
const std::vector<KeyNameEntry>& KeyNames() {
  static const std::vector<KeyNameEntry> names = [] {
    static const std::array<std::string_view, 26> letters = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                                             "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                                             "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const std::array<std::string_view, 10> digits = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const std::array<std::string_view, 12> fkeys = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                           "F7", "F8", "F9", "F10", "F11", "F12"};
    std::vector<KeyNameEntry> v;
    v.reserve(letters.size() + digits.size() + fkeys.size());
    // These three loops count up from the first code of a group, so A to Z, Alpha0 to Alpha9 and
    // F1 to F12 must each stay consecutive in KeyCode. Index 2 of the letters, for example, pairs
    // A + 2 with "C".
    for (int i = 0; i < 26; ++i)
      v.push_back({static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i), letters[i]});
    for (int i = 0; i < 10; ++i)
      v.push_back({static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i), digits[i]});
    for (int i = 0; i < 12; ++i)
      v.push_back({static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i), fkeys[i]});
    const KeyNameEntry rest[] = {
        {KeyCode::Space, "Space"},
        {KeyCode::Return, "Return"},
        {KeyCode::Escape, "Escape"},
        {KeyCode::Backspace, "Backspace"},
        {KeyCode::Tab, "Tab"},
        {KeyCode::Delete, "Delete"},
        {KeyCode::LeftArrow, "LeftArrow"},
        {KeyCode::RightArrow, "RightArrow"},
        {KeyCode::UpArrow, "UpArrow"},
        {KeyCode::DownArrow, "DownArrow"},
        {KeyCode::LeftShift, "LeftShift"},
        {KeyCode::RightShift, "RightShift"},
        {KeyCode::LeftControl, "LeftControl"},
        {KeyCode::RightControl, "RightControl"},
        {KeyCode::LeftAlt, "LeftAlt"},
        {KeyCode::RightAlt, "RightAlt"},
        {KeyCode::Plus, "Plus"},
        {KeyCode::Minus, "Minus"},
    };
    v.insert(v.end(), std::begin(rest), std::end(rest));
    return v;
  }();
  return names;
}

// Compares without regard to case, so "Tap" and "TAP" are both the verb. The casts to unsigned
// char are needed because std::tolower is undefined for negative values, which a plain char can
// hold for non-ASCII bytes.
bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Without a precision, to_chars writes the fewest digits that read back as the same value, so a
// recorded time loses nothing.
std::string Shortest(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
// A separate overload for float: widened to double first, 0.1f would come out as
// 0.10000000149011612 instead of 0.1.
std::string Shortest(float v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Reads one line left to right; every Expect… answers false with `what` naming what was expected.
class LineReader {
 public:
  // Only a view is kept, so the text must outlive the reader and any word taken from it.
  explicit LineReader(std::string_view text) : m_text(text) {}

  bool AtEnd() {
    SkipSpaces();
    return m_pos >= m_text.size();
  }
  /// The next word (letters, digits, '-'), without taking it.
  std::string_view PeekWord() {
    SkipSpaces();
    size_t end = m_pos;
    while (end < m_text.size() &&
           (std::isalnum(static_cast<unsigned char>(m_text[end])) || m_text[end] == '-'))
      ++end;
    return m_text.substr(m_pos, end - m_pos);
  }
  // When the next character cannot be part of a word the result is empty and nothing is taken,
  // which callers use to tell that a word is absent.
  std::string_view Word() {
    std::string_view w = PeekWord();
    m_pos += w.size();
    return w;
  }
  std::string_view Rest() {
    SkipSpaces();
    return m_text.substr(m_pos);
  }
  bool TakeWord(std::string_view word) {
    // The whole next word must match: "for" is not taken from "fore". On a mismatch only spaces
    // have been passed, so the caller may try another word.
    if (!SameWord(PeekWord(), word)) return false;
    m_pos += word.size();
    return true;
  }
  bool Number(double& out) {
    SkipSpaces();
    const char* begin = m_text.data() + m_pos;
    const char* end = m_text.data() + m_text.size();
    if (begin < end && *begin == '+') ++begin;  // from_chars does not take a leading '+'
    auto r = std::from_chars(begin, end, out);
    // from_chars also accepts "inf" and "nan"; neither is usable as a time or a position, so they
    // are refused here.
    if (r.ec != std::errc() || !std::isfinite(out)) return false;
    m_pos = static_cast<size_t>(r.ptr - m_text.data());
    return true;
  }
  // On failure the read position stays at the number, but out may already be changed: "3.5" leaves
  // 3 in it. Use out only after a true answer.
  bool Integer(long& out) {
    SkipSpaces();
    const char* begin = m_text.data() + m_pos;
    auto r = std::from_chars(begin, m_text.data() + m_text.size(), out);
    if (r.ec != std::errc()) return false;
    // "3.5" is not an integer: the digits must end at a separator.
    if (r.ptr < m_text.data() + m_text.size() &&
        (*r.ptr == '.' || std::isalpha(static_cast<unsigned char>(*r.ptr))))
      return false;
    m_pos = static_cast<size_t>(r.ptr - m_text.data());
    return true;
  }
  bool Char(char c) {
    SkipSpaces();
    if (m_pos >= m_text.size() || m_text[m_pos] != c) return false;
    ++m_pos;
    return true;
  }
  // Stops at the first part that does not fit and leaves the earlier parts taken, so a failed
  // Position cannot be retried as something else; callers give up on the line.
  bool Position(ReferencePoint& out) {
    return Char('(') && Number(out.x) && Char(',') && Number(out.y) && Char(')');
  }
  /// A number of seconds, with or without the "s" after it.
  bool Seconds(double& out) {
    if (!Number(out)) return false;
    // The unit is optional, so the answer is ignored. "2s" works as well as "2 s", because the
    // number ends where the letter starts; in "2 sec" the word "sec" is left over for the caller
    // to reject.
    TakeWord("s");
    return true;
  }

 private:
  void SkipSpaces() {
    while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
  }
  std::string_view m_text;
  size_t m_pos = 0;
};

using Type = InputEvent::Type;

struct RawName {
  std::string_view word;
  Type type;
};
constexpr RawName kFingerEvents[] = {{"down", Type::TouchDown},
                                     {"move", Type::TouchMove},
                                     {"up", Type::TouchUp},
                                     {"cancel", Type::TouchCancel}};
constexpr RawName kButtonEvents[] = {{"mouse-down", Type::MouseDown}, {"mouse-up", Type::MouseUp}};

// Gives the word that ReadRecorded accepts for the same type. The names in the switch are spelled
// out again there, so the two places must be changed together.
std::string_view NameOf(Type t) {
  for (const auto& n : kFingerEvents)
    if (n.type == t) return n.word;
  for (const auto& n : kButtonEvents)
    if (n.type == t) return n.word;
  switch (t) {
    case Type::MouseMove:
      return "mouse-move";
    case Type::MouseWheel:
      return "wheel";
    case Type::KeyDown:
      return "key-down";
    case Type::KeyUp:
      return "key-up";
    case Type::FocusLost:
      return "focus-lost";
    default:
      return "";
  }
}

// Reads the event of one line into `out` (one event, or several for a verb). `when` is the line's time,
// or negative when the line gave a frame only. Each Read… answers an empty text, or what was wrong.
class EventReader {
 public:
  EventReader(LineReader& in, long frame, double when, int line, std::vector<ScriptedEvent>& out)
      : m_in(in), m_frame(frame), m_when(when), m_line(line), m_out(out) {}

  std::string Read() {
    m_word = std::string(m_in.Word());
    if (m_word.empty()) return "expected an event (tap, drag, hold, key, down, move, up, ...)";
    // Three answers are possible: no value means the word is not a recorded event and may be a
    // verb, an empty text means the event was read, and any other text is the error.
    if (std::optional<std::string> recorded = ReadRecorded()) return *recorded;
    const bool verb = Is("tap") || Is("drag") || Is("hold") || Is("key");
    if (!verb)
      return "'" + m_word +
             "' is not an event (tap, drag, hold, key, down, move, up, cancel, mouse-down, "
             "mouse-up, mouse-move, wheel, key-down, key-up, focus-lost)";
    // A verb stands for several events over time, so it needs a time.
    if (m_when < 0) return "'" + m_word + "' needs a time: write 'at T s " + m_word + " ...'";
    if (Is("key")) return ReadKeyVerb();
    if (Is("tap") || Is("hold")) return ReadTapOrHold();
    return ReadDrag();
  }

 private:
  bool Is(std::string_view w) const { return SameWord(m_word, w); }
  // The position is stored beside the event in reference units, and the event's own pixel position
  // keeps its default. Callers that need a wheel amount or a key set it on m_out.back() straight
  // afterwards.
  void Add(double at, long frame, Type type, ReferencePoint p = {}, int id = 0) {
    InputEvent e;
    e.type = type;
    e.id = id;
    m_out.push_back({frame, at, e, p, m_line});
  }
  // The range is checked while the value is still a long, so the later cast to int cannot lose
  // anything.
  bool ReadFinger(long& finger) { return m_in.Integer(finger) && finger >= 0 && finger < 1000; }
  std::string ReadPosition(ReferencePoint& p, const std::string& after) {
    return m_in.Position(p) ? "" : "expected a position like (540, 1700) after '" + after + "'";
  }
  std::string ReadKey(KeyCode& key) {
    const std::string_view name = m_in.Word();
    for (const auto& k : KeyNames())
      if (SameWord(k.name, name)) {
        key = k.key;
        return "";
      }
    // A second spelling for the digit keys: "alpha5" has its digit at index 5 and gives Alpha0 +
    // 5, the same key as plain "5".
    if (name.size() == 6 && SameWord(name.substr(0, 5), "alpha") &&
        std::isdigit(static_cast<unsigned char>(name[5]))) {
      key = static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[5] - '0'));
      return "";
    }
    return name.empty() ? "expected a key name after '" + m_word + "'"
                        : "'" + std::string(name) + "' is not a key name";
  }
  /// The events as recorded; none when the word is not one of them.
  std::optional<std::string> ReadRecorded() {
    for (const auto& n : kFingerEvents) {
      if (!Is(n.word)) continue;
      long finger = 0;
      ReferencePoint p;
      if (!ReadFinger(finger)) return "expected a finger id (0 or more) after '" + m_word + "'";
      if (std::string err = ReadPosition(p, m_word + " " + std::to_string(finger)); !err.empty()) return err;
      // Both the frame and the time of the line are passed on; whichever the line did not give
      // stays at -1.
      Add(m_when, m_frame, n.type, p, static_cast<int>(finger));
      return "";
    }
    for (const auto& n : kButtonEvents) {
      if (!Is(n.word)) continue;
      long button = 0;
      ReferencePoint p;
      if (!m_in.Integer(button) || button < 0 || button > 2)
        return "expected a mouse button (0 left, 1 right, 2 middle) after '" + m_word + "'";
      if (std::string err = ReadPosition(p, m_word); !err.empty()) return err;
      Add(m_when, m_frame, n.type, p, static_cast<int>(button));
      return "";
    }
    if (Is("mouse-move")) {
      ReferencePoint p;
      if (std::string err = ReadPosition(p, m_word); !err.empty()) return err;
      Add(m_when, m_frame, Type::MouseMove, p);
      return "";
    }
    if (Is("wheel")) {
      double notches = 0;
      if (!m_in.Number(notches)) return "expected a number of notches after 'wheel'";
      Add(m_when, m_frame, Type::MouseWheel);
      m_out.back().event.wheel = static_cast<float>(notches);
      return "";
    }
    if (Is("key-down") || Is("key-up")) {
      KeyCode key = KeyCode::None;
      if (std::string err = ReadKey(key); !err.empty()) return err;
      Add(m_when, m_frame, Is("key-down") ? Type::KeyDown : Type::KeyUp);
      m_out.back().event.key = key;
      return "";
    }
    if (Is("focus-lost")) {
      Add(m_when, m_frame, Type::FocusLost);
      return "";
    }
    return std::nullopt;
  }
  /// `finger F` at the end of a verb; finger 0 without it.
  std::string ReadFingerSuffix(long& finger) {
    finger = 0;
    if (m_in.TakeWord("finger") && !ReadFinger(finger))
      return "expected a finger id (0 or more) after 'finger'";
    return "";
  }
  std::string ReadKeyVerb() {
    KeyCode key = KeyCode::None;
    if (std::string err = ReadKey(key); !err.empty()) return err;
    // Verb events carry frame -1 and go by time alone, even if the line named a frame as well. 'at
    // 2 s key Space' gives a KeyDown at 2 and a KeyUp one step later, at about 2.033.
    Add(m_when, -1, Type::KeyDown);
    m_out.back().event.key = key;
    Add(m_when + kStep, -1, Type::KeyUp);
    m_out.back().event.key = key;
    return "";
  }
  // tap (X, Y) | hold (X, Y) for D s
  std::string ReadTapOrHold() {
    ReferencePoint p;
    // A tap is a hold of one step; only 'hold' replaces this length with its own.
    double seconds = kStep;
    if (std::string err = ReadPosition(p, m_word); !err.empty()) return err;
    // For a tap the first test fails and nothing after it is evaluated, so no 'for' is looked for
    // or taken.
    if (Is("hold") && (!m_in.TakeWord("for") || !m_in.Seconds(seconds) || seconds <= 0))
      return "expected 'for D s' (D more than 0) after the position of 'hold'";
    long finger = 0;
    if (std::string err = ReadFingerSuffix(finger); !err.empty()) return err;
    Add(m_when, -1, Type::TouchDown, p, static_cast<int>(finger));
    Add(m_when + seconds, -1, Type::TouchUp, p, static_cast<int>(finger));
    return "";
  }
  // drag [from] (X, Y) to (X, Y) over D s
  std::string ReadDrag() {
    ReferencePoint from, to;
    double seconds = 0;
    // The word 'from' is optional, so it does not matter whether it was there.
    m_in.TakeWord("from");
    if (std::string err = ReadPosition(from, "drag"); !err.empty()) return err;
    if (!m_in.TakeWord("to") || !m_in.Position(to)) return "expected 'to (X, Y)' after the start of 'drag'";
    // The upper limit keeps one line from filling the list: 3600 s at 30 steps a second is already
    // 108,000 moves.
    if (!m_in.TakeWord("over") || !m_in.Seconds(seconds) || seconds <= 0 || seconds > 3600)
      return "expected 'over D s' (D more than 0) after the end of 'drag'";
    long finger = 0;
    if (std::string err = ReadFingerSuffix(finger); !err.empty()) return err;
    const int id = static_cast<int>(finger);
    // One move per step, rounded to the nearest: 0.5 s gives 15 moves. A drag of 0.01 s would
    // round to 0, so at least one move is kept; that also keeps the division below from dividing
    // by zero.
    const int steps = std::max(1, static_cast<int>(std::lround(seconds / kStep)));
    Add(m_when, -1, Type::TouchDown, from, id);
    for (int i = 1; i <= steps; ++i) {
      // The fraction runs from 1/steps to 1, as the down already covers the start. A drag from x =
      // 0 to x = 90 over 0.1 s has 3 moves, to 30, 60 and 90, the last one at the full duration.
      const double f = static_cast<double>(i) / steps;
      Add(m_when + seconds * f, -1, Type::TouchMove,
          {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f}, id);
    }
    // The finger lifts one step after the last move, so the whole gesture lasts a step longer than
    // the script says: over 0.1 s from time 2, the up comes at about 2.133.
    Add(m_when + seconds + kStep, -1, Type::TouchUp, to, id);
    return "";
  }

  LineReader& m_in;
  long m_frame;
  double m_when;
  int m_line;
  std::vector<ScriptedEvent>& m_out;
  std::string m_word;
};

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view name,
                                              std::string& error) {
  InputScript script;
  int lineNumber = 0;
  size_t start = 0;
  // The bound includes text.size() so that an empty text or the empty piece after a final newline
  // still passes through once; the checks of end against text.size() are what leave the loop after
  // the last line.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    // The rest of the line from the first '#' is a comment. A carriage return before the newline
    // needs no such care, since LineReader skips it as a space.
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    LineReader in(line);
    if (in.AtEnd()) {
      if (end == text.size()) break;
      continue;
    }
    // Returns nullopt so that an error can be reported and Parse left in one statement. The
    // message has the form name:line: what, with lines counted from 1, blank and comment lines
    // included.
    auto fail = [&](const std::string& what) {
      error = std::string(name) + ":" + std::to_string(lineNumber) + ": " + what;
      return std::nullopt;
    };
    // The clock line stands alone and may come anywhere in the script, but only once; it produces
    // no event.
    if (in.TakeWord("clock")) {
      long seconds = 0;
      if (!in.Integer(seconds) || seconds < 0)
        return fail("expected the device clock's start in seconds since 1970 after 'clock'");
      if (script.m_clock) return fail("a second 'clock' line (the device clock starts once)");
      if (!in.AtEnd())
        return fail("unexpected '" + std::string(in.Rest().substr(0, 1)) + "' after the clock");
      script.m_clock = static_cast<std::time_t>(seconds);
      if (end == text.size()) break;
      continue;
    }
    long frame = -1;
    double when = -1;
    // The order is fixed: 'frame 12 at 0.4 s' is read in full, while after 'at 0.4 s' the word
    // 'frame' would be taken for an unknown event.
    if (in.TakeWord("frame")) {
      if (!in.Integer(frame) || frame < 1) return fail("expected a frame number (1 or more) after 'frame'");
    }
    if (in.TakeWord("at")) {
      if (!in.Seconds(when) || when < 0) return fail("expected a time in seconds (0 or more) after 'at'");
    }
    if (frame < 0 && when < 0) return fail("a line starts with 'at T s' or 'frame N'");
    // Events go straight into the script in the order of the lines, not sorted by time: a hold
    // from 1 s for 5 s followed by a tap at 2 s gives the times 1, 6, 2 and 2.033. If a line
    // fails, the whole script is discarded with them.
    if (std::string what = EventReader(in, frame, when, lineNumber, script.m_events).Read(); !what.empty())
      return fail(what);
    if (!in.AtEnd()) {
      // Names the leftover word, or just one character when it is punctuation, so the message
      // stays short.
      const std::string_view word = in.PeekWord();
      return fail("unexpected '" + std::string(word.empty() ? in.Rest().substr(0, 1) : word) +
                  "' after the event");
    }
    if (end == text.size()) break;
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  std::ostringstream text;
  // For an empty file this sets the fail bit of text, not of in; the string is then empty and
  // parses to a script without events.
  text << in.rdbuf();
  if (in.bad()) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  const std::string s = text.str();
  if (static_cast<std::streamsize>(s.size()) > kMaxScriptBytes) {
    error = path + ": larger than 64 MiB, not an input script";
    return std::nullopt;
  }
  return Parse(s, path, error);
}

// Writes a line in the form Parse reads: a KeyDown of Space in frame 12 at time 0.4 becomes 'frame
// 12 at 0.4 s key-down Space'. Positions are converted from pixels of the given surface to
// reference units, so the line does not depend on the window size.
std::string InputScript::FormatRecorded(long frame, double time, const InputEvent& e, Vec2 surface) {
  std::string s =
      "frame " + std::to_string(frame) + " at " + Shortest(time) + " s " + std::string(NameOf(e.type));
  auto position = [&] {
    const ReferencePoint r = ToReference(e.position, surface);
    s += " (" + Shortest(r.x) + ", " + Shortest(r.y) + ")";
  };
  switch (e.type) {
    case Type::TouchDown:
    case Type::TouchMove:
    case Type::TouchUp:
    case Type::TouchCancel:
    case Type::MouseDown:
    case Type::MouseUp:
      s += " " + std::to_string(e.id);
      position();
      break;
    case Type::MouseMove:
      position();
      break;
    case Type::MouseWheel:
      s += " " + Shortest(e.wheel);
      break;
    case Type::KeyDown:
    case Type::KeyUp:
      s += " " + std::string(KeyName(e.key));
      break;
    case Type::FocusLost:
      break;
  }
  return s;
}

// In double throughout: a float pixel position goes to reference units and back unchanged.
Vec2 InputScript::ToPixels(ReferencePoint r, Vec2 surface) {
  // Pixels count up from the bottom and reference units down from the top, hence h minus the
  // scaled y. On a surface 960 high, a quarter of the reference height gives 960 - 240 = 720.
  const double w = surface.x, h = surface.y;
  return Vec2(static_cast<float>(r.x * (w / kReferenceWidth)),
              static_cast<float>(h - r.y * (h / kReferenceHeight)));
}

ReferencePoint InputScript::ToReference(Vec2 p, Vec2 surface) {
  // The inverse of ToPixels. Both sides of the surface must be more than 0, since they are
  // divisors here.
  const double w = surface.x, h = surface.y;
  return {p.x * (kReferenceWidth / w), (h - p.y) * (kReferenceHeight / h)};
}

// The view points at a string literal and stays valid; a key not in the table gives an empty name.
std::string_view InputScript::KeyName(KeyCode key) {
  for (const auto& k : KeyNames())
    if (k.key == key) return k.name;
  return "";
}

}  // namespace eng
