#pragma once

// The message of the exception that an action is expected to throw, so that
// a test can hold it against the text it must be.

#include "remap_error.h"

#include <gtest/gtest.h>

#include <string>

namespace romwire::test {

// The what() of the Error that `action` throws; a test failure, and an
// empty text, when it throws nothing.
template <typename Error, typename Action>
std::string FailureOf(Action action)
{
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    ADD_FAILURE() << "nothing was thrown";
    return {};
}

// The same for a RemapError, which must also be of `kind`.
template <typename Action>
std::string FailureOf(Action action, enum RemapError::Kind kind)
{
    try {
        action();
    } catch (const RemapError& error) {
        EXPECT_EQ(error.Kind(), kind) << error.what();
        return error.what();
    }
    ADD_FAILURE() << "no RemapError was thrown";
    return {};
}

} // namespace romwire::test
