// The file list and the version file.
#include <gtest/gtest.h>

#include "framework/patch/FileListInfo.h"
#include "framework/patch/VersionConfig.h"
#include "platform/core/Debug.h"

namespace {
using PatchCommon::FileListInfo;
using PatchCommon::VersionConfig;

TEST(FileListInfoTest, KeepsTheFirstEntryOfANameAndStopsAtAnEmptyLine) {
    FileListInfo list;
    // The text mixes both line ends. The second a.jpg is dropped, so AA and 1 stay, and c.jpg lies
    // behind the empty line and is not read, which leaves two entries.
    ASSERT_TRUE(list.ReadFileList("a.jpg,AA,1\r\nb.jpg,BB,22\na.jpg,CC,3\n\nc.jpg,DD,4\n"));
    ASSERT_EQ(list.GetFileList().size(), 2u);
    EXPECT_EQ(list.Find("a.jpg")->m_FileMd5, "AA");
    EXPECT_EQ(list.Find("a.jpg")->m_FileSize, 1);
    EXPECT_EQ(list.Find("b.jpg")->m_FileSize, 22);
    EXPECT_EQ(list.Find("c.jpg"), nullptr);
}

TEST(FileListInfoTest, AFaultyLineRefusesTheTextAndKeepsTheEntriesHeld) {
    // One line lacks the size field, one has a letter after the digits, and one has an empty size.
    const char* faulty[] = {"a.jpg,AA\n", "a.jpg,AA,12x\n", "a.jpg,AA,\n"};
    for (const char* text : faulty) {
        FileListInfo list;
        ASSERT_TRUE(list.ReadFileList("held.jpg,11,3\n"));
        Engine::LogCapture log;
        // A good line goes before the faulty one. A read that stored entries as it went would
        // leave first.jpg in the list, so this shows that the text is taken whole or not at all.
        EXPECT_FALSE(list.ReadFileList(std::string("first.jpg,00,5\n") + text)) << text;
        ASSERT_EQ(list.GetFileList().size(), 1u) << text;
        EXPECT_NE(list.Find("held.jpg"), nullptr) << text;
        EXPECT_EQ(list.Find("first.jpg"), nullptr) << text;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "file list line refused")) << text;
    }
}

TEST(FileListInfoTest, WritesNamesWithSlashes) {
    FileListInfo list;
    // Add is given backslashes here; the written list must have slashes, whichever of the two
    // steps changes them.
    list.Add({"codeconfig\\ui\\dialgo.jpg", "ab", 7});
    EXPECT_EQ(list.WriteFileList(), "codeconfig/ui/dialgo.jpg,ab,7\n");
}

TEST(VersionConfigTest, WrittenAndReadAgainGivesTheSameValues) {
    VersionConfig written;
    written.m_AppVersion = 3;
    written.m_ResVersion = 12;
    written.m_ServerConfigUrl = "http://a/v.json";
    written.m_PatchUrl = "http://a/p";
    written.m_AppDownloadUrl = "http://a/app";
    written.m_IsFirstConfigFile = "false";
    written.m_zel_www_zel = "true";
    VersionConfig read;
    ASSERT_FALSE(read.Read(written.Write()).has_value());
    // Comparing the two written texts covers each written field at once and needs no comparison of
    // the objects.
    EXPECT_EQ(read.Write(), written.Write());
}

TEST(VersionConfigTest, ReadStopsAtAnEmptyLineAndIgnoresUnknownKeys) {
    VersionConfig config;
    // Blanks round key and value are dropped. "AppVersion" differs in case, counts as an unknown
    // key and leaves the 2 alone, and patch_url stands behind the empty line.
    EXPECT_FALSE(
        config.Read(" appversion , 2 \nAppVersion,9\nresversion,5\nserverconfig_url,u\n\npatch_url,p\n")
            .has_value());
    EXPECT_EQ(config.m_AppVersion, 2);
    EXPECT_EQ(config.m_ResVersion, 5);
    EXPECT_EQ(config.m_ServerConfigUrl, "u");
    EXPECT_EQ(config.m_PatchUrl, "");
}

TEST(VersionConfigTest, NonIntegerVersionsFailTheRead) {
    VersionConfig config;
    // Read gives the error text, or nothing on success; value_or("") turns a wrongly accepted text
    // into a mismatch.
    EXPECT_EQ(config.Read("appversion,x\n").value_or(""), "读取AppVersion失败");
    // The 4 is read before resversion fails, yet it must not reach the object.
    EXPECT_EQ(config.Read("appversion,4\nresversion,y\n").value_or(""), "读取ResVersion失败");
    EXPECT_EQ(config.m_AppVersion, VersionConfig{}.m_AppVersion);  // a refused file changes nothing
    EXPECT_TRUE(config.Read("no comma here\n").has_value());
}

}  // namespace

TEST(VersionConfigTest, AFaultyFileChangesNoField) {
    VersionConfig config;
    ASSERT_FALSE(config.Read("appversion,1\nresversion,2\npatch_url,old\n").has_value());
    // The new patch_url comes before the faulty line, so the old value survives only if fields are
    // set after the whole text has been read.
    EXPECT_EQ(config.Read("patch_url,new\nappversion,x\n"), std::optional<std::string>("读取AppVersion失败"));
    EXPECT_EQ(config.m_AppVersion, 1);
    EXPECT_EQ(config.m_PatchUrl, "old");
}
