/*
 * Loads packages through a request queue kept in one State. LoadObject answers from memory where
 * it can and otherwise queues a request. Update moves the requests within its per-tick limit one
 * step along READY, DOING, ENCRYPT, INIT, COMPLETE and NONE, so a plain package takes at least
 * five ticks from read to removal. StepDoing polls the read and opens the package, StepInit
 * decodes it, and Finish stores the asset and calls back. A scene package spends extra INIT ticks
 * while a SceneOpen replaces the current scene.
 */
#include "game/content/LoadHelper.h"

#include <algorithm>
#include <map>

#include "engine/assets/PackageReader.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/AsyncFileReader.h"
#include "game/content/LoadingManager.h"
#include "game/content/URLConstants.h"
#include "game/util/GameState.h"

namespace mossgrove {
namespace {

using RequestPtr = std::shared_ptr<ResourceInfo>;

// Opening a scene package's scene: the replacement happens when the operation is polled after it began,
// so that it is never done inside the tick step that started it.
struct SceneOpen {
  std::string sceneName;
  std::shared_ptr<Asset> package;  // the scene package's template
  bool started = false;
  bool done = false;
  std::function<void()> whenDone;  // for a reopened scene: the caller's completion
};

struct State {
  std::vector<RequestPtr> m_LoadInfoList;
  // Later requests for a path that is already active; they have no read of their own and are
  // answered by CompleteWaiting.
  std::vector<RequestPtr> m_WaitingList;
  std::map<std::string, AssetPtr> memory;
  std::map<std::string, std::shared_ptr<Asset>> openScenePackages;  // kept open to reopen scenes
  std::map<std::string, std::shared_ptr<eng::Package>> openPackages;
  std::vector<RequestPtr> m_deleteList;
  std::map<std::string, std::shared_ptr<eng::Package>> m_DeterministicDict;
  std::shared_ptr<SceneOpen> m_LoadSceneAsync;
  std::map<eng::PackageKind, LoadHelper::Decoder> decoders;
  std::function<void(const RequestPtr&)> observer;
};
State& S() {
  static State s;
  return s;
}
// The decoders are hooks the program installs; the reset drops them with everything the loader holds.
const GameStatic kLoaderState{"LoadHelper::s",
                              [] {
                                // Reset carries the decoders over, so they are cleared after it;
                                // the check below expects none.
                                LoadHelper::Reset();
                                S().decoders.clear();
                              },
                              [] {
                                const State& s = S();
                                return s.m_LoadInfoList.empty() && s.m_WaitingList.empty() &&
                                       s.memory.empty() && s.openScenePackages.empty() &&
                                       s.openPackages.empty() && s.m_deleteList.empty() &&
                                       s.m_DeterministicDict.empty() && !s.m_LoadSceneAsync &&
                                       s.decoders.empty() && !s.observer;
                              },
                              eResetOrder::Loader};

// The leading dot matters: "resources/scenes/config/x.config" holds "scenes" but not ".scene", so
// it is not taken for a scene package.
bool IsScenePath(const std::string& p) {
  return p.find(".scene") != std::string::npos;
}

// "resources/scenes/scene/Home.scene" -> "Home"
std::string SceneNameOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = file.find_last_of('.');
  return dot == std::string::npos ? file : file.substr(0, dot);
}

// An installed decoder goes first, even for text, data and UI packages; without one those three
// are copied out as plain text, and other kinds log an error and give null.
AssetPtr DecodeNow(const std::shared_ptr<const eng::Package>& shared, const std::string& originPath) {
  const eng::Package& package = *shared;
  auto& decoders = S().decoders;
  auto it = decoders.find(package.kind);
  if (it != decoders.end() && it->second) return it->second(package, originPath);
  switch (package.kind) {
    case eng::PackageKind::Text:
    case eng::PackageKind::Data:
    case eng::PackageKind::Ui: {
      auto a = std::make_shared<Asset>();
      a->kind = package.kind;
      a->path = originPath;
      a->text.assign(package.payload.begin(), package.payload.end());
      return a;
    }
    default:
      eng::LogError(
          eng::Str("package ", originPath, ": no reader for a ", eng::PackageKindName(package.kind)));
      return nullptr;
  }
}

// Decodes a package into its asset. A payload read in place is checked first (its file may have been cut
// or rewritten since it was opened, and reading it then would fault), and the pages the decoder read are
// given back afterwards: what the asset keeps of them (a picture's file, a sound's) is read again when used.
AssetPtr Decode(const std::shared_ptr<const eng::Package>& shared, const std::string& originPath) {
  std::string why;
  if (!shared->payload.Readable(&why)) {
    eng::LogError(eng::Str("package ", originPath, ": ", why));
    return nullptr;
  }
  AssetPtr asset = DecodeNow(shared, originPath);
  shared->payload.ReleasePages();
  return asset;
}

// A payload copied out of its package (a deflated one) is dropped from the open package once decoded: the
// asset keeps its own share of the bytes if it needs them. A payload read in place costs nothing to keep.
void DropCopiedPayload(eng::Package& package) {
  if (!package.payloadIsView()) package.payload = {};
}

// Replaces the current scene with a fresh copy of the scene package's root and returns that root.
eng::GameObject* OpenScene(const SceneOpen& op) {
  eng::Scene& scene = eng::World::ReplaceScene(std::make_unique<eng::Scene>(op.sceneName));
  if (!op.package || !op.package->prefab) return nullptr;
  eng::GameObject* root = eng::Instantiate(*op.package->prefab);
  (void)scene;
  return root && root->name() == op.sceneName ? root : nullptr;
}

void StartSceneOpen(std::shared_ptr<SceneOpen> op) {
  if (S().m_LoadSceneAsync && !S().m_LoadSceneAsync->done) {
    eng::LogWarning(eng::Str("LoadHelper: scene ", op->sceneName, " waits: another scene is still opening"));
  }
  S().m_LoadSceneAsync = std::move(op);
}

// Advances the scene operation; true when it has completed.
bool PollSceneOpen() {
  // Held by its own pointer, since the completion below may start another scene and replace
  // m_LoadSceneAsync.
  auto op = S().m_LoadSceneAsync;
  if (!op) return true;
  if (op->done) return true;
  if (!op->started) {
    op->started = true;
    return false;
  }
  OpenScene(*op);
  // Set before the completion runs, so a scene started from inside it does not find this one still
  // opening.
  op->done = true;
  if (op->whenDone) {
    auto fn = std::move(op->whenDone);
    op->whenDone = nullptr;
    fn();
  }
  return true;
}

// Looks the root up in the active scene by the file's name: "Home.scene" needs an object at path
// "Home", and without one the result is null. The asset refers to the live root, not to a copy.
AssetPtr SceneRootAsset(const std::string& path) {
  std::string name = SceneNameOf(path);
  eng::GameObject* root = eng::World::ActiveScene().FindByPath(name);
  if (!root) return nullptr;
  auto a = std::make_shared<Asset>();
  a->kind = eng::PackageKind::Scene;
  a->path = path;
  a->sceneRoot = root;
  return a;
}

void CompleteWaiting(const ResourceInfo& finished, bool ok) {
  auto& waiting = S().m_WaitingList;
  // Taken off the list before anyone is called, because a callback may call LoadObject and add to
  // m_WaitingList, which would invalidate the iterator.
  std::vector<RequestPtr> mine;
  for (auto it = waiting.begin(); it != waiting.end();) {
    if ((*it)->originPath == finished.originPath) {
      mine.push_back(*it);
      it = waiting.erase(it);
    } else {
      ++it;
    }
  }
  // After a failure the waiting callers are dropped without a call, unlike the first requester,
  // who gets null when the read fails.
  if (!ok) return;
  for (auto& w : mine)
    if (w->asset) w->asset(w->interim, finished.obj);
}

// Also reached with a null obj when decoding failed: nobody is called, but the request still
// completes at progress 1, so a job counting it can go on.
void Finish(ResourceInfo& r) {
  if (r.obj) {
    // Stored before the callbacks, so one that asks for the same path again is answered from
    // memory. An asset already stored under the path is kept.
    if (r.bSaveInMemory && !S().memory.count(r.originPath)) S().memory[r.originPath] = r.obj;
    if (r.asset) r.asset(r.interim, r.obj);
  }
  r.wwwRequest.reset();
  r.loadState = eLoadState::LOADSTATE_COMPLETE;
  r.progress = 1;
  CompleteWaiting(r, r.obj != nullptr);
}

void StepDoing(ResourceInfo& r) {
  if (!r.wwwRequest) {
    r.loadState = eLoadState::LOADSTATE_READY;
    return;
  }
  if (!r.wwwRequest->done()) {
    // Held below 1 while the read is unfinished, because a loading job takes 1 to mean the request
    // has arrived.
    float p = r.wwwRequest->progress();
    r.progress = p >= 1.0f ? 0.99f : p;
    return;
  }
  std::shared_ptr<eng::Package> package;
  if (r.wwwRequest->ok()) {
    // A package file is opened in place: a stored payload stays in the file's mapping.
    auto file = r.wwwRequest->file();
    auto opened = file ? eng::PackageReader::OpenMapped(file, r.url)
                       : eng::PackageReader::Open(r.wwwRequest->bytes(), r.url);
    // A file that was read but does not open as a package leaves this null and is retried like a
    // failed read.
    if (opened) package = std::make_shared<eng::Package>(std::move(*opened));
  }
  r.wwwRequest.reset();
  if (package) {
    // Kept under the requested path, where StepInit looks for it two ticks later; ClearAll may
    // empty the map in between.
    S().openPackages[r.originPath] = package;
    r.loadState = eLoadState::LOADSTATE_ENCRYPT;
    return;
  }
  ++r.byErrorCount;
  r.progress = 1;
  // Failures 1 and 2 go back to READY for another read; the third gives up.
  if (r.byErrorCount < 3) {
    r.loadState = eLoadState::LOADSTATE_READY;
    return;
  }
  eng::LogError(std::string("Load "
                            "error..........................................................................."
                            "............................................................................") +
                r.url);
  if (r.asset) r.asset(r.interim, nullptr);
  r.loadState = eLoadState::LOADSTATE_COMPLETE;
  CompleteWaiting(r, false);
}

// Decodes a plain package and finishes it in one tick. A scene stays in INIT for at least four:
// the first decodes the template and sets up the open, the second only marks it started, the third
// replaces the scene, and the fourth finds the new root and finishes.
void StepInit(ResourceInfo& r) {
  auto pkgIt = S().openPackages.find(r.originPath);
  if (pkgIt == S().openPackages.end()) {
    r.loadState = eLoadState::LOADSTATE_READY;  // closed meanwhile (ClearAll): read again
    return;
  }
  if (!IsScenePath(r.originPath)) {
    r.obj = Decode(pkgIt->second, r.originPath);
    DropCopiedPayload(*pkgIt->second);
    Finish(r);
    return;
  }
  switch (r.levelState) {
    case eLoadLevelState::Start:
    case eLoadLevelState::None: {
      auto op = std::make_shared<SceneOpen>();
      op->sceneName = SceneNameOf(r.originPath);
      auto decoded = Decode(pkgIt->second, r.originPath);
      DropCopiedPayload(*pkgIt->second);
      op->package = decoded;
      // Lets LoadObject reopen the scene without reading the file again, even after ClearAll has
      // closed the package.
      if (decoded) S().openScenePackages[r.originPath] = decoded;
      StartSceneOpen(op);
      r.levelState = eLoadLevelState::Loading;
      return;
    }
    case eLoadLevelState::Loading:
      if (PollSceneOpen()) r.levelState = eLoadLevelState::Completed;
      return;
    case eLoadLevelState::Completed: {
      r.obj = SceneRootAsset(r.originPath);
      r.levelState = eLoadLevelState::None;
      if (!r.obj) {
        eng::LogError(
            eng::Str("scene package ", r.originPath, ": no root object named ", SceneNameOf(r.originPath)));
        r.loadState = eLoadState::LOADSTATE_COMPLETE;
        r.progress = 1;
        CompleteWaiting(r, false);
        return;
      }
      Finish(r);
      return;
    }
  }
}

}  // namespace

void LoadHelper::LoadObject(const std::string& interim, const std::string& path, eLoadPriority priority,
                            AssetCallback asset, bool bDeterministic, bool bSaveInMemory) {
  if (path.empty() || path == "0") return;
  auto& s = S();
  if (bDeterministic) {
    auto it = s.m_DeterministicDict.find(path);
    if (it != s.m_DeterministicDict.end()) {
      if (asset) asset(interim, Decode(it->second, path));
      return;
    }
  }
  auto mem = s.memory.find(path);
  if (mem != s.memory.end()) {
    // A scene cannot be answered with the stored asset, since its root belongs to a copy that may
    // have been replaced. It is opened anew, and the caller is answered from a later Update with
    // the new root, which also takes over the memory entry.
    if (IsScenePath(path)) {
      auto op = std::make_shared<SceneOpen>();
      op->sceneName = SceneNameOf(path);
      auto pk = s.openScenePackages.find(path);
      if (pk != s.openScenePackages.end()) op->package = pk->second;
      op->whenDone = [interim, path, asset] {
        AssetPtr root = SceneRootAsset(path);
        if (root) S().memory[path] = root;
        if (asset && root) asset(interim, root);
      };
      StartSceneOpen(op);
      return;
    }
    if (asset) asset(interim, mem->second);
    return;
  }
  auto r = std::make_shared<ResourceInfo>();
  r->interim = interim;
  r->originPath = path;
  r->url = URLConstants::GetResourceFullPath(path);
  r->priority = priority;
  r->asset = std::move(asset);
  r->loadState = eLoadState::LOADSTATE_READY;
  r->levelState = eLoadLevelState::Start;
  r->bDeterministic = bDeterministic;
  r->bSaveInMemory = bSaveInMemory;
  // Matches on the path alone, so the first request's bSaveInMemory decides for those that join
  // it. A joining request without a callback is dropped, and the observer is told only of the
  // first, so a job does not count the others.
  bool duplicate = std::any_of(s.m_LoadInfoList.begin(), s.m_LoadInfoList.end(),
                               [&](const RequestPtr& x) { return x->originPath == path; });
  if (!duplicate) {
    s.m_LoadInfoList.push_back(r);
    if (s.observer) s.observer(r);
  } else if (r->asset) {
    s.m_WaitingList.push_back(r);
  }
}

void LoadHelper::Update() {
  auto& s = S();
  // A reopened scene (already in memory) is polled here, outside any request.
  if (s.m_LoadSceneAsync && !s.m_LoadSceneAsync->done && s.m_LoadSceneAsync->whenDone) PollSceneOpen();

  // A negative limit counts as 0. With a limit of 8 and 3 requests n is 3; with 20 requests the
  // first 8 move and the rest wait until some of those leave the list.
  size_t n =
      std::min(static_cast<size_t>(std::max(0, LoadingManager::APACHE_CONNECT_NUM)), s.m_LoadInfoList.size());
  // Completions may add requests (appended beyond n) — hold the first n by value for this pass.
  std::vector<RequestPtr> pass(s.m_LoadInfoList.begin(), s.m_LoadInfoList.begin() + static_cast<long>(n));
  for (auto& r : pass) {
    switch (r->loadState) {
      case eLoadState::LOADSTATE_READY:
        r->wwwRequest = eng::AsyncFileReader::Map(r->url);
        r->loadState = eLoadState::LOADSTATE_DOING;
        break;
      case eLoadState::LOADSTATE_DOING:
        StepDoing(*r);
        break;
      case eLoadState::LOADSTATE_ENCRYPT:
        // Does no other work, so opening a package and decoding it fall in different ticks.
        r->loadState = eLoadState::LOADSTATE_INIT;
        break;
      case eLoadState::LOADSTATE_INIT:
        StepInit(*r);
        break;
      case eLoadState::LOADSTATE_COMPLETE:
        if (std::find(s.m_deleteList.begin(), s.m_deleteList.end(), r) == s.m_deleteList.end())
          s.m_deleteList.push_back(r);
        r->loadState = eLoadState::LOADSTATE_NONE;
        break;
      case eLoadState::LOADSTATE_NONE:
        break;
    }
  }
  // Found by pointer and not by position, since each erase shifts the requests behind it.
  for (auto& d : s.m_deleteList) {
    auto it = std::find(s.m_LoadInfoList.begin(), s.m_LoadInfoList.end(), d);
    if (it != s.m_LoadInfoList.end()) s.m_LoadInfoList.erase(it);
  }
  s.m_deleteList.clear();
}

void LoadHelper::RemoveObject(const std::string& path, bool bDestroyObject) {
  auto& mem = S().memory;
  auto it = mem.find(path);
  if (it == mem.end()) return;
  if (bDestroyObject && it->second) {
    // The asset is shared, so anyone still holding it sees these parts emptied. Without
    // bDestroyObject only the map entry goes, and other holders keep the asset whole.
    Asset& a = *it->second;
    if (path.size() >= 6 && path.compare(path.size() - 6, 6, ".scene") == 0) {
      if (a.sceneRoot) eng::Destroy(a.sceneRoot.get());
    } else {
      a.prefab.reset();
      a.texture.reset();
      a.clip.reset();
      a.fontBytes.reset();
      a.text.clear();
    }
  }
  mem.erase(it);
}

void LoadHelper::ClearAll() {
  // A request waiting to be decoded finds its package gone in StepInit and goes back to READY. The
  // memory and openScenePackages maps are untouched, so loaded assets still answer and scenes can
  // still be reopened.
  S().openPackages.clear();
  eng::LogInfo("ClearAll");
}

void LoadHelper::ClearDeterministicList() {
  auto& dict = S().m_DeterministicDict;
  for (auto it = dict.begin(); it != dict.end();) {
    if (it->first.find(".shader") != std::string::npos || it->first.find("panel_") != std::string::npos) {
      ++it;
      continue;
    }
    if (!it->second) eng::LogError("assetbundle has already released!:" + it->first);
    it = dict.erase(it);
  }
}

void LoadHelper::RemoveDeterministic(const std::string& sPath) {
  S().m_DeterministicDict.erase(sPath);
}

void LoadHelper::SetDecoder(eng::PackageKind kind, Decoder decoder) {
  S().decoders[kind] = std::move(decoder);
}

void LoadHelper::SetRequestObserver(std::function<void(const std::shared_ptr<ResourceInfo>&)> observer) {
  S().observer = std::move(observer);
}

size_t LoadHelper::ActiveCount() {
  return S().m_LoadInfoList.size();
}
size_t LoadHelper::WaitingCount() {
  return S().m_WaitingList.size();
}
bool LoadHelper::InMemory(const std::string& path) {
  return S().memory.count(path) > 0;
}
std::shared_ptr<const eng::Package> LoadHelper::OpenPackage(const std::string& path) {
  auto it = S().openPackages.find(path);
  return it == S().openPackages.end() ? nullptr : it->second;
}
// This is the live list, not a copy: LoadObject and Update change it, so iterators must not be
// kept across those calls.
const std::vector<std::shared_ptr<ResourceInfo>>& LoadHelper::ActiveRequests() {
  return S().m_LoadInfoList;
}

// The reader is drained before the requests are dropped. The decoders are carried over because
// they are installed by the program, not by a load; the observer is dropped and has to be set
// again.
void LoadHelper::Reset() {
  eng::AsyncFileReader::Drain();
  auto decoders = std::move(S().decoders);
  S() = State{};
  S().decoders = std::move(decoders);
}

}  // namespace mossgrove
