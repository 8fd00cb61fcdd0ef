#pragma once
// IController is what every controller of the game offers the registry (CControllerContainer): loading its
// scene objects and releasing everything it holds. Controllers are plain classes with a parameterless
// constructor, created on first use by CControllerContainer::Get<T>().
namespace mossgrove {

class IController {
 public:
  virtual ~IController() = default;
  virtual void LoadObjects() = 0;
  virtual void Dispose() = 0;
};

}  // namespace mossgrove
