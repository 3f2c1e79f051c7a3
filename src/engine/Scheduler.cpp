#include "engine/Scheduler.hpp"

#include "engine/Engine.hpp"
#include "engine/Routine.hpp"

namespace engine {

Scheduler& Scheduler::Current() { return Engine::Get().GetScheduler(); }

Scheduler::~Scheduler() {  // NOLINT(bugprone-exception-escape): see the declaration
  Clear();
}

void Scheduler::Park(WaitEntry e) {
  switch (e.kind) {
    case WaitKind::FixedStep:
      fixed_.push_back(std::move(e));
      break;
    case WaitKind::EndOfFrame:
      endOfFrame_.push_back(std::move(e));
      break;
    default:
      frame_.push_back(std::move(e));
      break;
  }
}

bool Scheduler::Resume(WaitEntry& e, bool canceled) {
  if (e.context && e.context->Stopped()) return false;  // its frames are gone
  if (canceled && e.canceledOut) *e.canceledOut = true;
  auto* core = dynamic_cast<RoutineCore*>(e.context.get());
  if (core) {
    auto keep = core->shared_from_this();
    core->running = true;
    e.handle.resume();
    core->running = false;
    if (core->stopped) core->DestroyFrames();
  } else {
    e.handle.resume();
  }
  return true;
}

namespace {
// One turn of a list: due entries resume, the rest stay in their order, and what parked while
// the turn ran goes after them. Both buffers keep their capacity from turn to turn.
template <class Due>
void RunList(std::vector<WaitEntry>& list, std::vector<WaitEntry>& turn, Due due,
             bool (*resume)(WaitEntry&, bool)) {
  if (list.empty()) return;
  turn.clear();
  turn.swap(list);  // parks made during the turn land in the (empty) list
  std::size_t kept = 0;
  for (std::size_t i = 0; i < turn.size(); ++i) {
    WaitEntry& e = turn[i];
    if (e.context && e.context->Stopped()) continue;
    if (e.token.IsCancellationRequested()) {
      resume(e, true);
    } else if (due(e)) {
      resume(e, false);
    } else {
      if (kept != i) turn[kept] = std::move(e);
      ++kept;
    }
  }
  turn.erase(turn.begin() + static_cast<std::ptrdiff_t>(kept), turn.end());
  for (auto& e : list) turn.push_back(std::move(e));
  list.clear();
  list.swap(turn);
}
}  // namespace

void Scheduler::RunFixedStep() {
  RunList(
      fixed_, fixedTurn_, [](WaitEntry&) { return true; }, &Scheduler::Resume);
}

void Scheduler::RunFrame(std::int64_t frame, double game, double real) {
  RunList(
      frame_, frameTurn_,
      [&](WaitEntry& e) {
        switch (e.kind) {
          case WaitKind::NextFrame:
            return frame > e.frame;
          case WaitKind::GameTime:
            return game >= e.until - 1e-6;
          case WaitKind::RealTime:
            return real >= e.until - 1e-6;
          case WaitKind::Frames:
            return frame >= e.frame;
          case WaitKind::Predicate:
            return e.predicate();
          default:
            return true;
        }
      },
      &Scheduler::Resume);
}

void Scheduler::RunEndOfFrame() {
  RunList(
      endOfFrame_, endOfFrameTurn_, [](WaitEntry&) { return true; }, &Scheduler::Resume);
}

std::size_t Scheduler::Parked() const { return fixed_.size() + frame_.size() + endOfFrame_.size(); }

void Scheduler::Clear() {
  // Routines are stopped (their frames destroyed); tasks are resumed with a cancellation so
  // their frames unwind and free themselves. A task that keeps waiting after that is left.
  for (int round = 0; round < 8 && Parked() > 0; ++round) {
    std::vector<WaitEntry> all;
    for (auto* l : {&fixed_, &frame_, &endOfFrame_}) {
      for (auto& e : *l) all.push_back(std::move(e));
      l->clear();
    }
    for (auto& e : all) {
      if (auto* core = dynamic_cast<RoutineCore*>(e.context.get())) {
        core->Stop();
        continue;
      }
      if (e.context && e.context->Stopped()) continue;
      Resume(e, true);
    }
  }
}

}  // namespace engine
