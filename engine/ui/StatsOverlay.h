#pragma once
// StatsOverlay is the small figures panel a run with statistics shows on F3: frames per second, how many
// of them were drawn (per second), and the median and 99th percentile of a frame's work, over the last
// second. It is drawn over everything, in a corner (the left edge, a fifth of the way down, where screens
// seldom put a button), in a built-in pixel font, so it needs no font of the game's. The figures are taken
// once a second; the panel's picture changes only when its text does, so while it is shown the screen is
// drawn at most once a second for it, and while it is hidden it is no part of the frame at all.
//
// The program makes one when it keeps statistics and feeds it every frame after the frame has run.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/UiDrawList.h"

namespace eng {
class Texture;
}

namespace eng::ui {

class StatsOverlay {
 public:
  StatsOverlay();
  ~StatsOverlay();
  StatsOverlay(const StatsOverlay&) = delete;
  StatsOverlay& operator=(const StatsOverlay&) = delete;

  /// One frame that ran: the clock now (seconds), the frame's work and whether it showed a new picture.
  /// F3 pressed in this frame shows or hides the panel.
  void AddFrame(double nowSeconds, double workSeconds, bool presented);
  void SetVisible(bool visible);
  bool visible() const { return m_visible; }
  /// The panel's lines as shown ("30 fps 1 drawn", "med 0.75 ms", "p99 20.50 ms"); dashes until a
  /// second has been measured.
  const std::vector<std::string>& lines() const { return m_lines; }
  /// What the renderer draws while the panel is shown (pixels of a drawable `height` tall).
  const UiDrawList& drawList() const { return m_list; }

 private:
  void Measure(double nowSeconds);
  void Rebuild();

  bool m_visible = false;
  double m_windowStart = -1;
  std::vector<float> m_work;  // this second's frames
  int m_presented = 0;
  std::vector<std::string> m_lines;
  int m_builtHeight = 0;
  UiDrawList m_list;
  std::shared_ptr<Texture> m_font;
};

}  // namespace eng::ui
