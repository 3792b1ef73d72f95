// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A result as one value: either what was asked for, or why there is none.

#include <utility>
#include <variant>

namespace romwire {

// Either a T or an E, never both and never neither. T and E must differ.
template <typename T, typename E>
class Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool Ok() const noexcept { return state_.index() == 0; }
    explicit operator bool() const noexcept { return Ok(); }

    // The value; throws std::bad_variant_access when there is none.
    const T& Value() const& { return std::get<0>(state_); }
    T Value() && { return std::get<0>(std::move(state_)); }
    const T& operator*() const& { return Value(); }
    const T* operator->() const { return &Value(); }

    // Why there is no value; throws std::bad_variant_access when there is one.
    const E& Error() const { return std::get<1>(state_); }

private:
    std::variant<T, E> state_;
};

} // namespace romwire
