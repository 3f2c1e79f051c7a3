#pragma once
// Animator parameters (bools, triggers, floats, ints) and the hook that turns their changes
// into visible motion. Game code sets parameters by the names the animations were made for
// ("Jump", "Run", "Dead", ...); a template gives them motion with SetMotion (or an
// AnimatorMotion component). Once a frame, after LateUpdate, the animator system hands each
// enabled animator's changes since the last step to its motion callback, then consumes the
// triggers it delivered, then lets the motion advance. A disabled animator keeps its
// parameters and pending triggers, and its motion stands still.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.hpp"
#include "engine/Event.hpp"

namespace engine {

class AnimatorSystem;

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float floatValue = 0;
  int intValue = 0;
  bool boolValue = false;  // bools and triggers
  // Bools and triggers as they are; numbers are "on" when not zero.
  bool On() const;
  float AsFloat() const;
  bool operator==(const AnimatorParameter&) const = default;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
 public:
  using MotionCallback =
      std::function<void(const std::string& name, const AnimatorParameter& value)>;
  using AdvanceCallback = std::function<void(float deltaTime)>;

  Animator();
  ~Animator() override;

  // A parameter is made by its first set (or AddParameter). Setting it as another type is an
  // error line and changes nothing; reading an unknown parameter gives false or 0.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetTrigger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  void AddParameter(std::string_view name, AnimatorParameterType type);
  bool HasParameter(std::string_view name) const;
  const AnimatorParameter* FindParameter(std::string_view name) const;
  // How many times the trigger was set since the animator was made (for tests and debugging:
  // triggers themselves are consumed within a frame).
  int TriggerCount(std::string_view name) const;

  // The visible motion: onChange gets each changed parameter (name, current value) at the
  // animator step; onAdvance gets the step's time afterwards. Replaces any earlier motion.
  void SetMotion(MotionCallback onChange, AdvanceCallback onAdvance = {});
  void ClearMotion();
  bool HasMotion() const { return onChange_ != nullptr || onAdvance_ != nullptr; }

  // Normal follows game time (a paused game freezes the motion); UnscaledTime follows real time.
  AnimatorUpdateMode UpdateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

  // Raised at once on every change (and every trigger set), before the motion sees it.
  Event<const std::string&, const AnimatorParameter&> parameterChanged;

  void OnEnable() override;
  void OnDisable() override;

  // The animator system's step.
  void Step(float deltaTime);

 private:
  struct Named {
    std::string name;
    AnimatorParameter value;
    int triggers = 0;  // sets of a trigger so far
  };
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t Find(std::string_view name) const;  // kNone when there is no such parameter
  // The parameter's place, made on first use; kNone (after an error line) for another type.
  std::size_t Prepare(std::string_view name, AnimatorParameterType type);
  void Changed(std::size_t index);

  // In order of first use. A deque: a parameter keeps its place while others are added (even
  // from a change callback that holds its name), and the first few need no allocation of their
  // own, so a trigger first set mid-game costs nothing.
  std::deque<Named> parameters_;
  std::vector<std::size_t> pending_;   // each changed parameter once, in order of first change
  std::vector<std::size_t> stepping_;  // the ones a step is working through (kept buffer)
  // Shared, so a step holds the motion it runs without copying it, even when a callback
  // replaces it.
  std::shared_ptr<const MotionCallback> onChange_;
  std::shared_ptr<const AdvanceCallback> onAdvance_;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
  AnimatorSystem* system_ = nullptr;
};

}  // namespace engine
