#pragma once
/// The hook of every scripted match test: reads the engine log sink from its construction on and fails the
/// running test, quoting the lines, when an error-level line reached it. A battle logs its faults and plays
/// on, so a golden hash alone would freeze them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Debug.h"

namespace UnitsTest {

class NoErrorLines {
public:
    NoErrorLines() = default;
    ~NoErrorLines() {
        for (const std::string& line : Errors()) ADD_FAILURE() << "error logged: " << line;
    }
    NoErrorLines(const NoErrorLines&) = delete;
    NoErrorLines& operator=(const NoErrorLines&) = delete;

    /// The error lines logged so far.
    std::vector<std::string> Errors() const { return m_Log.Texts(Engine::LogLevel::Error); }

private:
    Engine::LogCapture m_Log;
};

}  // namespace UnitsTest
