/*
 * Converts the player record to JSON text and back. Writing builds an insertion-ordered tree, with
 * one helper for each nested kind of record, and dumps it. Reading parses the whole text first;
 * then a Reader walks down from ReadData to ReadPattern and copies what fits into a newly
 * constructed record. A value of the wrong type does not stop the walk: the Reader counts it, and
 * FromText logs the total once. Only faults of form, found before the walk starts, give null.
 */
#include "game/data/DataJson.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace mossgrove {
namespace {

using ojson = nlohmann::ordered_json;
using json = nlohmann::json;
// Thrown from the parse callback. It does not derive from json::exception, so FromText can tell
// excess depth from bad syntax.
struct TooDeep {};

ojson PatternToJson(const Pattern& p) {
  ojson o;
  o["Path"] = p.Path;
  return o;
}

ojson CourseToJson(const CourseData& c) {
  ojson o;
  // Set to an array explicitly so that a course without routes is written as [] and not as null,
  // which Array would count as a mismatch.
  o["Pattern"] = ojson::array();
  for (const Pattern& p : c.Pattern) o["Pattern"].push_back(PatternToJson(p));
  o["AppleCollected"] = c.AppleCollected;
  o["MedalCollected"] = ojson::array();
  for (eMedal m : c.MedalCollected) o["MedalCollected"].push_back(static_cast<int32_t>(m));
  return o;
}

ojson StageToJson(const StageData& s) {
  ojson o;
  o["AppleCollect"] = s.AppleCollect;
  o["Course"] = ojson::array();
  for (const CourseData& c : s.Course) o["Course"].push_back(CourseToJson(c));
  return o;
}

// Reads values into a record, counting those of the wrong type (they keep their constructed values).
class Reader {
 public:
  // Counts over the whole walk, nested records included, so one Reader serves one text.
  int mismatches = 0;
  std::string firstMismatch;

  // Stores the number only when it fits Int; on false, out is untouched. For int32_t, 2147483647
  // is taken and 2147483648 refused; for uint32_t, -1 is refused. Fractions and numbers written as
  // 3.0 are floating point to the parser and are refused too.
  template <class Int>
  static bool ToInt(const json& v, Int& out) {
    // Tested before the signed case because is_number_integer is also true for unsigned values,
    // and those above the int64_t maximum would not survive the signed read.
    if (v.is_number_unsigned()) {
      const uint64_t u = v.get<uint64_t>();
      if (u > static_cast<uint64_t>(std::numeric_limits<Int>::max())) return false;
      out = static_cast<Int>(u);
      return true;
    }
    if (v.is_number_integer()) {
      const int64_t i = v.get<int64_t>();
      if (i < static_cast<int64_t>(std::numeric_limits<Int>::min()) ||
          i > static_cast<int64_t>(std::numeric_limits<Int>::max()))
        return false;
      out = static_cast<Int>(i);
      return true;
    }
    return false;
  }

  // A missing key is not a mismatch: out keeps its value and nothing is counted.
  template <class Int>
  void Integer(const json& obj, const char* key, Int& out) {
    auto it = obj.find(key);
    if (it != obj.end() && !ToInt(*it, out)) Mismatch(key);
  }

  void Boolean(const json& obj, const char* key, bool& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (it->is_boolean())
      out = it->get<bool>();
    else
      Mismatch(key);
  }

  void String(const json& obj, const char* key, std::string& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (it->is_string())
      out = it->get<std::string>();
    else
      Mismatch(key);
  }

  // The array under the key, or null (missing, or of the wrong type).
  const json* Array(const json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end()) return nullptr;
    if (it->is_array()) return &*it;
    Mismatch(key);
    return nullptr;
  }

  // The object under the key, or null (missing, or of the wrong type).
  const json* Object(const json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end()) return nullptr;
    if (it->is_object()) return &*it;
    Mismatch(key);
    return nullptr;
  }

  // Replaces the list as a whole. For example, [1, "x", 3] read as integers becomes 1, 0, 3 with
  // one mismatch counted.
  template <class Int, class Out, class Convert>
  void IntegerList(const json& obj, const char* key, std::vector<Out>& out, Convert convert) {
    const json* arr = Array(obj, key);
    if (!arr) return;
    // Cleared only once an array is known to be there, so a missing or mistyped key leaves the
    // list alone.
    out.clear();
    for (const json& v : *arr) {
      Int value{};
      if (!ToInt(v, value)) Mismatch(key);  // a wrong element keeps its place, as 0
      out.push_back(convert(value));
    }
  }

  void ReadPattern(const json& obj, Pattern& p) {
    IntegerList<uint32_t>(obj, "Path", p.Path, [](uint32_t v) { return v; });
  }

  void ReadCourse(const json& obj, CourseData& c) {
    if (const json* arr = Array(obj, "Pattern")) {
      c.Pattern.clear();
      for (const json& v : *arr) {
        // An entry that is not an object still adds an empty route, so the number of routes stays
        // as stored.
        Pattern p;
        if (v.is_object())
          ReadPattern(v, p);
        else
          Mismatch("Pattern");
        c.Pattern.push_back(std::move(p));
      }
    }
    Integer(obj, "AppleCollected", c.AppleCollected);
    IntegerList<int32_t>(obj, "MedalCollected", c.MedalCollected,
                         [](int32_t v) { return static_cast<eMedal>(v); });
  }

  void ReadStage(const json& obj, StageData& s) {
    Integer(obj, "AppleCollect", s.AppleCollect);
    if (const json* arr = Array(obj, "Course")) {
      s.Course.clear();
      for (const json& v : *arr) {
        // A bad entry becomes a default course instead of being skipped, which keeps the later
        // courses at their places.
        CourseData c;
        if (v.is_object())
          ReadCourse(v, c);
        else
          Mismatch("Course");
        s.Course.push_back(std::move(c));
      }
    }
  }

  void ReadStages(const json& obj, CStageListData& list) {
    const json* arr = Array(obj, "Stage");
    if (!arr) return;
    list.Stage.clear();
    for (const json& v : *arr) {
      // Stages are found by position, so dropping a bad second entry would turn stage 3's progress
      // into stage 2's. A default stage fills the gap.
      StageData s;
      if (v.is_object())
        ReadStage(v, s);
      else
        Mismatch("Stage");
      list.Stage.push_back(std::move(s));
    }
  }

  void ReadData(const json& obj, Data& d) {
    Integer(obj, "Apple", d.Apple);
    Integer(obj, "Medal", d.Medal);
    Integer(obj, "StageClearID", d.StageClearID);
    // Read through an integer that starts at the present language, so a missing or mistyped value
    // casts back to the same one.
    int32_t language = static_cast<int32_t>(d.Language);
    Integer(obj, "Language", language);
    d.Language = static_cast<eLanguage>(language);
    if (const json* stages = Object(obj, "Stages")) ReadStages(*stages, d.Stages);
    Integer(obj, "LastSelectedStage", d.LastSelectedStage);
    IntegerList<int32_t>(obj, "CharacterHas", d.CharacterHas, [](int32_t v) { return v; });
    Integer(obj, "selectedIndexCharacter", d.selectedIndexCharacter);
    String(obj, "sLastTimeOpenAdd", d.sLastTimeOpenAdd);
    Boolean(obj, "Sound", d.Sound);
    Boolean(obj, "ARMode", d.ARMode);
  }

 private:
  void Mismatch(const char* key) {
    // Only the first key is kept for the log; later mismatches just raise the count.
    if (mismatches++ == 0) firstMismatch = key;
  }
};

}  // namespace

std::string DataJson::ToText(const Data& d) {
  // Keys are written in the order they are inserted here, so moving a line changes the text.
  ojson o;
  o["Apple"] = d.Apple;
  o["Medal"] = d.Medal;
  o["StageClearID"] = d.StageClearID;
  o["Language"] = static_cast<int32_t>(d.Language);
  ojson stages;
  stages["Stage"] = ojson::array();
  for (const StageData& s : d.Stages.Stage) stages["Stage"].push_back(StageToJson(s));
  o["Stages"] = std::move(stages);
  o["LastSelectedStage"] = d.LastSelectedStage;
  o["CharacterHas"] = d.CharacterHas;
  o["selectedIndexCharacter"] = d.selectedIndexCharacter;
  o["sLastTimeOpenAdd"] = d.sLastTimeOpenAdd;
  o["Sound"] = d.Sound;
  o["ARMode"] = d.ARMode;
  // Indent -1 gives a single line, and non-ASCII text stays as UTF-8. The replace handler puts
  // U+FFFD in place of invalid UTF-8, where the default handler would throw and the save would
  // fail.
  return o.dump(-1, ' ', false, ojson::error_handler_t::replace);
}

std::unique_ptr<Data> DataJson::FromText(std::string_view text, std::string* why, int* wrongTypes) {
  auto fail = [&](std::string reason) -> std::unique_ptr<Data> {
    if (why) *why = std::move(reason);
    return nullptr;
  };
  // Checked before parsing so that an oversized text costs no parsing work or memory.
  if (text.size() > kMaxBytes) return fail(eng::Str("larger than ", kMaxBytes, " bytes"));
  json doc;
  try {
    // The callback runs during parsing, so a text that is too deep is abandoned midway. Returning
    // true keeps the value in the tree.
    doc = json::parse(text, [](int depth, json::parse_event_t, json&) {
      if (depth > kMaxDepth) throw TooDeep{};
      return true;
    });
  } catch (const TooDeep&) {
    return fail(eng::Str("nested deeper than ", kMaxDepth));
  } catch (const json::exception& e) {
    return fail(text.empty() ? "empty" : "not JSON");
  }
  if (!doc.is_object()) return fail("not a JSON object");
  auto data = std::make_unique<Data>();
  Reader reader;
  reader.ReadData(doc, *data);
  // Written only on success; after a null result the caller's number is unchanged.
  if (wrongTypes) *wrongTypes = reader.mismatches;
  if (reader.mismatches > 0)
    eng::LogWarning(eng::Str("player data: ", reader.mismatches,
                             " value(s) of the wrong type kept their defaults (first: \"",
                             reader.firstMismatch, "\")"));
  return data;
}

}  // namespace mossgrove
