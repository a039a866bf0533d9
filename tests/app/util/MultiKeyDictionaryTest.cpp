/*
 * Shows that indexing the two-level dictionary inserts a missing outer key, while ContainsKey only
 * looks.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/util/MultiKeyDictionary.h"

TEST(MultiKeyDictionary, ReadingANewKeyAddsAnEmptyInnerMap) {
    MultiKeyDictionary<int, std::string, int> dictionary;
    EXPECT_TRUE(dictionary[7].empty());
    EXPECT_EQ(dictionary.size(), 1u);
}

TEST(MultiKeyDictionary, ContainsKeyCreatesNothing) {
    MultiKeyDictionary<int, std::string, int> dictionary;
    dictionary[1]["a"] = 5;
    EXPECT_TRUE(dictionary.ContainsKey(1, "a"));
    EXPECT_FALSE(dictionary.ContainsKey(1, "b"));
    // Outer key 2 is missing altogether; the size check below shows that asking for it did not
    // insert it.
    EXPECT_FALSE(dictionary.ContainsKey(2, "a"));
    EXPECT_EQ(dictionary.size(), 1u);
}
