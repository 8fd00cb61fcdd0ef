#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/KinematicBody.h"

namespace eng {

namespace {

// Bullet's convex casts work with absolute tolerances near 0.01 of its units; the board's walls are a few
// thousandths of a world unit thick, so the collision world runs Bullet at 100 of its units per world unit.
constexpr float kBulletScale = 100.0f;
btVector3 ToBt(Vec3 v) {
  return btVector3(v.x * kBulletScale, v.y * kBulletScale, v.z * kBulletScale);
}
btVector3 ScaleToBt(Vec3 v) {
  return btVector3(v.x, v.y, v.z);
}
Vec3 FromBt(const btVector3& v) {
  return Vec3(v.x(), v.y(), v.z()) / kBulletScale;
}
btQuaternion ToBt(Quat q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}

// The search tree of one mesh, shared by every collider that uses the same CollisionMesh. It keeps the
// mesh alive, so the cache key (its address) cannot be reused while the entry lives.
struct MeshShapeData {
  std::shared_ptr<const CollisionMesh> mesh;
  btTriangleMesh triangles{true, false};
  std::unique_ptr<btBvhTriangleMeshShape> bvh;
};

}  // namespace

// The world's side of one collider: its Bullet object and shape, and what they were built from.
struct ColliderProxy {
  std::unique_ptr<btCollisionObject> object;
  std::unique_ptr<btCollisionShape> shape;
  std::shared_ptr<MeshShapeData> mesh;
  uint64_t stamp = 0;         // transform change stamp last placed
  uint64_t builtVersion = 0;  // collider shape version last built
  Vec3 builtScale{0.0f};
  bool inWorld = false;
  bool hasShape = false;
};

// The collision world's helpers reach the collider's private bookkeeping through this.
struct ColliderAccess {
  static ColliderProxy*& proxy(Collider& c) { return c.m_proxy; }
  static uint64_t serial(const Collider& c) { return c.m_serial; }
  static void Raise(Collider& self, Collider& other) { self.RaiseTriggerEnter(other); }
};

namespace {

// Bullet's broadphase keeps only pairs in which at least one side is a trigger, so plain walls standing
// next to each other cost nothing in the trigger pass.
struct TriggerPairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    auto* c0 = static_cast<Collider*>(o0->getUserPointer());
    auto* c1 = static_cast<Collider*>(o1->getUserPointer());
    return c0 && c1 && (c0->isTrigger() || c1->isTrigger());
  }
};

// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms (4.4 MB, all touched when
// the free lists are built). Queries and triggers here keep a few dozen pairs at most; past the pool,
// the dispatcher allocates one at a time, so a busy board still works, only without the pool.
btDefaultCollisionConstructionInfo SmallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

struct Impl {
  btDefaultCollisionConfiguration config{SmallPools()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  TriggerPairFilter filter;
  std::map<const CollisionMesh*, std::weak_ptr<MeshShapeData>> meshCache;
  size_t activeCount = 0;

  Impl() {
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Every object here is "static" in Bullet's sense; tell the dispatcher not to warn about it.
    dispatcher.setDispatcherFlags(dispatcher.getDispatcherFlags() |
                                  btCollisionDispatcher::CD_STATIC_STATIC_REPORTED);
    world.setForceUpdateAllAabbs(false);
  }
};

// Never destroyed by static destructors: colliders outliving main's end still unregister safely.
Impl* g_impl = nullptr;
std::vector<Collider*>& Registry() {
  static auto* colliders = new std::vector<Collider*>();
  return *colliders;
}
uint64_t g_nextSerial = 1;

// Overlapping trigger pairs of the last step, by collider serials (lower first), sorted.
std::vector<std::pair<uint64_t, uint64_t>>& LastOverlaps() {
  static auto* overlaps = new std::vector<std::pair<uint64_t, uint64_t>>();
  return *overlaps;
}

Impl& World() {
  if (!g_impl) g_impl = new Impl();
  return *g_impl;
}

std::shared_ptr<MeshShapeData> MeshShapeFor(const std::shared_ptr<const CollisionMesh>& mesh) {
  Impl& w = World();
  auto it = w.meshCache.find(mesh.get());
  if (it != w.meshCache.end()) {
    if (auto live = it->second.lock()) return live;
  }
  auto data = std::make_shared<MeshShapeData>();
  data->mesh = mesh;
  const auto& v = mesh->vertices;
  const auto& idx = mesh->indices;
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size()) continue;
    data->triangles.addTriangle(ToBt(v[idx[i]]), ToBt(v[idx[i + 1]]), ToBt(v[idx[i + 2]]));
  }
  if (data->triangles.getNumTriangles() == 0) return nullptr;
  data->bvh = std::make_unique<btBvhTriangleMeshShape>(&data->triangles, true);
  // Forget entries whose meshes are gone, so the cache never grows past the meshes in use.
  for (auto e = w.meshCache.begin(); e != w.meshCache.end();)
    e = e->second.expired() ? w.meshCache.erase(e) : ++e;
  w.meshCache[mesh.get()] = data;
  return data;
}

float MaxAbs(float a, float b) {
  return std::max(std::fabs(a), std::fabs(b));
}

// Builds the Bullet shape for the collider at the given world scale. False when there is nothing to hit
// (an empty mesh).
bool BuildShape(ColliderProxy& p, const Collider& c, Vec3 scale) {
  ColliderShape s = c.shape();
  p.shape.reset();
  p.mesh.reset();
  Vec3 as = glm::abs(scale);
  switch (s.kind) {
    case ColliderKind::Box: {
      auto box = std::make_unique<btBoxShape>(ToBt(s.size * 0.5f * as));
      box->setMargin(0);  // exact faces: walls are thin and rays must meet them where they are
      p.shape = std::move(box);
      break;
    }
    case ColliderKind::Sphere:
      p.shape =
          std::make_unique<btSphereShape>(kBulletScale * s.radius * std::max(as.x, std::max(as.y, as.z)));
      break;
    case ColliderKind::Capsule: {
      const int axis = std::clamp(s.direction, 0, 2);
      const float along = as[axis];
      const float across = axis == 0   ? MaxAbs(as.y, as.z)
                           : axis == 1 ? MaxAbs(as.x, as.z)
                                       : MaxAbs(as.x, as.y);
      const float r = kBulletScale * s.radius * across;
      const float cylinder = std::max(0.0f, kBulletScale * s.height * along - 2.0f * r);
      if (axis == 0)
        p.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 1)
        p.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      else
        p.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      break;
    }
    case ColliderKind::Mesh: {
      if (!s.mesh || s.mesh->vertices.empty() || s.mesh->triangleCount() == 0) return false;
      if (s.convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (Vec3 v : s.mesh->vertices) hull->addPoint(ToBt(v), false);
        hull->recalcLocalAabb();
        hull->setLocalScaling(ScaleToBt(scale));
        hull->setMargin(0);
        p.shape = std::move(hull);
      } else {
        p.mesh = MeshShapeFor(s.mesh);
        if (!p.mesh) return false;
        p.shape = std::make_unique<btScaledBvhTriangleMeshShape>(p.mesh->bvh.get(), ScaleToBt(scale));
      }
      break;
    }
  }
  return true;
}

void Place(btCollisionObject& o, const Collider& c, const Transform& t) {
  btTransform x;
  x.setOrigin(ToBt(t.TransformPoint(c.center())));
  x.setRotation(ToBt(t.rotation()));
  o.setWorldTransform(x);
}

void RemoveFromWorld(ColliderProxy& p) {
  if (!p.inWorld) return;
  World().world.removeCollisionObject(p.object.get());
  p.inWorld = false;
  --World().activeCount;
}

void SyncOne(Impl& w, Collider* c) {
  ColliderProxy* p = ColliderAccess::proxy(*c);
  // The enabled flag first: it is on the collider itself, while liveness walks the hierarchy.
  if (!c->enabled() || !c->isActiveAndEnabled()) {
    if (p) RemoveFromWorld(*p);
    return;
  }
  if (!p) {
    p = new ColliderProxy();
    p->object = std::make_unique<btCollisionObject>();
    p->object->setUserPointer(c);
    p->object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    p->object->setActivationState(DISABLE_DEACTIVATION);
    ColliderAccess::proxy(*c) = p;
  }
  const Transform& t = *c->transform();
  const uint64_t stamp = t.changeStamp();
  bool rebuild = p->builtVersion != c->shapeVersion();
  const bool moved = stamp != p->stamp;
  if (moved || rebuild) {
    Vec3 scale = t.lossyScale();
    if (scale != p->builtScale) rebuild = true;
    if (rebuild) {
      RemoveFromWorld(*p);  // re-filed, so Bullet forgets pairs made under the old shape or flag
      p->hasShape = BuildShape(*p, *c, scale);
      p->builtScale = scale;
      p->builtVersion = c->shapeVersion();
      if (p->hasShape) p->object->setCollisionShape(p->shape.get());
    }
    if (p->hasShape) Place(*p->object, *c, t);
    p->stamp = stamp;
    if (p->inWorld && !rebuild) w.world.updateSingleAabb(p->object.get());
  }
  if (!p->hasShape) return;
  if (!p->inWorld) {
    w.world.addCollisionObject(p->object.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    p->inWorld = true;
    ++w.activeCount;
  }
}

// Whether a cast considers a collider: on one of the mask's layers (read from the object at the time of the
// query, so a layer change needs no sync), and not a trigger when the cast ignores them.
bool CastSees(const btCollisionObject* o, uint32_t mask, bool triggers) {
  const auto* c = static_cast<const Collider*>(o->getUserPointer());
  if (!c || !c->gameObject()) return false;
  if (!triggers && c->isTrigger()) return false;
  const int layer = c->gameObject()->layer();
  return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
}

// A segment against a box in the box's own frame (the slab method), exactly. Bullet's convex ray test
// approximates: with a box turned at some angles it reported the thin wall beside a tube's axis on the
// axis itself, 0.0048 short of the end, so a joined route read as blocked once the board was tilted.
// Answers the fraction where the segment enters and the face it enters through; a segment starting
// inside sees nothing of the box, as with Bullet's test.
bool SegmentEntersBox(const btVector3& from, const btVector3& to, const btVector3& half, btScalar& fraction,
                      btVector3& normal) {
  const btVector3 d = to - from;
  btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
  int face = -1;
  for (int i = 0; i < 3; ++i) {
    if (btFabs(d[i]) < btScalar(1e-9)) {
      if (from[i] < -half[i] || from[i] > half[i]) return false;
      continue;
    }
    btScalar near = (-half[i] - from[i]) / d[i], far = (half[i] - from[i]) / d[i];
    if (near > far) std::swap(near, far);
    if (near > enter) {
      enter = near;
      face = i;
    }
    leave = std::min(leave, far);
    if (enter > leave) return false;
  }
  if (face < 0 || enter < 0 || enter > 1) return false;
  fraction = enter;
  normal.setZero();
  normal[face] = d[face] > 0 ? -1 : 1;
  return true;
}

// Collects what the broadphase finds along the segment and keeps the closest surface: boxes by the exact
// test above, every other shape by Bullet's own test of that one object.
struct ClosestAlongSegment : btBroadphaseRayCallback {
  ClosestAlongSegment(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
      : from(from), to(to), mask(mask), triggers(triggers) {
    btVector3 dir = to - from;
    const btScalar length = dir.length();
    if (length > 0) dir /= length;
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? BT_LARGE_FLOAT : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0 ? 1 : 0;
    }
    m_lambda_max = dir.dot(to - from);
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (best == btScalar(0)) return false;  // nothing can be nearer than the start
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!CastSees(o, mask, triggers)) return true;
    const btCollisionShape* shape = o->getCollisionShape();
    const btTransform& x = o->getWorldTransform();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      const btTransform inv = x.inverse();
      btScalar fraction = 0;
      btVector3 local;
      if (SegmentEntersBox(inv * from, inv * to,
                           static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), fraction,
                           local) &&
          fraction < best) {
        Keep(o, fraction, x.getBasis() * local);
      }
      return true;
    }
    btCollisionWorld::ClosestRayResultCallback one(from, to);
    one.m_closestHitFraction = best;
    btTransform start, end;
    start.setIdentity();
    start.setOrigin(from);
    end.setIdentity();
    end.setOrigin(to);
    btCollisionWorld::rayTestSingle(start, end, const_cast<btCollisionObject*>(o), shape, x, one);
    if (one.hasHit() && one.m_closestHitFraction < best)
      Keep(o, one.m_closestHitFraction, one.m_hitNormalWorld);
    return true;
  }

  void Keep(const btCollisionObject* o, btScalar fraction, const btVector3& n) {
    best = fraction;
    hit = o;
    normal = n;
  }

  btVector3 from, to;
  uint32_t mask;
  bool triggers;
  btScalar best = 1;
  const btCollisionObject* hit = nullptr;
  btVector3 normal{0, 0, 0};
};

std::optional<RaycastHit> Cast(Vec3 from, Vec3 to, uint32_t mask, QueryTriggers triggers) {
  ClosestAlongSegment cb(ToBt(from), ToBt(to), mask, triggers == QueryTriggers::Collide);
  World().broadphase.rayTest(cb.from, cb.to, cb);
  if (!cb.hit) return std::nullopt;
  RaycastHit hit;
  hit.collider = static_cast<Collider*>(cb.hit->getUserPointer());
  hit.gameObject = hit.collider->gameObject();
  hit.point = FromBt(cb.from.lerp(cb.to, cb.best));
  Vec3 n = FromBt(cb.normal);
  float len = glm::length(n);
  hit.normal = len > 0 ? n / len : Vec3(0.0f);
  hit.distance = glm::length(to - from) * static_cast<float>(cb.best);
  return hit;
}

bool SameBodyOrObject(const Collider& a, const Collider& b) {
  if (a.gameObject() == b.gameObject()) return true;
  KinematicBody* ba = a.attachedBody();
  return ba && ba == b.attachedBody();
}

// Calls OnTriggerEnter(other) on the enabled behaviours of `self`'s object (and of its body's object,
// when that is another one), then the collider's stream. Each call may destroy anything, so every step
// re-checks through references.
void Deliver(Collider& self, Collider& other) {
  ObjectRef<Collider> selfRef(&self), otherRef(&other);
  std::vector<ObjectRef<GameObject>> targets{ObjectRef<GameObject>(self.gameObject())};
  if (KinematicBody* body = self.attachedBody(); body && body->gameObject() != self.gameObject())
    targets.emplace_back(body->gameObject());
  auto bothLive = [&] {
    Collider* s = selfRef.get();
    Collider* o = otherRef.get();
    return s && o && s->isActiveAndEnabled() && o->isActiveAndEnabled();
  };
  for (auto& target : targets) {
    GameObject* go = target.get();
    if (!go) continue;
    std::vector<ObjectRef<Behaviour>> behaviours;
    for (Behaviour* b : go->GetComponents<Behaviour>()) behaviours.emplace_back(b);
    for (auto& ref : behaviours) {
      if (!bothLive()) return;
      Behaviour* b = ref.get();
      if (b && b->isActiveAndEnabled()) b->OnTriggerEnter(*otherRef.get());
    }
  }
  if (bothLive()) ColliderAccess::Raise(*selfRef.get(), *otherRef.get());
}

}  // namespace

void PhysicsWorld::Register(Collider* c) {
  auto& r = Registry();
  c->m_serial = g_nextSerial++;
  c->m_registryIndex = r.size();
  r.push_back(c);
}

void PhysicsWorld::Unregister(Collider* c) {
  auto& r = Registry();
  if (ColliderProxy* p = c->m_proxy) {
    if (g_impl) RemoveFromWorld(*p);
    delete p;
    c->m_proxy = nullptr;
  }
  const size_t i = c->m_registryIndex;
  if (i < r.size() && r[i] == c) {
    r[i] = r.back();
    r[i]->m_registryIndex = i;
    r.pop_back();
  }
}

void PhysicsWorld::SyncTransforms() {
  Impl& w = World();
  for (Collider* c : Registry()) SyncOne(w, c);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                uint32_t layerMask, QueryTriggers triggers) {
  const float len = glm::length(direction);
  if (!(len > 0) || !std::isfinite(len) || !(maxDistance > 0)) return std::nullopt;
  const Vec3 dir = direction / len;
  SyncTransforms();
  float reach = maxDistance;
  if (!std::isfinite(reach)) {
    // "No limit" is turned into a segment that just leaves every collider's box, which keeps Bullet's
    // arithmetic in a sane range.
    btVector3 mn, mx;
    World().broadphase.getBroadphaseAabb(mn, mx);
    if (World().activeCount == 0) return std::nullopt;
    const Vec3 centre = (FromBt(mn) + FromBt(mx)) * 0.5f;
    reach = glm::length(origin - centre) + glm::length(FromBt(mx) - FromBt(mn)) * 0.5f + 1.0f;
  }
  return Cast(origin, origin + dir * reach, layerMask, triggers);
}

std::optional<RaycastHit> PhysicsWorld::Linecast(Vec3 from, Vec3 to, uint32_t layerMask,
                                                 QueryTriggers triggers) {
  if (!(glm::length(to - from) > 0)) return std::nullopt;
  SyncTransforms();
  return Cast(from, to, layerMask, triggers);
}

void PhysicsWorld::Step() {
  SyncTransforms();
  Impl& w = World();
  // Fresh contacts every step: a point kept from an earlier placement must not make a pair look touching.
  for (int i = 0; i < w.dispatcher.getNumManifolds(); ++i)
    w.dispatcher.getManifoldByIndexInternal(i)->clearManifold();
  w.broadphase.calculateOverlappingPairs(&w.dispatcher);
  w.dispatcher.dispatchAllCollisionPairs(w.broadphase.getOverlappingPairCache(), w.world.getDispatchInfo(),
                                         &w.dispatcher);

  std::vector<std::pair<uint64_t, uint64_t>> now;
  std::vector<std::pair<Collider*, Collider*>> entering;
  auto& last = LastOverlaps();
  for (int i = 0; i < w.dispatcher.getNumManifolds(); ++i) {
    btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
    bool touching = false;
    for (int k = 0; k < m->getNumContacts() && !touching; ++k)
      touching = m->getContactPoint(k).getDistance() <= 0;
    if (!touching) continue;
    auto* a = static_cast<Collider*>(m->getBody0()->getUserPointer());
    auto* b = static_cast<Collider*>(m->getBody1()->getUserPointer());
    if (!a || !b || !(a->isTrigger() || b->isTrigger()) || SameBodyOrObject(*a, *b)) continue;
    if (a->m_serial > b->m_serial) std::swap(a, b);
    now.emplace_back(a->m_serial, b->m_serial);
    entering.emplace_back(a, b);
  }
  // Entries are the pairs not overlapping last step, delivered in serial order (stable across runs).
  std::vector<size_t> order(now.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t x, size_t y) { return now[x] < now[y]; });
  std::vector<std::pair<ObjectRef<Collider>, ObjectRef<Collider>>> pending;
  for (size_t i : order)
    if (!std::binary_search(last.begin(), last.end(), now[i]))
      pending.emplace_back(entering[i].first, entering[i].second);
  std::sort(now.begin(), now.end());
  now.erase(std::unique(now.begin(), now.end()), now.end());
  last = std::move(now);

  for (auto& [ra, rb] : pending) {
    Collider* a = ra.get();
    Collider* b = rb.get();
    if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
    Deliver(*a, *b);
    a = ra.get();
    b = rb.get();
    if (!a || !b || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) continue;
    Deliver(*b, *a);
  }
}

void PhysicsWorld::ResetTriggers() {
  LastOverlaps().clear();
}

void PhysicsWorld::Shutdown() {
  for (Collider* c : Registry()) {
    if (ColliderProxy* p = c->m_proxy) {
      if (g_impl) RemoveFromWorld(*p);
      delete p;
      c->m_proxy = nullptr;
    }
  }
  LastOverlaps().clear();
  delete g_impl;
  g_impl = nullptr;
}

size_t PhysicsWorld::colliderCount() {
  return Registry().size();
}
size_t PhysicsWorld::activeCount() {
  return g_impl ? g_impl->activeCount : 0;
}
size_t PhysicsWorld::overlapCount() {
  return LastOverlaps().size();
}

}  // namespace eng
