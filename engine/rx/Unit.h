#pragma once
namespace eng {
/// The value of a stream that carries only "it happened".
struct Unit {
  friend bool operator==(Unit, Unit) { return true; }
};
}  // namespace eng
