/*
 * Runs the whole patcher against real folders and a loopback server and judges it by what it
 * leaves behind: files, requested paths, its state and the version handed to the main object. A
 * test lays out the folders, scripts failures if it needs them, then calls MakePatcher and Run.
 * After that patcher.Get() is null if the game was started, while a patcher that gave up is still
 * there in WaitExitGame. Several tests rest on one rule: a new set of files replaces the old one
 * as a whole or not at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "PatchFixture.h"
#include "framework/patch/BackUpdateManager.h"
#include "framework/res/CoreTool.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"

using PatchTest::ListOf;
using PatchTest::Md5;
using State = ZEL::UpdateManager::UpdateState;

namespace {
const std::vector<ZEL::UpdateManager::CopyData> PackagedCopies = {{"versionconfig.json", 1},
                                                                  {"data/a.txt", 1}};

class UpdateManagerTest : public PatchTest::PatchFixture {
protected:
    /// An installed client at resource version 1 with files a and b.
    void InstalledClient() {
        // The packaged and the stored version are equal, so the start neither wipes the folder nor
        // counts as a new app.
        Packaged("versionconfig.json", VersionText(1, 1));
        Persistent("local_versionconfig.json", VersionText(1, 1));
        Persistent("data/a.txt", "a1");
        Persistent("data/b.txt", "b1");
        // The list matches the files just written, so only what the server changes can lead to a
        // download.
        Persistent("local_filelist.json", ListOf({{"data/a.txt", "a1"}, {"data/b.txt", "b1"}}));
    }
    /// Resource version 2 on the server: a unchanged, b changed, c new.
    void ServerAtVersionTwo() {
        Server("version.txt", VersionText(1, 2));
        // The unchanged file is served too, so a needless request for it would succeed and show up
        // only in FileRequests.
        Server("patch/2/data/a.txt", "a1");
        Server("patch/2/data/b.txt", "b2 changed");
        // The blank in the name makes the patcher encode the URL.
        Server("patch/2/data/c d.txt", "c2 new");
        Server("patch/2/filelist.json",
               ListOf({{"data/a.txt", "a1"}, {"data/b.txt", "b2 changed"}, {"data/c d.txt", "c2 new"}}));
    }
    std::vector<std::string> FileRequests() {
        std::vector<std::string> files;
        for (const std::string& path : server->Requests()) {
            // Keeps order and repeats, so retries can be counted. The file list and the optional
            // files lie outside this prefix and are left out.
            if (path.starts_with("/patch/2/data/")) {
                files.push_back(path);
            }
        }
        return files;
    }
};
}  // namespace

TEST_F(UpdateManagerTest, FirstStartCopiesPackagedFilesAndEqualVersionsNeedNoList) {
    Packaged("versionconfig.json", VersionText(1, 1));
    Packaged("data/a.txt", "packaged a");
    Server("version.txt", VersionText(1, 1));
    MakePatcher(PackagedCopies, true);
    Run();
    EXPECT_EQ(patcher.Get(), nullptr);
    EXPECT_EQ(ReadPersistent("data/a.txt"), "packaged a");
    EXPECT_EQ(ReadPersistent("local_versionconfig.json"), VersionText(1, 1));
    // With equal versions the version file is the only thing asked for; a request for
    // filelist.json would fail here.
    EXPECT_EQ(server->Requests(), std::vector<std::string>{"/version.txt"});
    // The versions are packed into one number: app 1 and resource 1 give 10001, and app 2 with
    // resource 1 gives 20001 in a later test.
    EXPECT_EQ(receiver->received, 10001);
    EXPECT_TRUE(receiver->gameObject()->activeSelf());
}

TEST_F(UpdateManagerTest, WithUpdatesOffTheGameStartsWithTheUnsetVersion) {
    Packaged("versionconfig.json", VersionText(1, 1));
    MakePatcher({{"versionconfig.json", 1}}, false);
    Run();
    // The largest int32 value, which the game gets when no update check was made.
    EXPECT_EQ(receiver->received, 2147483647);
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(UpdateManagerTest, AnotherPackagedAppVersionWipesThePersistentFolder) {
    Packaged("versionconfig.json", VersionText(2, 1));
    Packaged("data/a.txt", "new app a");
    // The stored resource version 5 is higher than the packaged 1, but the differing app version
    // decides.
    Persistent("local_versionconfig.json", VersionText(1, 5));
    Persistent("data/a.txt", "old a");
    // This file is neither packaged nor in the copy list, so it goes only if the folder is really
    // wiped and not just written over.
    Persistent("data/stale.txt", "stale");
    Server("version.txt", VersionText(2, 1));
    MakePatcher(PackagedCopies, true);
    Run();
    EXPECT_FALSE(PersistentExists("data/stale.txt"));
    EXPECT_EQ(ReadPersistent("data/a.txt"), "new app a");
    EXPECT_EQ(receiver->received, 20001);
}

TEST_F(UpdateManagerTest, VersionBumpDownloadsExactlyTheChangedFiles) {
    InstalledClient();
    ServerAtVersionTwo();
    // Two refusals and then the file make three requests for b, which is still within the allowed
    // attempts.
    server->Script("/patch/2/data/b.txt", {.statusTimes = 2});
    MakePatcher({{"versionconfig.json", 1}}, true);
    Run();
    EXPECT_EQ(patcher.Get(), nullptr);
    // The server sees the names decoded; the patcher sent "c%20d.txt".
    EXPECT_EQ(FileRequests(), (std::vector<std::string>{"/patch/2/data/b.txt", "/patch/2/data/b.txt",
                                                        "/patch/2/data/b.txt", "/patch/2/data/c d.txt"}));
    EXPECT_EQ(ReadPersistent("data/b.txt"), "b2 changed");
    EXPECT_EQ(ReadPersistent("data/c d.txt"), "c2 new");
    EXPECT_FALSE(PersistentExists("data/b.txt_temp"));
    // The stored list must describe the new set, or the next start would compare against the old
    // one.
    EXPECT_EQ(ReadPersistent("local_filelist.json"),
              ListOf({{"data/a.txt", "a1"}, {"data/b.txt", "b2 changed"}, {"data/c d.txt", "c2 new"}}));
    EXPECT_EQ(receiver->received, 10002);
    // Progress went up file by file while downloading.
    EXPECT_NE(std::ranges::find(logs, "Progress:0.500000"), logs.end());
    // Two files are fetched, so the steps are 1/2 and 2/2; the unchanged a.txt is not counted.
    EXPECT_NE(std::ranges::find(logs, "Progress:1.000000"), logs.end());
}

TEST_F(UpdateManagerTest, FifthFailedAttemptEndsInTheErrorDialogAndKeepsTheOldFiles) {
    InstalledClient();
    ServerAtVersionTwo();
    // Five refusals use up every attempt for this file, where the two in the test above do not.
    server->Script("/patch/2/data/c d.txt", {.statusTimes = 5});
    MakePatcher({{"versionconfig.json", 1}}, true);
    Run();
    ASSERT_NE(patcher.Get(), nullptr);
    EXPECT_EQ(patcher.Get()->GetState(), State::WaitExitGame);
    EXPECT_EQ(std::ranges::count(FileRequests(), std::string("/patch/2/data/c d.txt")), 5);
    EXPECT_TRUE(DialogShown());
    // b.txt itself could be downloaded, but it must not be put in place while another file of the
    // set is missing.
    EXPECT_EQ(ReadPersistent("data/b.txt"), "b1");
    EXPECT_FALSE(PersistentExists("data/c d.txt"));
    // The old version stays recorded, so the next start finds the update again.
    EXPECT_EQ(ReadPersistent("local_versionconfig.json"), VersionText(1, 1));
}

TEST_F(UpdateManagerTest, WrongSizeOrMd5IsNeverStored) {
    InstalledClient();
    ServerAtVersionTwo();
    // The list promises other bytes than the server sends, at the same size and at another size.
    Server("patch/2/filelist.json",
           "data/b.txt," + Md5("b2 changeX") + ",10\ndata/c d.txt," + Md5("c2 new") + ",5\n");
    MakePatcher({{"versionconfig.json", 1}}, true);
    Run();
    EXPECT_EQ(patcher.Get()->GetState(), State::WaitExitGame);
    // The body has the promised 10 bytes but another hash, so the size alone is not enough.
    EXPECT_EQ(ReadPersistent("data/b.txt"), "b1");
    // Here the hash is right, but "c2 new" has 6 bytes where the list says 5.
    EXPECT_FALSE(PersistentExists("data/c d.txt"));
}

TEST_F(UpdateManagerTest, ServerVersionFileThatCannotBeParsedIsAnError) {
    InstalledClient();
    Server("version.txt", "appversion,one\n");
    MakePatcher({{"versionconfig.json", 1}}, true);
    Run();
    EXPECT_EQ(patcher.Get()->GetState(), State::WaitExitGame);
    // -1 is the receiver's starting value, so the game was never given a version.
    EXPECT_EQ(receiver->received, -1);
}

TEST_F(UpdateManagerTest, NewAppOpensOnlyAnHttpsPage) {
    InstalledClient();
    Server("version.txt", VersionText(3, 1));
    MakePatcher({{"versionconfig.json", 1}}, true);
    Run();
    ASSERT_TRUE(DialogShown());
    Click(0);
    // The address is the appdownload_url of the server's version text; the log line shows that it
    // was opened.
    EXPECT_NE(std::ranges::find(logs, "open in browser: https://example.invalid/app"), logs.end());
}

class HostileFileList : public UpdateManagerTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(HostileFileList, IsRefusedWholeAndWritesNothing) {
    InstalledClient();
    ServerAtVersionTwo();
    // The first entry is a good one. If entries were judged one by one, b.txt would still be
    // fetched.
    Server("patch/2/filelist.json", ListOf({{"data/b.txt", "b2 changed"}, {GetParam(), "evil"}}));
    // Counted after the folders are laid out and before the patcher exists, so any difference is
    // the patcher's doing.
    const auto before = std::distance(std::filesystem::recursive_directory_iterator(root.Path()),
                                      std::filesystem::recursive_directory_iterator());
    MakePatcher({{"versionconfig.json", 1}}, true);
    Run();
    EXPECT_EQ(patcher.Get()->GetState(), State::WaitExitGame);
    EXPECT_TRUE(FileRequests().empty());
    // The count of entries would not show an overwritten file, so the content is checked as well.
    EXPECT_EQ(ReadPersistent("data/b.txt"), "b1");
    const auto after = std::distance(std::filesystem::recursive_directory_iterator(root.Path()),
                                     std::filesystem::recursive_directory_iterator());
    // The climbing names would land in the "user" folder, which is under the counted root, so a
    // file written there would change the count.
    EXPECT_EQ(after, before);
}

// The names climb out, are absolute, use a backslash or a drive colon, have empty or dot parts,
// end in a slash or hold a control character. The rest are the patcher's own record files; their
// variants in other case matter because some file systems ignore case.
INSTANTIATE_TEST_SUITE_P(Names, HostileFileList,
                         ::testing::Values("../escape.txt", "/etc/passwd", "data/../../escape.txt",
                                           "data\\b.txt", "c:evil.txt", "data//b.txt", "./data/b.txt",
                                           "data/.", "data/", "local_versionconfig.json",
                                           "local_filelist.json", std::string("data/x\x01.txt"),
                                           "zel_www_zel/downloadfilelist.json", "Local_FileList.json",
                                           "LOCAL_VERSIONCONFIG.JSON", "VersionConfig.json",
                                           "ZEL_WWW_ZEL/DownloadFileList.json"));

TEST_F(UpdateManagerTest, DownloadsInterruptedAtRandomPointsLeaveTheOldSetOrTheNewOne) {
    // A fixed seed, so a failing run can be repeated.
    std::mt19937 random(1234);
    for (int round = 0; round < 4; ++round) {
        // Each round starts again from the old set, whatever the round before left.
        InstalledClient();
        ServerAtVersionTwo();
        const std::string file = round % 2 == 0 ? "/patch/2/data/b.txt" : "/patch/2/data/c d.txt";
        // At most 5 bytes, while the files have 10 and 6, so the body is short whichever file is
        // cut.
        const int64_t cut = std::uniform_int_distribution<int64_t>(0, 5)(random);
        // Five cut bodies use up all attempts, so the round has to end in the error state.
        server->Script(file, {.truncateAt = cut, .truncateTimes = 5});
        MakePatcher({{"versionconfig.json", 1}}, true);
        Run();
        ASSERT_NE(patcher.Get(), nullptr);
        EXPECT_EQ(ReadPersistent("data/b.txt"), "b1");
        EXPECT_FALSE(PersistentExists("data/c d.txt"));
        EXPECT_EQ(ReadPersistent("local_filelist.json"),
                  ListOf({{"data/a.txt", "a1"}, {"data/b.txt", "b1"}}));
        // A patcher that gave up does not go away by itself. It is destroyed here, and one frame
        // is run so that it is gone before the next is made.
        Engine::Object::Destroy(patcher.Get()->gameObject());
        runtime.Frame();
    }
    // The next start with a healthy server installs the new set.
    server->Script("/patch/2/data/b.txt", {});
    server->Script("/patch/2/data/c d.txt", {});
    // The installed files are not laid out again, so this start works from what the last
    // interrupted round left behind.
    MakePatcher({{"versionconfig.json", 1}}, true);
    Run();
    EXPECT_EQ(ReadPersistent("data/b.txt"), "b2 changed");
    EXPECT_EQ(ReadPersistent("data/c d.txt"), "c2 new");
}

TEST_F(UpdateManagerTest, OptionalFilesAreLeftToTheBackgroundDownloaderInReverseOrder) {
    InstalledClient();
    // The flag "true" in the version text is what leaves the zel_www_zel files to the background.
    Server("version.txt", VersionText(1, 2, "true"));
    Server("patch/2/data/b.txt", "b2 changed");
    const std::vector<std::pair<std::string, std::string>> optional = {{"zel_www_zel/A.txt", "optional A"},
                                                                       {"zel_www_zel/B.txt", "optional B"},
                                                                       {"zel_www_zel/C.txt", "optional C"}};
    for (const auto& [name, bytes] : optional) {
        Server("patch/2/" + name, bytes);
    }
    Server(
        "patch/2/filelist.json",
        ListOf({{"data/a.txt", "a1"}, {"data/b.txt", "b2 changed"}, optional[0], optional[1], optional[2]}));
    // B fails once: it is not recorded, and the queue goes on without it.
    server->Script("/patch/2/zel_www_zel/B.txt", {.statusTimes = 1});
    MakePatcher({{"versionconfig.json", 1}}, true);
    Run();
    ASSERT_EQ(patcher.Get(), nullptr);
    // The patcher records optional entries only once their file is present.
    EXPECT_EQ(ReadPersistent("local_filelist.json"),
              ListOf({{"data/a.txt", "a1"}, {"data/b.txt", "b2 changed"}}));
    // The downloader is looked up on the main object, where it must be once the patcher has
    // finished.
    auto* back = receiver->gameObject()->GetComponent<ZEL::BackUpdateManager>();
    ASSERT_NE(back, nullptr);
    back->StartDownload();
    // The second call must neither restart the queue nor double it; the order checked below holds
    // each path once.
    back->StartDownload();
    // Two entries are the end to wait for, because B fails and is not recorded. The frame limit
    // keeps a stuck queue from hanging the test.
    for (int frame = 0; frame < 600 && back->Downloaded().GetFileList().size() < 2; ++frame) {
        runtime.Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::vector<std::string> order;
    for (const std::string& path : server->Requests()) {
        if (path.find("zel_www_zel") != std::string::npos) {
            order.push_back(path);
        }
    }
    // B is asked for once: after its failure the queue moves on to A without the retries the
    // patcher makes.
    EXPECT_EQ(order, (std::vector<std::string>{"/patch/2/zel_www_zel/C.txt", "/patch/2/zel_www_zel/B.txt",
                                               "/patch/2/zel_www_zel/A.txt"}));
    // Entries are listed as their downloads finish, so C stands before A and B is absent.
    EXPECT_EQ(ReadPersistent("zel_www_zel/downloadfilelist.json"), ListOf({optional[2], optional[0]}));
    EXPECT_EQ(ReadPersistent("zel_www_zel/C.txt"), "optional C");
    EXPECT_FALSE(PersistentExists("zel_www_zel/B.txt"));
}

TEST_F(UpdateManagerTest, RefusesARelativePersistentFolder) {
    Engine::Application::SetPersistentDataPath("relative");
    // SetUp has already dropped the cache once, but the path has changed since.
    ZEL::CoreTool::ResetCachedPaths();
    Packaged("versionconfig.json", VersionText(1, 1));
    MakePatcher(PackagedCopies, true);
    Run();
    EXPECT_EQ(patcher.Get()->GetState(), State::WaitExitGame);
    EXPECT_FALSE(std::filesystem::exists("relative/windows"));
    runtime.Shutdown();  // the preferences are saved under the persistent data path: take them away too
    std::filesystem::remove_all("relative");
}

TEST_F(UpdateManagerTest, RepairFromTheErrorDialogWipesTheFolderAndPatchesAgain) {
    InstalledClient();
    ServerAtVersionTwo();
    server->Script("/patch/2/data/c d.txt", {.statusTimes = 5});
    MakePatcher({{"versionconfig.json", 1}}, true);
    Run();
    ASSERT_EQ(patcher.Get()->GetState(), State::WaitExitGame);
    Click(1);  // "我要修复"
    EXPECT_NE(DialogContent().find("确认需要修复"), std::string::npos);
    Click(0);  // "确认"
    // No frame has run since the click, so the wipe is done inside the button's handler.
    EXPECT_FALSE(PersistentExists("data/a.txt"));
    EXPECT_EQ(DialogContent(), "修复成功，点击确认继续游戏。");
    Click(0);
    // The same patcher goes back to its first state; no new one is made.
    EXPECT_EQ(patcher.Get()->GetState(), State::Start);
    Run();
    EXPECT_EQ(patcher.Get(), nullptr);
    // The wipe took a.txt as well and it is not packaged, so it can only have come from the server
    // this time. The five scripted refusals were spent in the first run.
    EXPECT_EQ(ReadPersistent("data/a.txt"), "a1");
    EXPECT_EQ(ReadPersistent("data/c d.txt"), "c2 new");
    EXPECT_EQ(receiver->received, 10002);
}
