/*
 * Checks where a table's text comes from when the UI tree runs on asset bundles: a patched file,
 * then the table's bundle, then the built-in table. A test writes built-in tables, adds bundles,
 * starts the tree with StartUiTree and then calls DataManager::Init, after which ValueOf tells
 * which source served. Bundles have to be added before the start because the manifest is written
 * there. Bundles read for tables must not stay loaded.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ConfigFixture.h"
#include "framework/res/Res.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/Resources.h"
#include "platform/core/Debug.h"
#include "platform/core/FileIO.h"
#include "platform/core/GameObject.h"
#include "framework/res/BundleTreeFixture.h"

namespace {
using ConfigTest::Header;
using Engine::LogLevel;
using GameDll::DataManager;
using ResTest::Text;

/// The tables' bundles of the UI tree, read through its bundle manager once the tree has started.
class TableBundles : public ResTest::BundleTreeFixture {
protected:
    // The base fixture goes first, and the settings here are laid over it; TearDown undoes them
    // before the base tears down its tree.
    void SetUp() override {
        BundleTreeFixture::SetUp();
        inner = "codeconfig";
        m_PreviousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(m_BuiltIn.String());
        DataManager::Reset();
        ConfigTest::ForgetEveryRowClass();
        Engine::Object::DontDestroyOnLoad(Engine::GameObject::Create("GameMain"));
        ZEL::UIRes::BundleModeSource = [] { return true; };
    }
    void TearDown() override {
        DataManager::Reset();
        ConfigTest::ForgetEveryRowClass();
        Engine::Resources::SetRoot(m_PreviousRoot);
        BundleTreeFixture::TearDown();
    }
    /// Starts the UI tree over the bundles added so far.
    void StartUiTree() {
        WriteManifest();
        // The optional tells a callback that has not come yet from one that reported failure. The
        // callback refers to this local, so the function has to wait for it.
        std::optional<bool> ready;
        ZEL::UIRes::Initialize([&ready](bool ok) { ready = ok; });
        ASSERT_TRUE(RunUntil([&ready] { return ready.has_value(); }));
        ASSERT_TRUE(*ready);
    }
    // The bundle holds one text named like the table, with a single row of key 1 whose second cell
    // names the source.
    void AddTable(const std::string& name, const std::string& value, bool persistent = false) {
        AddBundle("config/" + name + ".jpg", {Text(name, Header("int") + "1," + value + "\n")}, {},
                  persistent);
    }
    void WriteBuiltIn(const std::string& name, const std::string& text) {
        m_BuiltIn.Write("config/" + name + ".csv", text);
    }
    std::string ValueOf(const std::string& table) {
        // BeginRead wants the file name with its extension, and the int key 1 selects the int32
        // store. A table or row that is not there gives the word missing instead of a crash.
        const GameDll::Row* row = DataManager::BeginRead(table + ".csv", 1);
        return row != nullptr ? row->at(1) : "missing";
    }

    TestSupport::TempDir m_BuiltIn;

private:
    std::string m_PreviousRoot;
};

// One table for each way of choosing: t_a has a patched file, t_b a packaged bundle, t_c a patched
// and a packaged bundle, t_d a bundle without its text and t_e no bundle. The built-in copy exists
// for the five of them, so a wrong choice shows as a wrong value, not as a missing row.
TEST_F(TableBundles, PatchedFileThenTableBundleThenBuiltInTableAndNoBundleStaysLoaded) {
    WriteBuiltIn("t_tableBean",
                 "t_id,t_csv\nid,csv\nint32,string\nall,all\n1,t_a\n2,t_b\n3,t_c\n4,t_d\n5,t_e\n");
    for (const char* name : {"t_a", "t_b", "t_c", "t_d", "t_e"}) {
        WriteBuiltIn(name, Header("int") + "1,built-in\n");
    }
    AddTable("t_a", "packaged");
    AddTable("t_b", "packaged");
    AddTable("t_c", "packaged");
    AddTable("t_c", "downloaded", true);  // the patched bundle wins over the packaged one
    AddBundle("config/t_d.jpg", {Text("other", "x")});
    StartUiTree();
    std::string error;
    ASSERT_TRUE(Engine::WriteFileAtomically(PersistentFolder() + "config/t_a.csv",
                                            Header("int") + "1,patched file\n", error))
        << error;

    // The capture starts after the tree is up, so the counts below cover the loading of the tables
    // alone.
    Engine::LogCapture log;
    DataManager::Init();
    EXPECT_EQ(ValueOf("t_a"), "patched file");
    EXPECT_EQ(ValueOf("t_b"), "packaged");
    EXPECT_EQ(ValueOf("t_c"), "downloaded");
    EXPECT_EQ(ValueOf("t_d"), "built-in");  // its bundle holds no text of the table's name
    EXPECT_EQ(ValueOf("t_e"), "built-in");  // the manifest lists no bundle for it
    EXPECT_EQ(log.Count(LogLevel::Warning, "config/t_d.jpg holds no such text"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "t_e"), 0);
    // Read at once: no request went out through the frame-stepped transport, and nothing stays held.
    EXPECT_EQ(transport.Count("config/t_b.jpg"), 0);
    EXPECT_TRUE(ZEL::UIRes::HeldBundles().empty());
    EXPECT_TRUE(LoadedBundles().empty());
}

TEST_F(TableBundles, ACorruptTableBundleIsLoggedAndTheBuiltInTableServes) {
    WriteBuiltIn("t_tableBean", "t_id,t_csv\nid,csv\nint32,string\nall,all\n1,t_a\n");
    WriteBuiltIn("t_a", Header("int") + "1,built-in\n");
    AddTable("t_a", "packaged");
    StartUiTree();
    std::string error;
    // The bundle is overwritten after the start, so the manifest still lists it and the failure
    // comes from opening the file.
    ASSERT_TRUE(Engine::WriteFileAtomically(PackagedFolder() + "config/t_a.jpg", "not a bundle", error));

    Engine::LogCapture log;
    DataManager::Init();
    EXPECT_EQ(ValueOf("t_a"), "built-in");
    EXPECT_EQ(log.Count(LogLevel::Error, "config/t_a.jpg\" is not a loadable bundle"), 1);
    // A bundle that failed to open must leave no hold behind.
    EXPECT_TRUE(ZEL::UIRes::HeldBundles().empty());
}

TEST_F(TableBundles, BeforeTheUiTreeHasStartedTheBundlesAreNotRead) {
    WriteBuiltIn("t_tableBean", "t_id,t_csv\nid,csv\nint32,string\nall,all\n1,t_a\n");
    WriteBuiltIn("t_a", Header("int") + "1,built-in\n");
    AddTable("t_a", "packaged");
    // The manifest and the bundle are in place and just the start is left out, so nothing else can
    // explain the built-in value.
    WriteManifest();
    DataManager::Init();
    EXPECT_EQ(ValueOf("t_a"), "built-in");
}

}  // namespace
