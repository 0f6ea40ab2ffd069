#pragma once

// Result<T>: a value or an Error. Every read of outside bytes returns one and
// passes failures up with TRY, so a fault is reported once, with its offset,
// by whoever started the read.

#include "base/Error.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <variant>

namespace base {

template <typename T> class [[nodiscard]] Result {
  public:
    Result(T value) : m_storage(std::in_place_index<0>, std::move(value)) {}
    Result(Error error) : m_storage(std::in_place_index<1>, std::move(error)) {}

    bool is_error() const { return m_storage.index() == 1; }
    explicit operator bool() const { return !is_error(); }

    T& value() & { return std::get<0>(m_storage); }
    const T& value() const& { return std::get<0>(m_storage); }
    T&& value() && { return std::get<0>(std::move(m_storage)); }
    T release_value() { return std::get<0>(std::move(m_storage)); }

    const Error& error() const { return std::get<1>(m_storage); }
    Error release_error() { return std::get<1>(std::move(m_storage)); }

    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }

  private:
    std::variant<T, Error> m_storage;
};

// Result<void>
template <> class [[nodiscard]] Result<void> {
  public:
    Result() = default;
    Result(Error error) : m_error(std::move(error)), m_failed(true) {}

    bool is_error() const { return m_failed; }
    explicit operator bool() const { return !m_failed; }
    const Error& error() const { return m_error; }
    Error release_error() { return std::move(m_error); }
    void release_value() {}

  private:
    Error m_error;
    bool m_failed = false;
};

using Status = Result<void>;

} // namespace base

// TRY(expr): evaluates a Result; on error returns the error from the
// enclosing function, otherwise yields the value. (A statement expression,
// supported by both g++ and clang; __extension__ keeps -Wpedantic quiet.)
#define TRY(expression)                                                                            \
    __extension__({                                                                                \
        auto _try_result = (expression);                                                           \
        if (_try_result.is_error())                                                                \
            return _try_result.release_error();                                                    \
        _try_result.release_value();                                                               \
    })

// VERIFY(cond): an invariant the code itself guarantees. Never used for
// checks on outside input.
#define VERIFY(condition)                                                                          \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "VERIFY(%s) failed at %s:%d\n", #condition, __FILE__, __LINE__);  \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)
