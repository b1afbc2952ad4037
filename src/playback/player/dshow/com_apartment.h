// COM on the calling thread, apartment-threaded, for as long as the object lives.
#pragma once

namespace playback::detail {

class ComApartment {
 public:
  ComApartment() = default;
  ~ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

  // False when COM cannot be used on this thread. A thread already in another apartment
  // keeps it (COM is usable, and is left as it was).
  bool Enter();

 private:
  bool m_entered = false;  // a successful CoInitializeEx to balance
  bool m_usable = false;
};

}  // namespace playback::detail
