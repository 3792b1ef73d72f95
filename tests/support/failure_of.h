// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The exception that an action is expected to throw, so that a test can hold
// its facts against what they must be.

#include "user_error.h"

#include <gtest/gtest.h>

#include <optional>

namespace romwire::test {

// The Error that `action` throws; a test failure, and none, when it throws
// nothing.
template <typename Error, typename Action>
std::optional<Error> FailureOf(Action action)
{
    try {
        action();
    } catch (const Error& error) {
        return error;
    }
    ADD_FAILURE() << "nothing was thrown";
    return std::nullopt;
}

// The same for a UserError, which must also be of `kind`.
template <typename Action>
std::optional<UserError> FailureOf(Action action, UserError::Failure kind)
{
    std::optional<UserError> error = FailureOf<UserError>(action);
    if (error) {
        EXPECT_EQ(error->Kind(), kind) << error->what();
    }
    return error;
}

} // namespace romwire::test
