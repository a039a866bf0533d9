// The five-byte debug configuration file.
#include <gtest/gtest.h>

#include "app/shell/DebugConfigFile.h"
#include "platform/core/Debug.h"
#include "support/TempDir.h"

namespace {
using Engine::LogLevel;
using GameDll::DebugConfigFile;
using GameDll::DebugSwitches;

// Checks how the switches are read from and written to a file that holds one byte for each. A
// LoadCase gives the raw bytes, and the parameterised test loads them over Start and compares the
// switches and the numbers of errors and warnings. The bytes stand for enableLog,
// checkUnBoundClass, useQuillonDll, fixBug and pingGuoPreviewVersion in that order; zero reads as
// false and other values, such as 2 or 7, as true. The remaining tests cover the echoed texts, a
// round trip through Create, and a path that cannot be created.
struct LoadCase {
    const char* name;
    std::optional<std::string> bytes;  // none: no file
    DebugSwitches expected;
    int errors;
    int warnings;
};

// Start values differ from every file value below, so each test sees which switches were read.
constexpr DebugSwitches Start{true, false, false, false, false};

class DebugConfigLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(DebugConfigLoadTest, ReadsSwitchesInFileOrder) {
    const LoadCase& c = GetParam();
    TestSupport::TempDir dir;
    const std::string path = dir.String() + "/debug_config.json";
    // Without bytes the folder stays empty, and Load must leave the switches as they were without
    // logging anything.
    if (c.bytes) {
        dir.Write("debug_config.json", *c.bytes);
    }
    DebugSwitches switches = Start;
    Engine::LogCapture log;
    DebugConfigFile::Load(path, switches);
    EXPECT_EQ(switches.enableLog, c.expected.enableLog);
    EXPECT_EQ(switches.checkUnBoundClass, c.expected.checkUnBoundClass);
    EXPECT_EQ(switches.useQuillonDll, c.expected.useQuillonDll);
    EXPECT_EQ(switches.fixBug, c.expected.fixBug);
    EXPECT_EQ(switches.pingGuoPreviewVersion, c.expected.pingGuoPreviewVersion);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), c.errors);
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), c.warnings);
}

// The lengths are explicit because a zero byte would otherwise end the text. A full file echoes
// its first four switches as 4 warnings, but a non-zero fifth byte silences them, so FifthByteSet
// expects 0. ThreeBytes sets the first three switches, leaves the other two at their Start values,
// and logs one error and no echo. In the seven-byte case the last two bytes change nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, DebugConfigLoadTest,
    ::testing::Values(
        LoadCase{"Missing", std::nullopt, Start, 0, 0},
        LoadCase{"FiveBytes", std::string("\0\1\1\1\0", 5), {false, true, true, true, false}, 0, 4},
        LoadCase{"ThreeBytes", std::string("\0\2\1", 3), {false, true, true, false, false}, 1, 0},
        LoadCase{"FifthByteSet", std::string("\0\1\1\1\7", 5), {false, true, true, true, true}, 0, 0},
        LoadCase{
            "ExtraBytesIgnored", std::string("\0\1\1\1\0\1\1", 7), {false, true, true, true, false}, 0, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DebugConfigFileTest, EchoWarningsInOrder) {
    TestSupport::TempDir dir;
    dir.Write("debug_config.json", std::string("\1\0\1\0\0", 5));
    DebugSwitches switches;
    Engine::LogCapture log;
    DebugConfigFile::Load(dir.String() + "/debug_config.json", switches);
    // The bytes 1 0 1 0 echo as True, False, True, False. The fifth is 0, which keeps the echo on,
    // and is not echoed itself.
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              (std::vector<std::string>{"是否显示Log：True", "是否检测边界：False", "是否使用Quillon：True",
                                        "是否修复错误：False"}));
}

TEST(DebugConfigFileTest, CreateThenLoadReproducesEverySwitch) {
    TestSupport::TempDir dir;
    const std::string path = dir.String() + "/debug_config.json";
    // The old content is longer than five bytes, so the exact comparison below fails if Create
    // overwrites without truncating.
    dir.Write("debug_config.json", "longer old content");
    const DebugSwitches saved{true, false, true, false, true};
    DebugConfigFile::Create(path, saved);
    EXPECT_EQ(TestSupport::ReadFile(path), std::string("\1\0\1\0\1", 5));
    // Every start value is the opposite of the saved one, so a switch that Load skips shows up as
    // a mismatch.
    DebugSwitches loaded{false, true, false, true, false};
    DebugConfigFile::Load(path, loaded);
    EXPECT_EQ(loaded.enableLog, true);
    EXPECT_EQ(loaded.checkUnBoundClass, false);
    EXPECT_EQ(loaded.useQuillonDll, true);
    EXPECT_EQ(loaded.fixBug, false);
    EXPECT_EQ(loaded.pingGuoPreviewVersion, true);
}

TEST(DebugConfigFileTest, CreateFailureIsLogged) {
    TestSupport::TempDir dir;
    Engine::LogCapture log;
    // The parent folders do not exist, so the file cannot be opened. Create must log that and
    // return normally.
    DebugConfigFile::Create(dir.String() + "/missing/folder/debug_config.json", DebugSwitches{});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot create the debug configuration file"));
}

}  // namespace
