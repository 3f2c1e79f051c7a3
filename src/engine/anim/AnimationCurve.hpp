#pragma once
// A curve of values over time through key frames. Between two keys the value follows a cubic
// Hermite segment shaped by the left key's out-tangent and the right key's in-tangent (slopes,
// value per second); before the first key and after the last the curve holds the end values.
// An infinite tangent makes the segment a step (it holds the left key's value).
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(const std::vector<Keyframe>& keys);
  AnimationCurve(std::initializer_list<Keyframe> keys)
      : AnimationCurve(std::vector<Keyframe>(keys)) {}

  // A straight line between two points.
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  // Flat at both ends: starts slowly and arrives slowly.
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  float Evaluate(float time) const;

  // Keeps the keys in time order; a key at the time of an existing one replaces it. Returns
  // the index of the key.
  int AddKey(Keyframe key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
  void RemoveKey(int index);
  void MoveKey(int index, Keyframe key);
  std::span<const Keyframe> Keys() const { return keys_; }
  int Length() const { return static_cast<int>(keys_.size()); }
  const Keyframe& operator[](int index) const { return keys_.at(static_cast<std::size_t>(index)); }

  // 0 for a curve without keys.
  float FirstKeyTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
  float LastKeyTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

  // Sets every key's tangents to the slope between its neighbours (a smooth curve through
  // the points); the end keys get the slope towards their one neighbour.
  void SmoothTangents();

  bool operator==(const AnimationCurve&) const = default;

 private:
  std::vector<Keyframe> keys_;
};

// Authored as {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0}, ...]} or as
// the bare array; tangents may be left out (0).
void from_json(const nlohmann::json& j, Keyframe& key);
void from_json(const nlohmann::json& j, AnimationCurve& curve);

}  // namespace engine
