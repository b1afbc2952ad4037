/*
 * Plays scripted child events on a clock that Wait and Pause move by hand, so minutes of guarding
 * take no real time. Start hands the front script to a new child and adds a record for it; the
 * child writes its kill back into that record. Children hold a reference to the host, so the host
 * must outlive them.
 */
#include "fake_host.h"

#include <algorithm>

namespace guardian::fake {
namespace {

class FakeChild final : public Child {
 public:
  FakeChild(FakeHost& host, std::size_t index, std::vector<Step> script)
      : host_(host), index_(index), start_(host.now), script_(std::move(script)) {
    // Stable, so steps due at the same time keep their script order.
    std::stable_sort(script_.begin(), script_.end(),
                     [](const Step& a, const Step& b) { return a.at < b.at; });
  }

  ChildEvent Wait(milliseconds limit) override {
    // After an end or a kill the clock no longer moves here.
    if (ended_) return {};
    if (next_ < script_.size() && start_ + script_[next_].at <= host_.now + limit) {
      // Jumps only to the event's due time; max keeps the clock from going back when a pause has
      // already passed it.
      host_.now = std::max(host_.now, start_ + script_[next_].at);
      const ChildEvent event = script_[next_++].event;
      if (event.kind == ChildEvent::Kind::kEnded) ended_ = true;
      return event;
    }
    host_.now += limit;
    return {};
  }

  void Kill() override {
    if (ended_) return;
    ended_ = true;
    host_.starts[index_].killed = true;
    host_.starts[index_].killedAt = host_.now;
  }

 private:
  FakeHost& host_;
  std::size_t index_;
  milliseconds start_;
  std::vector<Step> script_;
  std::size_t next_ = 0;
  bool ended_ = false;
};

}  // namespace

std::vector<Step> TicksBetween(milliseconds from, milliseconds to) {
  std::vector<Step> ticks;
  for (milliseconds t = from; t < to; t += milliseconds(1000))
    ticks.push_back(WordAt(t, Word::kTick));
  return ticks;
}

std::unique_ptr<Child> FakeHost::Start(const std::wstring& reason) {
  if (!starts.empty() && failingRestarts > 0) {
    --failingRestarts;
    ++failedStarts;
    return nullptr;
  }
  // No script left: the start fails (and the next pause ends the guardian).
  if (scripts.empty()) {
    ++failedStarts;
    return nullptr;
  }
  // Recorded before the child is made, so size() - 1 is its own index; an index stays valid when
  // the vector grows.
  starts.push_back({now, reason, false, milliseconds{0}, flagReleases});
  std::vector<Step> script = std::move(scripts.front());
  scripts.pop_front();
  return std::make_unique<FakeChild>(*this, starts.size() - 1, std::move(script));
}

}  // namespace guardian::fake
