#pragma once
// Screen is the size of the game's drawing surface in pixels, as cameras and the canvas see it. The window
// sets it when it opens and whenever its drawable size changes; headless runs keep the portrait default
// of 540 × 960 (or whatever a test sets). Screen points are pixels with the origin at the bottom left.
namespace eng {

class Screen {
 public:
  static int width() { return s_width; }
  static int height() { return s_height; }
  /// Dots per inch as the device reports it; 0 when unknown.
  static float dpi() { return s_dpi; }
  /// Sizes below one pixel are raised to one, so no camera ever divides by zero.
  static void SetSize(int width, int height) {
    s_width = width < 1 ? 1 : width;
    s_height = height < 1 ? 1 : height;
  }
  static void SetDpi(float dpi) { s_dpi = dpi < 0 ? 0 : dpi; }
  static constexpr int kDefaultWidth = 540;
  static constexpr int kDefaultHeight = 960;
  /// Back to the default size (tests).
  static void Reset() {
    s_width = kDefaultWidth;
    s_height = kDefaultHeight;
    s_dpi = 0;
  }

 private:
  static inline int s_width = kDefaultWidth;
  static inline int s_height = kDefaultHeight;
  static inline float s_dpi = 0;
};

}  // namespace eng
