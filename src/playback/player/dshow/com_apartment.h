// COM on the calling thread for as long as the object lives: apartment-threaded on the UI
// thread, whose message loop serves its objects; multithreaded on a worker, which has no
// message loop to serve an apartment of its own.
#pragma once

namespace playback::detail {

class ComApartment {
 public:
  ComApartment() = default;
  ~ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

  enum class Kind { kSingleThreaded, kMultithreaded };

  // False when COM cannot be used on this thread. A thread already in another apartment
  // keeps it (COM is usable, and is left as it was).
  bool Enter(Kind kind = Kind::kSingleThreaded);

 private:
  bool m_entered = false;  // a successful CoInitializeEx to balance
  bool m_usable = false;
};

}  // namespace playback::detail
