#include "engine/assets/JsonReader.h"

#include <string>

#include "engine/core/Log.h"

namespace eng {
namespace {

// Thrown from the parser callback to stop at the first level beyond the cap.
struct TooDeep {};

}  // namespace

std::optional<nlohmann::json> JsonReader::TryParse(std::string_view text, std::string* error, size_t maxBytes,
                                                   int maxDepth) {
  auto fail = [&](std::string why) -> std::optional<nlohmann::json> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (text.size() > maxBytes)
    return fail(Str("is ", text.size(), " bytes of JSON, more than the ", maxBytes, " allowed"));
  // The callback sees each value's depth as it starts; stopping there keeps the parser's own stack small
  // and guarantees that nothing deeper than maxDepth ever reaches a recursive walker.
  auto guard = [maxDepth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    if ((event == nlohmann::json::parse_event_t::object_start ||
         event == nlohmann::json::parse_event_t::array_start) &&
        depth >= maxDepth)
      throw TooDeep{};
    return true;
  };
  try {
    return nlohmann::json::parse(text.begin(), text.end(), guard, true, false);
  } catch (const TooDeep&) {
    return fail(Str("nests JSON deeper than ", maxDepth, " levels"));
  } catch (const nlohmann::json::exception& e) {
    return fail(Str("is not valid JSON (", e.what(), ")"));
  }
}

std::optional<nlohmann::json> JsonReader::Parse(std::string_view text, std::string_view label,
                                                size_t maxBytes, int maxDepth) {
  std::string error;
  auto value = TryParse(text, &error, maxBytes, maxDepth);
  if (!value) LogError(Str(label, ": ", error));
  return value;
}

}  // namespace eng
