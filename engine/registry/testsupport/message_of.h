#pragma once
// The message of the exception a test expects.

#include <QString>

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// The message of the exception of type E that `action` raises; fails the test
// when it raises nothing.
template <class E>
QString messageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const E &error) {
        return error.message();
    }
    ADD_FAILURE() << "no exception raised";
    return QString();
}

} // namespace testsupport
