/*
 * Runs the bundle packer as a separate process on files in a temporary folder and checks what it
 * leaves behind. One test packs two bundles and a manifest over them, then loads the results
 * through the engine's own classes. The other gives faulty arguments and inputs, and expects a
 * certain exit code and no output file.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/AssetBundleManifest.h"
#include "platform/core/ObjectTemplate.h"
#include "support/TempDir.h"

namespace {

using Engine::AssetBundle;

/// Runs the packer with the arguments; returns its exit code.
int Pack(const std::string& arguments) {
    // The shell splits this string at spaces, so names and paths in the arguments must not contain
    // one.
    const std::string command = std::string(TM_BUNDLE_PACK) + " " + arguments + " 2>/dev/null";
    const int status = std::system(command.c_str());
    // system returns a wait status, from which the exit code has to be taken; -1 marks a command
    // that didn't exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class BundlePackTest : public ::testing::Test {
protected:
    // Runs before folder is destroyed, so the bundles are unloaded while their files still exist,
    // and none stays loaded for the next test.
    void TearDown() override { AssetBundle::UnloadAllAssetBundles(true); }
    std::string At(const std::string& relative) const { return (folder.Path() / relative).string(); }
    TestSupport::TempDir folder;
};

TEST_F(BundlePackTest, PackedFilesComeBackFromTheBundleAndTheManifestHashesThem) {
    folder.Write("in/readme.txt", "hello");
    folder.Write("in/unit.json", R"({"name": "Unit", "children": [{"name": "Body"}]})");
    folder.Write("in/stage.json", R"({"objects": [{"name": "Stage"}]})");
    // Each asset is given as kind:name=file, and the name is what LoadAsset is asked for below.
    ASSERT_EQ(
        Pack("--name ui/unit.jpg --output " + At("tree/ui/unit.jpg") + " text:readme=" + At("in/readme.txt") +
             " template:unit=" + At("in/unit.json") + " scene:stage=" + At("in/stage.json")),
        0);
    ASSERT_EQ(Pack("--name shader/s.jpg --output " + At("tree/shader/s.jpg") +
                   " bytes:blob=" + At("in/readme.txt")),
              0);
    // Each bundle may be followed by a colon and its dependency, so ui/unit.jpg depends on
    // shader/s.jpg. The names are also paths below the root, so both bundles have to be packed
    // before the manifest.
    ASSERT_EQ(Pack("--manifest --name windows.jpg --output " + At("tree/windows.jpg") + " --root " +
                   At("tree") + " ui/unit.jpg:shader/s.jpg shader/s.jpg"),
              0);

    auto bundle = AssetBundle::LoadFromFile(At("tree/ui/unit.jpg"));
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->name(), "ui/unit.jpg");
    EXPECT_EQ(bundle->LoadAsset<Engine::TextAsset>("readme")->text(), "hello");
    EXPECT_EQ(bundle->LoadAsset<Engine::ObjectTemplate>("unit")->description()["name"], "Unit");
    EXPECT_EQ(bundle->GetAllScenePaths(), (std::vector<std::string>{"stage"}));

    auto manifestBundle = AssetBundle::LoadFromFile(At("tree/windows.jpg"));
    ASSERT_NE(manifestBundle, nullptr);
    auto manifest = manifestBundle->LoadAsset<Engine::AssetBundleManifest>("AssetBundleManifest");
    ASSERT_NE(manifest, nullptr);
    // The order is that of the arguments, not alphabetical.
    EXPECT_EQ(manifest->GetAllAssetBundles(), (std::vector<std::string>{"ui/unit.jpg", "shader/s.jpg"}));
    EXPECT_EQ(manifest->GetDirectDependencies("ui/unit.jpg"), (std::vector<std::string>{"shader/s.jpg"}));
    // Hashing the file again shows that the manifest's hash covers the bundle file's whole
    // content.
    EXPECT_EQ(manifest->GetAssetBundleHash("ui/unit.jpg"),
              Engine::Hash128::Compute(TestSupport::ReadFile(At("tree/ui/unit.jpg"))));
}

TEST_F(BundlePackTest, FaultyInputFailsAndLeavesNoOutput) {
    folder.Write("in/bad.json", R"({"name": 3})");
    folder.Write("in/ok.txt", "ok");
    struct Case {
        std::string arguments;
        int exitCode;
    };
    // Code 2 answers a missing name, a missing file part or an unknown kind. Code 1 answers
    // well-formed arguments whose input can't be packed, such as an unreadable file, a faulty
    // template or one asset name given twice.
    const Case cases[] = {
        {"--output " + At("out.jpg") + " text:a=" + At("in/ok.txt"), 2},                 // no name
        {"--name n --output " + At("out.jpg") + " text:a", 2},                           // no file
        {"--name n --output " + At("out.jpg") + " music:a=" + At("in/ok.txt"), 2},       // unknown kind
        {"--name n --output " + At("out.jpg") + " text:a=" + At("in/missing"), 1},       // unreadable file
        {"--name n --output " + At("out.jpg") + " template:a=" + At("in/bad.json"), 1},  // faulty template
        {"--name n --output " + At("out.jpg") + " text:a=" + At("in/ok.txt") + " text:a=" + At("in/ok.txt"),
         1},
        {"--manifest --name m --output " + At("out.jpg") + " --root " + At("in") + " missing.jpg", 1},
        {"--manifest --name m --output " + At("out.jpg") + " --root " + At("in") + " ok.txt ok.txt:a", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Pack(c.arguments), c.exitCode) << c.arguments;
        // All cases share one output path, so a file left by one could also fail those after it.
        EXPECT_FALSE(std::filesystem::exists(At("out.jpg"))) << c.arguments;
    }
}

}  // namespace
