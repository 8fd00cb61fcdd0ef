#pragma once
// Names of the dynamic UI element templates (the tray's block item and the home list's course item).
namespace mossgrove {

class Component_Name {
 public:
  static constexpr const char* Component_Block_UI = "Component_Block_UI";
  static constexpr const char* Component_Course_UI = "Component_Course_UI";
};

}  // namespace mossgrove
