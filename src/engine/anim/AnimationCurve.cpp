/*
 * Stores key frames sorted by time and interpolates between neighbouring ones. The constructors,
 * MoveKey and JSON loading all insert through AddKey, which finds the sorted place and overwrites
 * a key at an equal time. Evaluate relies on that order for its binary search, and both it and
 * SmoothTangents divide by the time between keys, which an equal pair would make zero.
 */
#include "engine/anim/AnimationCurve.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/JsonFields.hpp"

namespace engine {

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) {
  for (const auto& k : keys) AddKey(k);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
  // Equal times would divide by zero in the slope; the single key left keeps the start value and
  // drops the end value.
  if (timeStart == timeEnd) return AnimationCurve{{timeStart, valueStart, 0, 0}};
  float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve{{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve{{timeStart, valueStart, 0, 0}};
  return AnimationCurve{{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  if (timeStart == timeEnd) return AnimationCurve{{timeStart, value, 0, 0}};
  return AnimationCurve{{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}};
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // NaN would slip past both range checks and leave the search without a valid segment, so it
  // reads as the first key.
  if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The segment whose right key is the first key after time.
  auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                [](float t, const Keyframe& k) { return t < k.time; });
  // The two range checks above leave time strictly inside the curve, so right is neither the first
  // key nor the end and both neighbours exist.
  const Keyframe& a = *(right - 1);
  const Keyframe& b = *right;
  float dt = b.time - a.time;
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  float s = (time - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are slopes per second while s runs from 0 to 1, hence the factor dt. With flat
  // tangents from 0 to 10, s = 0.25 gives h01 = 0.15625 and a value of 1.5625.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

int AnimationCurve::AddKey(Keyframe key) {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys_.end() && it->time == key.time) {
    *it = key;
  } else {
    it = keys_.insert(it, key);
  }
  return static_cast<int>(it - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= Length())
    throw std::out_of_range("AnimationCurve::RemoveKey: no key " + std::to_string(index));
  keys_.erase(keys_.begin() + index);
}

// The key's index may change, and landing on another key's time replaces that key, leaving the
// curve one shorter. A bad index throws before anything changes.
void AnimationCurve::MoveKey(int index, Keyframe key) {
  RemoveKey(index);
  AddKey(key);
}

void AnimationCurve::SmoothTangents() {
  const std::size_t n = keys_.size();
  if (n < 2) return;
  auto slope = [&](std::size_t i, std::size_t j) {
    return (keys_[j].value - keys_[i].value) / (keys_[j].time - keys_[i].time);
  };
  for (std::size_t i = 0; i < n; ++i) {
    // Keys (0, 0), (1, 2) and (3, 3) get the slopes 2, 1 and 0.5.
    float t = i == 0 ? slope(0, 1) : (i == n - 1 ? slope(n - 2, n - 1) : slope(i - 1, i + 1));
    keys_[i].inTangent = keys_[i].outTangent = t;
  }
}

void from_json(const nlohmann::json& j, Keyframe& key) {
  json::Required(j, "time", key.time);
  json::Required(j, "value", key.value);
  json::Optional(j, "inTangent", key.inTangent);
  json::Optional(j, "outTangent", key.outTangent);
}

void from_json(const nlohmann::json& j, AnimationCurve& curve) {
  std::vector<Keyframe> keys;
  if (j.is_object())
    json::Required(j, "keys", keys);
  else
    json::Read(j, keys);
  curve = AnimationCurve(keys);
}

}  // namespace engine
