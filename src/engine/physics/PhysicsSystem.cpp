#include "engine/physics/PhysicsSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/Engine.hpp"
#include "engine/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Geometry.hpp"
#include "engine/physics/Rigidbody.hpp"

namespace engine {
namespace {

// A sweep tests the pair at evenly spaced points of the step, close enough that neither shape
// can pass the other between two tests; this caps the count for huge jumps.
constexpr int kMaxSubSteps = 64;
constexpr float kMinSubStep = 0.01f;

std::uint64_t PairKey(std::uint64_t a, std::uint64_t b) {
  return a < b ? (a << 32) | b : (b << 32) | a;
}

bool BoxesOverlap(Vec3 aMin, Vec3 aMax, Vec3 bMin, Vec3 bMax) {
  return aMin.x <= bMax.x && aMax.x >= bMin.x && aMin.y <= bMax.y && aMax.y >= bMin.y &&
         aMin.z <= bMax.z && aMax.z >= bMin.z;
}

}  // namespace

PhysicsSystem::PhysicsSystem() = default;

PhysicsSystem::~PhysicsSystem() {
  for (auto& s : slots_)
    if (s.collider) {
      s.collider->system_ = nullptr;
      s.collider->slot_ = -1;
    }
  for (auto* b : bodies_)
    if (b) {
      b->system_ = nullptr;
      b->slot_ = -1;
    }
}

PhysicsSystem* PhysicsSystem::Current() {
  if (!Engine::Exists()) return nullptr;
  return Engine::Get().GetSystem<PhysicsSystem>();
}

bool PhysicsSystem::LayersCollide(int a, int b) const {
  if (!LayerMask::Layer(a).value || !LayerMask::Layer(b).value) return true;
  return ((layerMeets_[static_cast<std::size_t>(a)] >> b) & 1u) != 0;
}

void PhysicsSystem::IgnoreLayerCollision(int a, int b, bool ignore) {
  const std::uint32_t ba = LayerMask::Layer(a).value, bb = LayerMask::Layer(b).value;
  if (!ba || !bb) return;
  auto& rowA = layerMeets_[static_cast<std::size_t>(a)];
  auto& rowB = layerMeets_[static_cast<std::size_t>(b)];
  rowA = ignore ? rowA & ~bb : rowA | bb;
  rowB = ignore ? rowB & ~ba : rowB | ba;
}

int PhysicsSystem::ColliderCount() const {
  int n = 0;
  for (auto& s : slots_) n += s.collider ? 1 : 0;
  return n;
}

// ---- registration -----------------------------------------------------------------------

void PhysicsSystem::Register(Collider& c) {
  if (c.system_ == this) return;
  Slot s;
  s.collider = &c;
  s.serial = nextSerial_++;
  c.system_ = this;
  c.slot_ = static_cast<int>(slots_.size());
  slots_.push_back(s);
}

void PhysicsSystem::Unregister(Collider& c) {
  if (c.system_ != this) return;
  if (c.slot_ >= 0 && c.slot_ < static_cast<int>(slots_.size()) &&
      slots_[static_cast<std::size_t>(c.slot_)].collider == &c)
    slots_[static_cast<std::size_t>(c.slot_)].collider = nullptr;
  c.system_ = nullptr;
  c.slot_ = -1;
  slotsDirty_ = true;
}

void PhysicsSystem::Register(Rigidbody& b) {
  if (b.system_ == this) return;
  b.system_ = this;
  b.slot_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&b);
}

void PhysicsSystem::Unregister(Rigidbody& b) {
  if (b.system_ != this) return;
  if (b.slot_ >= 0 && b.slot_ < static_cast<int>(bodies_.size()) &&
      bodies_[static_cast<std::size_t>(b.slot_)] == &b)
    bodies_[static_cast<std::size_t>(b.slot_)] = nullptr;
  b.system_ = nullptr;
  b.slot_ = -1;
  bodiesDirty_ = true;
}

void PhysicsSystem::OnObjectDestroyed(SceneObject& o) {
  // Deactivation has normally unregistered them already; this is the safety net.
  for (auto& c : o.Components()) {
    if (auto* col = ComponentAs<Collider>(c.get()))
      Unregister(*col);
    else if (auto* body = ComponentAs<Rigidbody>(c.get()))
      Unregister(*body);
  }
}

// ---- the step ---------------------------------------------------------------------------

void PhysicsSystem::Compact() {
  if (slotsDirty_) {
    slotsDirty_ = false;
    // Each collider learns its new place first, so the proxies can follow it there before the
    // slots move (no table of old to new places to grow).
    int w = 0;
    for (const auto& slot : slots_)
      if (slot.collider) slot.collider->slot_ = w++;
    std::size_t pw = 0;
    for (std::size_t r = 0; r < proxies_.size(); ++r) {
      const auto* collider = slots_[static_cast<std::size_t>(proxies_[r].slot)].collider;
      if (!collider) continue;
      proxies_[pw] = proxies_[r];
      proxies_[pw].slot = collider->slot_;
      ++pw;
    }
    proxies_.resize(pw);
    std::erase_if(slots_, [](const auto& slot) { return !slot.collider; });
  }
  if (bodiesDirty_) {
    bodiesDirty_ = false;
    std::size_t w = 0;
    for (std::size_t r = 0; r < bodies_.size(); ++r) {
      if (!bodies_[r]) continue;
      bodies_[w] = bodies_[r];
      bodies_[w]->slot_ = static_cast<int>(w);
      ++w;
    }
    bodies_.resize(w);
  }
}

void PhysicsSystem::PrepareSlots() {
  // Where each collider is now and how far it came since the last step; the spread of the
  // centres picks the sort axis (kept unless another axis is clearly better).
  Vec3 sum, sumSq;
  for (auto& s : slots_) {
    const WorldShape& w = s.collider->Shape();
    s.center = w.center;
    s.motion = s.fresh ? Vec3{} : w.center - s.prevCenter;
    s.sweptMin = Vec3::Min(w.boundsMin, w.boundsMin - s.motion);
    s.sweptMax = Vec3::Max(w.boundsMax, w.boundsMax - s.motion);
    s.body = s.collider->AttachedRigidbody();
    s.owner = &s.collider->Owner();
    // A layer number outside 0..31 meets everything.
    s.layer = LayerMask::Layer(s.owner->Layer()).value ? s.owner->Layer() : -1;
    s.meets = s.layer < 0 ? ~0u : layerMeets_[static_cast<std::size_t>(s.layer)];
    s.trigger = s.collider->IsTrigger();
    sum += w.center;
    sumSq += Vec3::Scale(w.center, w.center);
  }
  if (slots_.empty()) return;
  float n = static_cast<float>(slots_.size());
  Vec3 mean = sum / n;
  Vec3 var = sumSq / n - Vec3::Scale(mean, mean);
  int best = axis_;
  for (int i = 0; i < 3; ++i)
    if (var[i] > var[best] * 1.5f) best = i;
  axis_ = best;
  const int u = (axis_ + 1) % 3, v = (axis_ + 2) % 3;
  bandAxis_ = var[u] >= var[v] ? u : v;
}

void PhysicsSystem::UpdateProxies() {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].inProxy) continue;
    slots_[i].inProxy = true;
    Proxy p;
    p.slot = static_cast<int>(i);
    proxies_.push_back(p);
  }
  for (auto& p : proxies_) {
    const Slot& s = slots_[static_cast<std::size_t>(p.slot)];
    p.min = s.sweptMin[axis_];
    p.max = s.sweptMax[axis_];
    p.sweptMin = s.sweptMin;
    p.sweptMax = s.sweptMax;
    p.meets = s.meets;
    p.layer = s.layer;
  }
  // Insertion sort: the order barely changes from one step to the next.
  for (std::size_t i = 1; i < proxies_.size(); ++i) {
    Proxy p = proxies_[i];
    std::size_t j = i;
    while (j > 0 && proxies_[j - 1].min > p.min) {
      proxies_[j] = proxies_[j - 1];
      --j;
    }
    proxies_[j] = p;
  }
}

namespace {
constexpr int kMaxPhysicsBands = 32;
// Below this many colliders one sweep along the sort axis costs less than building the bands
// (a level's hundred or so; the bands pay from a couple of hundred). Both find the same pairs.
constexpr std::size_t kBandedSweepFrom = 128;
}  // namespace

void PhysicsSystem::FindTouches() {
  touches_.clear();
  const std::size_t n = proxies_.size();
  if (n < 2) return;
  if (n < kBandedSweepFrom) {
    for (std::size_t x = 0; x < n; ++x) {
      const Proxy& p = proxies_[x];
      for (std::size_t y = x + 1; y < n; ++y) {
        const Proxy& q = proxies_[y];
        if (q.min > p.max) break;
        if (q.layer >= 0 && ((p.meets >> q.layer) & 1u) == 0) continue;
        if (!BoxesOverlap(p.sweptMin, p.sweptMax, q.sweptMin, q.sweptMax)) continue;
        Consider(p.slot, q.slot);
      }
    }
    return;
  }
  // Bands across the second axis, about two colliders wide, at most kMaxPhysicsBands.
  const int k = bandAxis_;
  float lo = proxies_[0].sweptMin[k];
  float hi = proxies_[0].sweptMax[k];
  float widths = 0;
  for (const Proxy& p : proxies_) {
    lo = std::min(lo, p.sweptMin[k]);
    hi = std::max(hi, p.sweptMax[k]);
    widths += p.sweptMax[k] - p.sweptMin[k];
  }
  const float band =
      std::max({2.0f * widths / static_cast<float>(n), (hi - lo) / kMaxPhysicsBands, 1e-3f});
  const int count = std::clamp(static_cast<int>((hi - lo) / band) + 1, 1, kMaxPhysicsBands);
  auto bandOf = [&](float x) {
    return std::clamp(static_cast<int>((x - lo) / band), 0, count - 1);
  };
  if (bands_.size() < static_cast<std::size_t>(count))
    bands_.resize(static_cast<std::size_t>(count));
  for (int b = 0; b < count; ++b) {
    auto& list = bands_[static_cast<std::size_t>(b)];
    list.clear();
    if (list.capacity() < n) list.reserve(n);  // room for everything: no band regrows in play
  }
  // Proxies are in sweep order, so each band's list is too.
  for (std::size_t i = 0; i < n; ++i) {
    Proxy& p = proxies_[i];
    p.firstBand = bandOf(p.sweptMin[k]);
    for (int b = p.firstBand, last = bandOf(p.sweptMax[k]); b <= last; ++b)
      bands_[static_cast<std::size_t>(b)].push_back(static_cast<int>(i));
  }
  for (int b = 0; b < count; ++b) {
    const auto& list = bands_[static_cast<std::size_t>(b)];
    for (std::size_t x = 0; x < list.size(); ++x) {
      const Proxy& p = proxies_[static_cast<std::size_t>(list[x])];
      for (std::size_t y = x + 1; y < list.size(); ++y) {
        const Proxy& q = proxies_[static_cast<std::size_t>(list[y])];
        if (q.min > p.max) break;
        // A pair sharing several bands is taken in the first of them only.
        if (std::max(p.firstBand, q.firstBand) != b) continue;
        if (q.layer >= 0 && ((p.meets >> q.layer) & 1u) == 0) continue;
        if (!BoxesOverlap(p.sweptMin, p.sweptMax, q.sweptMin, q.sweptMax)) continue;
        Consider(p.slot, q.slot);
      }
    }
  }
}

void PhysicsSystem::Consider(int ia, int ib) {
  // The older collider of a pair is told first.
  if (slots_[static_cast<std::size_t>(ia)].serial > slots_[static_cast<std::size_t>(ib)].serial)
    std::swap(ia, ib);
  const Slot& a = slots_[static_cast<std::size_t>(ia)];
  const Slot& b = slots_[static_cast<std::size_t>(ib)];
  if (a.owner == b.owner) return;
  if (a.body && a.body == b.body) return;  // parts of one body
  // Two colliders nothing moves by physics and neither a trigger: walls standing by walls.
  if (!a.trigger && !b.trigger && !a.body && !b.body) return;

  const WorldShape& sa = a.collider->Shape();
  const WorldShape& sb = b.collider->Shape();
  // Test in b's frame: a moves by the difference of the two motions.
  Vec3 rel = a.motion - b.motion;
  float len = rel.Length();
  float t = 1;
  if (len < 1e-6f) {
    if (!geometry::Overlap(sa, Vec3{}, sb)) return;
  } else {
    float stride = std::max(sa.thinnest + sb.thinnest, kMinSubStep);
    int steps = std::clamp(static_cast<int>(std::ceil(len / stride)), 1, kMaxSubSteps);
    bool hit = false;
    for (int k = 1; k <= steps && !hit; ++k) {
      float tk = static_cast<float>(k) / static_cast<float>(steps);
      if (geometry::Overlap(sa, rel * (tk - 1), sb)) {
        hit = true;
        t = tk;
      }
    }
    if (!hit) return;
  }
  touches_.push_back({PairKey(a.serial, b.serial), t, ia, ib});
}

bool PhysicsSystem::Resolve(const Touch& touch) {
  // Solid against solid: push the movable side(s) out along the axis of least overlap and take
  // away the velocity that drives them into each other. No bounce, no friction.
  Slot& a = slots_[static_cast<std::size_t>(touch.a)];
  Slot& b = slots_[static_cast<std::size_t>(touch.b)];
  if (a.trigger || b.trigger) return false;
  float wa = a.body ? a.body->InverseMass() : 0;
  float wb = b.body ? b.body->InverseMass() : 0;
  float total = wa + wb;
  if (total <= 0) return false;
  Vec3 normal;
  float depth = 0;
  if (!geometry::Penetration(a.collider->Shape(), b.collider->Shape(), normal, depth)) return false;
  if (depth > 0) {
    if (wa > 0) {
      Transform& t = a.body->GetTransform();
      t.SetPosition(t.Position() - normal * (depth * wa / total));
    }
    if (wb > 0) {
      Transform& t = b.body->GetTransform();
      t.SetPosition(t.Position() + normal * (depth * wb / total));
    }
  }
  Vec3 va = a.body && wa > 0 ? a.body->velocity : Vec3{};
  Vec3 vb = b.body && wb > 0 ? b.body->velocity : Vec3{};
  float closing = Vec3::Dot(vb - va, normal);
  if (closing < 0) {
    float j = -closing / total;
    if (wa > 0) a.body->velocity -= normal * (j * wa);
    if (wb > 0) b.body->velocity += normal * (j * wb);
  }
  return depth > 0;
}

void PhysicsSystem::FixedStep(float dt) {
  Compact();
  for (std::size_t i = 0; i < bodies_.size(); ++i)
    if (Rigidbody* b = bodies_[i]) b->Integrate(dt, gravity_);
  const std::size_t existing = slots_.size();
  PrepareSlots();
  UpdateProxies();
  FindTouches();

  std::sort(touches_.begin(), touches_.end(),
            [](const Touch& x, const Touch& y) { return x.key < y.key; });
  enters_.clear();
  bool pushed = false;
  for (const Touch& t : touches_) {
    if (!std::binary_search(touchingKeys_.begin(), touchingKeys_.end(), t.key))
      enters_.push_back(t);
    pushed = Resolve(t) || pushed;
  }
  touchingKeys_.clear();
  for (const Touch& t : touches_) touchingKeys_.push_back(t.key);

  // Earliest contact first, so a shot that crosses two walls in one step meets the nearer one.
  std::sort(enters_.begin(), enters_.end(),
            [](const Touch& x, const Touch& y) { return x.t != y.t ? x.t < y.t : x.key < y.key; });
  for (const Touch& t : enters_) Dispatch(t);

  // The next step sweeps from here. Colliders that joined during the callbacks start fresh.
  // Nothing can have moved a shape since the step began unless a body was pushed or someone
  // was told of a contact.
  const bool stillSince = !pushed && enters_.empty();
  for (std::size_t i = 0; i < existing && i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    if (!s.collider) continue;
    s.prevCenter = stillSince ? s.center : s.collider->Shape().center;
    s.fresh = false;
  }
}

void PhysicsSystem::Dispatch(const Touch& touch) {
  // A callback may deactivate either side (its slot is emptied at once): a pair whose side is
  // gone by now is not reported, and a side that went away during the other's callback is
  // not told.
  Collider* ca = slots_[static_cast<std::size_t>(touch.a)].collider;
  Collider* cb = slots_[static_cast<std::size_t>(touch.b)].collider;
  if (!ca || !cb) return;
  Ref<Collider> ra(ca), rb(cb);
  bool trigger = ca->IsTrigger() || cb->IsTrigger();
  Notify(*ca, *cb, trigger);
  if (!rb || !ra || slots_[static_cast<std::size_t>(touch.b)].collider != rb.Get()) return;
  Notify(*rb, *ra, trigger);
}

void PhysicsSystem::Notify(Collider& self, Collider& other, bool trigger) {
  Ref<Collider> keep(&self);
  Rigidbody* body = self.AttachedRigidbody();
  Ref<SceneObject> bodyObject(body && &body->Owner() != &self.Owner() ? &body->Owner() : nullptr);
  NotifyObject(self.Owner(), other, trigger);
  if (bodyObject && keep) NotifyObject(*bodyObject, other, trigger);
}

void PhysicsSystem::NotifyObject(SceneObject& o, Collider& other, bool trigger) {
  Ref<SceneObject> keep(&o);
  Ref<Collider> otherAlive(&other);
  // By index: a callback may add components.
  for (std::size_t i = 0; keep && otherAlive && i < o.Components().size(); ++i) {
    Component* c = o.Components()[i].get();
    if (!c->IsActiveAndEnabled()) continue;
    if (trigger)
      c->OnTriggerEnter(other);
    else
      c->OnCollisionEnter(other);
  }
}

// ---- queries ----------------------------------------------------------------------------

int PhysicsSystem::Raycast(const Ray& ray, std::span<RaycastHit> hits, float maxDistance,
                           LayerMask layerMask, QueryTriggerInteraction triggers) const {
  if (hits.empty() || !(maxDistance >= 0)) return 0;
  Vec3 dir = ray.direction.Normalized();
  if (dir.SqrLength() == 0) return 0;
  const int cap = static_cast<int>(hits.size());
  int count = 0;
  for (const Slot& s : slots_) {
    Collider* c = s.collider;
    if (!c || !layerMask.Contains(c->Owner().Layer())) continue;
    if (triggers == QueryTriggerInteraction::Ignore && c->IsTrigger()) continue;
    float d = 0;
    Vec3 n;
    if (!geometry::RayCast(c->Shape(), ray.origin, dir, maxDistance, d, n)) continue;
    if (count == cap && d >= hits[static_cast<std::size_t>(cap - 1)].distance) continue;
    // Keep the buffer sorted: shift the farther hits down one place.
    int i = count < cap ? count++ : cap - 1;
    while (i > 0 && hits[static_cast<std::size_t>(i - 1)].distance > d) {
      hits[static_cast<std::size_t>(i)] = hits[static_cast<std::size_t>(i - 1)];
      --i;
    }
    RaycastHit& h = hits[static_cast<std::size_t>(i)];
    h.point = ray.origin + dir * d;
    h.normal = n;
    h.distance = d;
    h.collider = c;
  }
  return count;
}

int PhysicsSystem::OverlapSphere(Vec3 center, float radius, std::span<Ref<Collider>> results,
                                 LayerMask layerMask, QueryTriggerInteraction triggers) const {
  if (results.empty() || !(radius >= 0)) return 0;
  WorldShape probe = WorldShape::Sphere(center, radius);
  int count = 0;
  for (const Slot& s : slots_) {
    if (count == static_cast<int>(results.size())) break;
    Collider* c = s.collider;
    if (!c || !layerMask.Contains(c->Owner().Layer())) continue;
    if (triggers == QueryTriggerInteraction::Ignore && c->IsTrigger()) continue;
    if (!geometry::Overlap(probe, Vec3{}, c->Shape())) continue;
    results[static_cast<std::size_t>(count++)] = c;
  }
  return count;
}

}  // namespace engine
