#pragma once
// LoadHelper is the one loader for every asset package. A caller names a package by its relative path and
// gets the asset through a completion callback. Each tick (every 0.02 s of real time, from the driver) it
// advances at most LoadingManager::APACHE_CONNECT_NUM active requests by one step; package files are mapped
// on a worker thread and only polled here, then opened in place (a stored payload stays in the mapping).
// Every loaded asset stays in memory by path, so a later request completes at once; duplicate requests
// fold into one read; a failed read is tried three times. Scene packages are opened as the current scene,
// one at a time. All calls and completions are on the main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Package.h"
#include "game/content/ResourceInfo.h"

namespace mossgrove {

class LoadHelper {
 public:
  /// Requests `path`. Empty or "0" is ignored. An asset already in memory completes before this returns
  /// (a scene path reopens the scene and completes when it is open).
  static void LoadObject(const std::string& interim, const std::string& path, eLoadPriority priority,
                         AssetCallback asset, bool bDeterministic = false, bool bSaveInMemory = true);
  /// One loader tick.
  static void Update();
  /// Forgets `path`; with bDestroyObject also destroys the asset (a scene root by the deferred destroy).
  static void RemoveObject(const std::string& path, bool bDestroyObject);
  /// Closes every open package; the assets taken from them stay alive. Logs "ClearAll".
  static void ClearAll();
  static void ClearDeterministicList();
  static void RemoveDeterministic(const std::string& sPath);

  /// Turns an opened package into an asset, per kind. Text, data and UI packages decode to their text
  /// without one; the content module installs the template, scene, texture, sound and font decoders.
  /// A decoder returns null for a payload it cannot read (after logging why). An asset that keeps the
  /// payload's bytes copies the shared bytes (eng::SharedBytes), not the bytes: it stays valid after
  /// ClearAll closes the package.
  using Decoder = std::function<AssetPtr(const eng::Package& package, const std::string& originPath)>;
  static void SetDecoder(eng::PackageKind kind, Decoder decoder);
  /// Called with every new active request (the current loading job's AddUrl).
  static void SetRequestObserver(std::function<void(const std::shared_ptr<ResourceInfo>&)> observer);

  // Introspection for the loading jobs and tests.
  static size_t ActiveCount();
  static size_t WaitingCount();
  static bool InMemory(const std::string& path);
  /// The package the loader keeps open for `path` (as requested), or null when it is not open. Once its
  /// asset is decoded, a payload that was copied out (deflated) is empty: the asset holds what it needs.
  static std::shared_ptr<const eng::Package> OpenPackage(const std::string& path);
  static const std::vector<std::shared_ptr<ResourceInfo>>& ActiveRequests();
  /// Forgets everything (tests; a new run).
  static void Reset();
};

}  // namespace mossgrove
