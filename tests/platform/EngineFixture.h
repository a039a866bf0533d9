#pragma once
/// A headless runtime (manual clock, 1/60 s per frame) around each test, torn down afterwards so no
/// object, routine or setting leaks into the next test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Runtime.h"

namespace EngineTest {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { Engine::Application::Reset(); }
    void TearDown() override {
        runtime.Shutdown();
        Engine::Application::Reset();
    }

    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
};

/// Lines written by the recording components of a test, in order.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

}  // namespace EngineTest
