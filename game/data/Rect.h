#pragma once
// A plain rectangle read from a table cell (CSVHelper::TransToRect). Tables store it as x, y, height,
// width; the struct keeps the usual x, y, width, height order.
namespace mossgrove {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace mossgrove
