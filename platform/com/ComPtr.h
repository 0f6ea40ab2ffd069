#pragma once

// A smart pointer holding one reference to a COM-style object, standing in
// for the platform's CComPtr / _com_ptr_t. It releases on destruction, adds a
// reference on copy and queries on as<>(). Left out: operator& (use put()).

#include "platform/com/Unknown.h"

#include <cstddef>
#include <type_traits>
#include <utility>

namespace com {

template <typename T> class ComPtr {
  public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}

    // Takes over a reference the caller owns (a fresh object, an out parameter).
    static ComPtr adopt(T* pointer) {
        ComPtr p;
        p.m_pointer = pointer;
        return p;
    }
    // Adds a reference of its own.
    static ComPtr retain(T* pointer) {
        if (pointer != nullptr)
            pointer->AddRef();
        return adopt(pointer);
    }

    ComPtr(const ComPtr& other) : m_pointer(other.m_pointer) {
        if (m_pointer != nullptr)
            m_pointer->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : m_pointer(std::exchange(other.m_pointer, nullptr)) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    ComPtr(ComPtr<U> other) : m_pointer(other.detach()) {}

    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(m_pointer, other.m_pointer);
        return *this;
    }
    ~ComPtr() { reset(); }

    void reset() {
        if (T* old = std::exchange(m_pointer, nullptr))
            old->Release();
    }
    T* detach() { return std::exchange(m_pointer, nullptr); }

    T* get() const { return m_pointer; }
    T* operator->() const { return m_pointer; }
    T& operator*() const { return *m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }

    // For out parameters: drops what is held and gives the slot to fill.
    T** put() {
        reset();
        return &m_pointer;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }

    // QueryInterface for U; empty when the object does not offer it.
    template <typename U> ComPtr<U> as() const {
        ComPtr<U> result;
        if (m_pointer != nullptr)
            m_pointer->QueryInterface(U::kIid, result.put_void());
        return result;
    }

    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.m_pointer == b.m_pointer; }

  private:
    T* m_pointer = nullptr;
};

// A new object with its first reference held by the returned pointer.
template <typename T, typename... Args> ComPtr<T> make(Args&&... args) {
    return ComPtr<T>::adopt(new T(std::forward<Args>(args)...));
}

} // namespace com
