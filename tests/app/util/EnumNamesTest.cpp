/*
 * Checks that enum names and values can be looked up both by typed value and by the enumeration's
 * registered name.
 */
#include <gtest/gtest.h>

#include "app/tool/GameLayer.h"
#include "app/util/EnumNames.h"

using GameDll::GameLayer;

TEST(EnumNames, GameLayerNamesAndValues) {
    EXPECT_EQ(EnumNames::GetName(GameLayer::ClickAble), "ClickAble");
    EXPECT_EQ(EnumNames::GetName(GameLayer::Hidden), "Hidden");
    // GameLayer has gaps: 3 lies within its range from 0 to 31 but belongs to no member.
    EXPECT_EQ(EnumNames::GetName(static_cast<GameLayer>(3)), std::nullopt);
    const auto values = EnumNames::GetValues("GameDll.GameLayer");
    ASSERT_EQ(values.size(), 13u);
    EXPECT_EQ(values.front(), 0);
    EXPECT_EQ(values.back(), 31);
    EXPECT_EQ(GameDll::kUILayerMask, 32);
}

TEST(EnumNames, UnknownEnumerationHasNoMembers) {
    EXPECT_TRUE(EnumNames::GetValues("No.Such.Enum").empty());
    EXPECT_EQ(EnumNames::GetName("No.Such.Enum", 0), std::nullopt);
}
