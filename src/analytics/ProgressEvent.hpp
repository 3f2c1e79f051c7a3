#pragma once
// One step of a progression (up to three levels of names), as analytics reports it.
#include <cstdint>
#include <optional>
#include <string>

namespace tovu {

struct ProgressEvent {
  enum class Status : std::int32_t { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

  Status status = Status::Undefined;
  std::string progress01;
  std::string progress02;
  std::string progress03;
  std::optional<std::int32_t> score;  // absent when not given

  bool operator==(const ProgressEvent&) const = default;
};

}  // namespace tovu
