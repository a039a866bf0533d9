/*
 * Checks the launcher's command-line parser in-process, without starting the launcher: an argument
 * list goes in, and either filled options or an empty result with an error text comes out. One
 * test covers accepted lists and the defaults behind omitted options, the other pairs faulty lists
 * with text their error must contain.
 */
#include <gtest/gtest.h>

#include "main/LauncherOptions.h"

namespace {

using Launcher::ParseLauncherOptions;
using Strings = std::vector<std::string>;

TEST(LauncherOptionsTest, ReadsEveryOption) {
    std::string error;
    const auto options = ParseLauncherOptions({"--headless", "--frames", "3", "--data-dir", "/tmp/x"}, error);
    // A refusal has to stop the test here, because the lines below dereference the result.
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->headless);
    EXPECT_EQ(options->frames, 3);
    EXPECT_EQ(options->dataDir, "/tmp/x");

    const auto defaults = ParseLauncherOptions({}, error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_FALSE(defaults->headless);
    // -1 means no --frames was given; the parser refuses "--frames -1", so the two cannot be
    // confused.
    EXPECT_EQ(defaults->frames, -1);
    EXPECT_EQ(defaults->dataDir, Launcher::DefaultDataDir());
    EXPECT_EQ(defaults->battle, Launcher::BattleKind::Main);
    EXPECT_EQ(defaults->stage, 1);

    const auto campaign =
        ParseLauncherOptions({"--battle", "campaign", "--stage", "99", "--seed", "3"}, error);
    ASSERT_TRUE(campaign) << error;
    EXPECT_EQ(campaign->battle, Launcher::BattleKind::Campaign);
    EXPECT_EQ(campaign->stage, 99);  // a stage without a row is the battle's to refuse, not the parser's
    EXPECT_EQ(campaign->seed, 3u);
    const auto firstStage = ParseLauncherOptions({"--battle", "campaign"}, error);
    ASSERT_TRUE(firstStage) << error;
    EXPECT_EQ(firstStage->stage, 1);
}

TEST(LauncherOptionsTest, RefusesFaultyArguments) {
    // The --stage rows pin both ends of its range: 0 is too low, and 2147483648 is one past the
    // largest signed 32-bit value. Even a valid 2 is refused without --battle campaign.
    const std::pair<Strings, const char*> cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "-1"}, "--frames needs a whole number"},
        {{"--frames", "3x"}, "--frames needs a whole number"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--fast"}, "unknown option \"--fast\""},
        {{"--battle", "pass"}, "--battle needs main, master or campaign"},
        {{"--battle", "campaign", "--stage", "0"}, "--stage needs a whole number above 0"},
        {{"--battle", "campaign", "--stage", "2147483648"}, "--stage needs a whole number above 0"},
        {{"--battle", "campaign", "--stage"}, "--stage needs a value"},
        {{"--stage", "2"}, "--stage goes with --battle campaign"},
        {{"--battle", "master", "--stage", "2"}, "--stage goes with --battle campaign"},
        {{"--replay", "x.pass", "--stage", "2"}, "--stage goes with --battle campaign"},
    };
    for (const auto& [arguments, expected] : cases) {
        // Declared per case so that an earlier message cannot satisfy the search below.
        std::string error;
        EXPECT_FALSE(ParseLauncherOptions(arguments, error)) << expected;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    }
}

}  // namespace
