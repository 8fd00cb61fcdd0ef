#pragma once
// Easing curves: a tween's progress t in [0, 1] mapped to how far along its value is. OutQuad is the
// default of every tween (fast start, gentle stop).
namespace eng {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  OutBounce,
  OutElastic,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// The eased value; 0 at t = 0 and 1 at t = 1 for every curve (Back and Elastic overshoot between).
float Evaluate(Ease ease, float t);

}  // namespace eng
