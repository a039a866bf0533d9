/*
 * Checks that both AppendLineEx forms add to the existing text and end it with "\r\n" on every
 * platform.
 */
#include <gtest/gtest.h>

#include "app/util/MyExtensionMethods.h"

TEST(MyExtensionMethods, AppendLineExEndsEveryLineWithCarriageReturnAndLineFeed) {
    std::string builder = "x";
    MyExtensionMethods::AppendLineEx(builder);
    MyExtensionMethods::AppendLineEx(builder, "line");
    EXPECT_EQ(builder, "x\r\nline\r\n");
    MyExtensionMethods::Clear(builder);
    EXPECT_TRUE(builder.empty());
}
