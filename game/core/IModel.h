#pragma once
// IModel is what every model of the game offers the registry (CModelContainer): releasing what it holds.
// Models are plain data with a parameterless constructor, created on first use by CModelContainer::Get<T>().
namespace mossgrove {

class IModel {
 public:
  virtual ~IModel() = default;
  virtual void Dispose() = 0;
};

}  // namespace mossgrove
