/*
 * Writes small asset bundles in memory with WriteBundle, loads them from a file, from memory or
 * across frames, and checks what comes out or which error is logged. The corrupt cases start from
 * well-formed bytes, cut them short, extend them or patch a field, and expect a refusal with a
 * matching reason. Loaded bundles are held outside the test objects and a name that is still
 * loaded is refused, so BundleTest unloads everything after each test. A LogCapture has to exist
 * before the call whose messages it is to see.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "EngineFixture.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/AssetBundleManifest.h"
#include "platform/assets/BundleFormat.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/SceneManager.h"
#include "support/TempDir.h"

namespace EngineTest {
namespace {

using Engine::AssetBundle;
using Engine::BundleEntryKind;
using Engine::BundleInput;
using Engine::LogLevel;

// Holds one entry for each of four kinds; the tests compare the names in this order. The blob is
// built with an explicit length because its first byte is zero: a plain literal would end there
// and leave the blob empty.
std::string SampleBundle() {
    return Engine::WriteBundle("ui/sample.jpg",
                               {{BundleEntryKind::Text, "readme", "hello"},
                                {BundleEntryKind::Bytes, "blob", std::string("\0\1\2", 3)},
                                {BundleEntryKind::Template, "sample", R"({"name": "Made"})"},
                                {BundleEntryKind::Scene, "bundled", R"({"objects": [{"name": "B"}]})"}});
}

class BundleTest : public EngineFixture {
protected:
    // Two tests load the same bundle name, so a bundle left behind could make the next load fail.
    // The base TearDown shuts the runtime down, which is why the bundles are unloaded before it.
    void TearDown() override {
        AssetBundle::UnloadAllAssetBundles(true);
        EngineFixture::TearDown();
    }
    TestSupport::TempDir folder;
};

TEST_F(BundleTest, AssetsAndScenesComeOutAsWritten) {
    const auto path = folder.Write("sample.jpg", SampleBundle());
    auto bundle = AssetBundle::LoadFromFile(path.string());
    ASSERT_NE(bundle, nullptr);
    // The name comes from the bytes of the bundle, not from the file, which is called just
    // sample.jpg.
    EXPECT_EQ(bundle->name(), "ui/sample.jpg");
    // Asset names keep the order in which they were written and leave out the scene, which is
    // listed separately.
    EXPECT_EQ(bundle->GetAllAssetNames(), (std::vector<std::string>{"readme", "blob", "sample"}));
    EXPECT_EQ(bundle->GetAllScenePaths(), (std::vector<std::string>{"bundled"}));
    EXPECT_EQ(bundle->LoadAsset<Engine::TextAsset>("readme")->text(), "hello");
    EXPECT_EQ(bundle->LoadAsset<Engine::TextAsset>("blob")->bytes(), std::string("\0\1\2", 3));
    EXPECT_EQ(bundle->LoadAsset("missing"), nullptr);
    auto made = bundle->LoadAsset<Engine::ObjectTemplate>("sample");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Instantiate()->name(), "Made");

    // The scene is found by name while its bundle is loaded; after the Unload further down,
    // SceneExists no longer knows it.
    ASSERT_TRUE(Engine::SceneManager::LoadScene("bundled"));
    EXPECT_NE(Engine::GameObject::Find("B"), nullptr);

    // Only one bundle of a name at a time; after Unload it can be loaded again.
    Engine::LogCapture log;
    EXPECT_EQ(AssetBundle::LoadFromFile(path.string()), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "a bundle named \"ui/sample.jpg\" is already loaded"));
    bundle->Unload(false);
    EXPECT_FALSE(Engine::SceneManager::SceneExists("bundled"));
    EXPECT_NE(AssetBundle::LoadFromFile(path.string()), nullptr);
}

TEST_F(BundleTest, AsynchronousLoadsFinishInALaterFrame) {
    const auto path = folder.Write("sample.jpg", SampleBundle());
    auto request = AssetBundle::LoadFromFileAsync(path.string());
    // Even for a file that exists, the request is not done when it is returned. One frame finishes
    // it, so a caller has to wait for isDone before using the bundle.
    EXPECT_FALSE(request->isDone());
    runtime.Frame();
    ASSERT_TRUE(request->isDone());
    ASSERT_NE(request->assetBundle(), nullptr);
    auto assetRequest = request->assetBundle()->LoadAssetAsync("readme");
    EXPECT_FALSE(assetRequest->isDone());
    runtime.Frame();
    ASSERT_TRUE(assetRequest->isDone());
    // The request hands back a general asset pointer, so the text can be read only after a cast.
    EXPECT_EQ(std::dynamic_pointer_cast<Engine::TextAsset>(assetRequest->asset())->text(), "hello");

    Engine::LogCapture log;
    // A failed load finishes too: the request becomes done with a null bundle. Code waiting for
    // isDone therefore does not hang, but it has to check the pointer.
    auto missing = AssetBundle::LoadFromFileAsync((folder.Path() / "none.jpg").string());
    runtime.Frame();
    EXPECT_TRUE(missing->isDone());
    EXPECT_EQ(missing->assetBundle(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unable to open bundle file"));
}

TEST_F(BundleTest, ManifestListsBundlesInOrderWithHashesAndDependencies) {
    const auto hashA = Engine::Hash128::Compute("a");
    // The names are not in alphabetical order, so the comparison below tells the written order
    // from a sorted one.
    const std::string text =
        Engine::AssetBundleManifest::Write({{"ui/a.jpg", hashA, {"shader/s.jpg", "ui/common.jpg"}},
                                            {"ui/common.jpg", {}, {"shader/s.jpg"}},
                                            {"shader/s.jpg", {}, {}}});
    // The manifest travels as an entry of an ordinary bundle. The second argument is the label
    // that load errors are reported under.
    auto manifestBundle = AssetBundle::LoadFromMemory(
        Engine::WriteBundle("windows", {{BundleEntryKind::Manifest, "AssetBundleManifest", text}}),
        "windows");
    ASSERT_NE(manifestBundle, nullptr);
    auto manifest = manifestBundle->LoadAsset<Engine::AssetBundleManifest>("AssetBundleManifest");
    ASSERT_NE(manifest, nullptr);
    EXPECT_EQ(manifest->GetAllAssetBundles(),
              (std::vector<std::string>{"ui/a.jpg", "ui/common.jpg", "shader/s.jpg"}));
    EXPECT_EQ(manifest->GetDirectDependencies("ui/a.jpg"),
              (std::vector<std::string>{"shader/s.jpg", "ui/common.jpg"}));
    // shader/s.jpg is reached twice, directly and through ui/common.jpg, yet it appears once in
    // the result.
    EXPECT_EQ(manifest->GetAllDependencies("ui/a.jpg"),
              (std::vector<std::string>{"shader/s.jpg", "ui/common.jpg"}));
    EXPECT_EQ(manifest->GetAssetBundleHash("ui/a.jpg"), hashA);
    EXPECT_EQ(hashA.ToString(), "0cc175b9c0f1b6a831c399e269772661");  // MD5 of "a"
    EXPECT_FALSE(manifest->GetAssetBundleHash("unknown").isValid());
}

TEST_F(BundleTest, FaultyManifestsAreRefusedWithTheReason) {
    // Each pair holds a manifest text and a fragment of the reason expected for it. JSON that is
    // cut off gives the same reason as JSON of the wrong shape. In the three-bundle case a needs
    // b, b needs c and c needs a, so the loop shows only when dependencies are followed all the
    // way round.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"bundles\": [", "expected a JSON object"},
        {R"({"list": []})", "expected a JSON object"},
        {R"({"bundles": [{"hash": "00"}]})", "needs a \"name\" string"},
        {R"({"bundles": [{"name": "a.jpg", "hash": "xyz"}]})", "\"a.jpg\" has a malformed hash"},
        {R"({"bundles": [{"name": "a.jpg", "dependencies": "b.jpg"}]})", "must be an array"},
        {R"({"bundles": [{"name": "a.jpg", "dependencies": [1]}]})", "dependencies must be names"},
        {R"({"bundles": [{"name": "a.jpg"}, {"name": "a.jpg"}]})", "\"a.jpg\" is listed twice"},
        {R"({"bundles": [{"name": "a.jpg", "dependencies": ["b.jpg"]}, {"name": "b.jpg", "dependencies": ["c.jpg"]},
                         {"name": "c.jpg", "dependencies": ["a.jpg"]}]})",
         "\"a.jpg\" depends on itself through its dependencies"},
        {R"({"bundles": [{"name": "a.jpg", "dependencies": ["a.jpg"]}]})", "\"a.jpg\" depends on itself"},
    };
    for (const auto& [text, reason] : cases) {
        // A new capture for each case keeps messages of earlier cases out of the count, which must
        // be exactly one.
        Engine::LogCapture log;
        EXPECT_EQ(Engine::AssetBundleManifest::Parse("m", text), nullptr) << text;
        EXPECT_EQ(log.Count(LogLevel::Error, "Manifest \"m\" refused: "), 1) << text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, reason)) << text;
    }
}

/// Little-endian patch of a field in a well-formed bundle.
std::string Patched(std::string bytes, size_t offset, uint64_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) {
        // Byte i takes bits 8i to 8i+7. For example, 500 is 0x01F4, so at width 2 it is stored as
        // F4 and then 01. The index is not checked, so the field must lie inside the bytes.
        bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
    return bytes;
}

struct CorruptCase {
    const char* label;
    // A std::string, because bundle bytes contain zeros that would end a C string early.
    std::string bytes;
    // Only a fragment of the logged message, so the rest of the wording can change without
    // touching the case.
    const char* error;
};

// GoogleTest finds this by argument type and prints the label for a failing case instead of the
// raw bytes of the struct.
void PrintTo(const CorruptCase& c, std::ostream* out) {
    *out << c.label;
}

std::vector<CorruptCase> CorruptCases() {
    // One entry "a" of 4 bytes: header 32, name "b" 1, table 1+2+1+8+8 = 20, blobs 4.
    const std::string good = Engine::WriteBundle("b", {{BundleEntryKind::Text, "a", "data"}});
    // Needed for the faults that take two entries. Its table is 40 bytes long, and the second
    // entry starts at table + 20.
    const std::string two = Engine::WriteBundle(
        "b", {{BundleEntryKind::Text, "a", "data"}, {BundleEntryKind::Text, "c", "more"}});
    // The table starts at 32 + 1 = 33. Within an entry the kind is at 0, the name length at 1, the
    // one-letter name at 3, the blob offset at 4 and the blob size at 12. These numbers hold only
    // while both names are one letter long.
    constexpr size_t table = 33, entryOffset = table + 4, entrySize = table + 12;
    // In the overflow case, offset 2^64 - 1 plus size 2 wraps round to 1, which would seem to fit
    // in the 4 blob bytes if the two were simply added. In the overlap case the second blob is
    // moved to bytes 2 to 5 of 8, which it then shares with the first. For the spare bytes, the
    // count drops to 1 while the table still holds two entries, leaving 20 bytes over.
    return {
        {"empty file", "", "truncated header (0 bytes)"},
        {"truncated header", good.substr(0, 20), "truncated header (20 bytes)"},
        {"bad magic", "XMAB" + good.substr(4), "bad magic"},
        {"unknown version", Patched(good, 4, 2, 4), "unsupported format version 2"},
        {"name past the end", Patched(good, 12, 1000, 4), "truncated bundle name"},
        {"truncated table", good.substr(0, table + 10), "truncated entry table"},
        {"truncated blobs", good.substr(0, good.size() - 1), "truncated blob area"},
        {"trailing bytes", good + "x", "trailing bytes after the blob area"},
        {"huge entry count", Patched(good, 8, 0xffffffff, 4), "does not fit the entry table"},
        {"entry past the end", Patched(good, entrySize, 5, 8), "lies past the end of the blob area"},
        {"entry offset past the end", Patched(good, entryOffset, 1, 8), "lies past the end of the blob area"},
        {"offset overflow", Patched(Patched(good, entryOffset, 0xffffffffffffffffull, 8), entrySize, 2, 8),
         "lies past the end of the blob area"},
        {"entry name past the table", Patched(good, table + 1, 500, 2),
         "runs past the end of the entry table"},
        {"unknown kind", Patched(good, table, 9, 1), "unknown kind 9"},
        {"overlapping entries", Patched(two, table + 20 + 4, 2, 8), "overlap"},
        {"duplicate names", Patched(two, table + 20 + 3, 'a', 1), "appears twice"},
        {"spare table bytes", Patched(two, 8, 1, 4), "bytes after its last entry"},
    };
}

class CorruptBundleTest : public BundleTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptBundleTest, IsRefusedWithAClearError) {
    const CorruptCase& c = GetParam();
    Engine::LogCapture log;
    EXPECT_EQ(AssetBundle::LoadFromMemory(c.bytes, "corrupt.jpg"), nullptr);
    // This has to be an ASSERT: the next check takes the front of the error list when it fails,
    // and that list must not be empty.
    ASSERT_EQ(log.Count(LogLevel::Error, "Bundle \"corrupt.jpg\" refused: "), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << log.Texts(LogLevel::Error).front();
    // A refused bundle must not stay registered, or its name would remain taken.
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, CorruptBundleTest, ::testing::ValuesIn(CorruptCases()), [](const auto& info) {
    std::string name = info.param.label;
    // GoogleTest does not accept spaces in test names, so "bad magic" becomes "badmagic". Labels
    // must still differ from each other once the spaces are gone.
    std::erase(name, ' ');
    return name;
});

// The template text is parsed when the asset is loaded, not when the bundle is opened. The bundle
// therefore loads, only the broken entry gives null, and the error names it as bundle name, colon,
// entry name.
TEST_F(BundleTest, AFaultyTemplateInsideASoundBundleIsRefusedAlone) {
    auto bundle = AssetBundle::LoadFromMemory(
        Engine::WriteBundle("t.jpg",
                            {{BundleEntryKind::Template, "broken", "{"}, {BundleEntryKind::Text, "ok", "1"}}),
        "t.jpg");
    ASSERT_NE(bundle, nullptr);
    Engine::LogCapture log;
    EXPECT_EQ(bundle->LoadAsset("broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Template \"t.jpg:broken\" could not be loaded"));
    EXPECT_NE(bundle->LoadAsset("ok"), nullptr);
}

}  // namespace
}  // namespace EngineTest
