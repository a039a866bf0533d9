#include <gtest/gtest.h>

#include "main/LauncherOptions.h"

namespace {

using Launcher::ParseLauncherOptions;
using Strings = std::vector<std::string>;

TEST(LauncherOptionsTest, ReadsEveryOption) {
    std::string error;
    const auto options = ParseLauncherOptions({"--headless", "--frames", "3", "--data-dir", "/tmp/x"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->frames, 3);
    EXPECT_EQ(options->dataDir, "/tmp/x");

    const auto defaults = ParseLauncherOptions({}, error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_FALSE(defaults->headless);
    EXPECT_EQ(defaults->frames, -1);
    EXPECT_EQ(defaults->dataDir, Launcher::DefaultDataDir());
}

TEST(LauncherOptionsTest, RefusesFaultyArguments) {
    const std::pair<Strings, const char*> cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-1"}, "--frames needs a whole number"},
        {{"--frames", "3x"}, "--frames needs a whole number"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--fast"}, "unknown option \"--fast\""},
    };
    for (const auto& [arguments, expected] : cases) {
        std::string error;
        EXPECT_FALSE(ParseLauncherOptions(arguments, error)) << expected;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

}  // namespace
