// ComPtr: the move-only owner of one COM interface reference, released on destruction.
#pragma once

#include <utility>

#include <objbase.h>

namespace playback::detail {

template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { Reset(); }
  ComPtr(ComPtr&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      Reset();
      m_ptr = std::exchange(other.m_ptr, nullptr);
    }
    return *this;
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;

  T* Get() const { return m_ptr; }
  T* operator->() const { return m_ptr; }
  explicit operator bool() const { return m_ptr != nullptr; }

  // For functions that hand out a new reference: whatever was held is released first.
  void** PutVoid() {
    Reset();
    return reinterpret_cast<void**>(&m_ptr);
  }

  void Reset() {
    if (m_ptr) std::exchange(m_ptr, nullptr)->Release();
  }

  // Another interface of the same object; empty when it has none.
  template <typename U>
  ComPtr<U> As(REFIID iid) const {
    ComPtr<U> other;
    if (m_ptr) m_ptr->QueryInterface(iid, other.PutVoid());
    return other;
  }

 private:
  T* m_ptr = nullptr;
};

}  // namespace playback::detail
