// Which copy of each module piece is read, and the join order of the image.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "app/script/ModuleImage.h"
#include "framework/res/CoreTool.h"
#include "platform/assets/BundleFormat.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "support/TempDir.h"

namespace {
using Engine::Application;
using Engine::LogCapture;
using Engine::LogLevel;

// Gives the digest as upper-case hex, high half of each byte first, so the byte 0xAF becomes AF.
// The tests write it into the hash column of the file list.
std::string Md5(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        text += "0123456789ABCDEF"[digest[i] >> 4];
        text += "0123456789ABCDEF"[digest[i] & 15];
    }
    return text;
}

class ModuleImageTest : public ::testing::Test {
protected:
    // Builds a Windows install with all three pieces in the package and nothing in the persistent
    // folder, so each test only adds or removes what it is about. The cached paths are dropped
    // after the new folders are set, otherwise a path from an earlier test could still be in use.
    void SetUp() override {
        Application::Reset();
        Application::SetPlatform(Engine::RuntimePlatform::WindowsPlayer);
        Application::SetDataPath(m_Data.String());
        // The trailing space is deliberate: the loader has to trim it, or it would miss the files
        // the tests write to this folder.
        Application::SetPersistentDataPath(m_Persistent.String() + " ");
        ZEL::CoreTool::ResetCachedPaths();
        // Plain files stand in for the bundles: a piece's text is the whole file.
        Script::ModuleImage::SetBundleReader([](const std::string& path, const std::string&) {
            Script::BundleText result;
            const std::string text = TestSupport::ReadFile(path);
            result.bundleLoaded = std::filesystem::exists(path);
            if (result.bundleLoaded) {
                result.text = text;
            }
            return result;
        });
        for (const char* piece : {"item_icon12", "dialgo", "charskin"}) {
            m_Data.Write(std::string("StreamingAssets/windows/codeconfig/ui/animations/") + piece + ".jpg",
                         std::string("[packaged ") + piece + "]");
        }
    }
    // The reader, the platform settings and the cached paths are static, so they would leak into
    // later tests. Passing nullptr brings back the engine's own reader.
    void TearDown() override {
        Script::ModuleImage::SetBundleReader(nullptr);
        Application::Reset();
        ZEL::CoreTool::ResetCachedPaths();
    }
    // Writes bytes as the updated piece but lists the hash and size of listed. Equal arguments
    // make a valid update, different ones a piece that disagrees with its list. The line for
    // other.jpg comes first, so the search has to get past an entry that does not match.
    void WriteUpdatedDialgo(std::string_view bytes, std::string_view listed) {
        m_Persistent.Write("windows/codeconfig/ui/animations/dialgo.jpg", bytes);
        m_Persistent.Write("windows/local_filelist.json",
                           "other.jpg,00,1\ncodeconfig/ui/animations/dialgo.jpg," + Md5(listed) + "," +
                               std::to_string(listed.size()) + "\n");
    }

    TestSupport::TempDir m_Data;
    TestSupport::TempDir m_Persistent;
};

// Pieces without a persistent copy are not a refusal, they simply come from the package. The join
// order stays item_icon12, dialgo, charskin wherever each piece is read from.
TEST_F(ModuleImageTest, OnlyTheUpdatedDialgoComesFromThePersistentFolder) {
    WriteUpdatedDialgo("[updated dialgo]", "[updated dialgo]");
    LogCapture log;
    const auto image = Script::ModuleImage::Load(Script::HostLogStyle::Interpreter);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(*image, "[packaged item_icon12][updated dialgo][packaged charskin]");
    // Each piece logs which version it uses and then its success, so the order of the lines also
    // shows the order of loading.
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"item_icon12 版本：包内版本", "load dll ok", "dialgo 版本：热更版本",
                                        "load dll ok", "charskin 版本：包内版本", "load dll ok"}));
}

TEST_F(ModuleImageTest, TamperedUpdatedPieceFallsBackToThePackagedOne) {
    // Both texts are 17 bytes long, so the size in the list agrees and only the hash can reveal
    // the difference.
    WriteUpdatedDialgo("[tampered dialgo]", "[updated dialgo!]");
    LogCapture log;
    const auto image = Script::ModuleImage::Load(Script::HostLogStyle::Interpreter);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(*image, "[packaged item_icon12][packaged dialgo][packaged charskin]");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "does not match local_filelist.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "dialgo 版本：包内版本"));
}

// An updated piece has to be checked against the list. With no list there is nothing to check it
// with, so the packaged copy is used and an error is logged.
TEST_F(ModuleImageTest, UpdatedPieceWithoutFileListIsNotTrusted) {
    m_Persistent.Write("windows/codeconfig/ui/animations/dialgo.jpg", "[updated dialgo]");
    LogCapture log;
    const auto image = Script::ModuleImage::Load(Script::HostLogStyle::Interpreter);
    EXPECT_EQ(image.value_or(""), "[packaged item_icon12][packaged dialgo][packaged charskin]");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no local_filelist.json"));
}

// The updated pieces are one version: one refused piece sends every piece back to the package.
TEST_F(ModuleImageTest, OneRefusedPieceRefusesTheWholeUpdate) {
    m_Persistent.Write("windows/codeconfig/ui/animations/charskin.jpg", "[updated charskin]");
    // The dialgo piece is valid and listed, while charskin has no entry in the list. Using dialgo
    // alone would mix two versions of the module.
    WriteUpdatedDialgo("[updated dialgo]", "[updated dialgo]");
    LogCapture log;
    const auto image = Script::ModuleImage::Load(Script::HostLogStyle::Native);
    EXPECT_EQ(image.value_or(""), "[packaged item_icon12][packaged dialgo][packaged charskin]");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not in local_filelist.json"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the updated module is refused as a whole"));
    // No piece may be announced as the updated version, because the decision to refuse covers
    // valid pieces too.
    EXPECT_FALSE(log.Contains(LogLevel::Info, "热更版本"));
}

TEST_F(ModuleImageTest, UnreadableUpdatedPieceRefusesTheWholeUpdate) {
    // Both pieces match the file list, but charskin's bundle holds no text.
    m_Persistent.Write("windows/codeconfig/ui/animations/dialgo.jpg", "[updated dialgo]");
    m_Persistent.Write("windows/codeconfig/ui/animations/charskin.jpg", "");
    // The sizes are right as well, 16 bytes for dialgo and 0 for charskin, so the list check
    // passes and the refusal can only come from reading the bundle.
    m_Persistent.Write("windows/local_filelist.json",
                       "codeconfig/ui/animations/dialgo.jpg," + Md5("[updated dialgo]") +
                           ",16\ncodeconfig/ui/animations/charskin.jpg," + Md5("") + ",0\n");
    LogCapture log;
    const auto image = Script::ModuleImage::Load(Script::HostLogStyle::Interpreter);
    EXPECT_EQ(image.value_or(""), "[packaged item_icon12][packaged dialgo][packaged charskin]");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "module piece has no text asset charskin"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "the updated module is refused as a whole"));
}

// item_icon12 is the first piece, yet the version line of charskin, the last one, must still
// appear. The loop goes on after a failure, so one run reports each missing piece, and the load as
// a whole gives no image.
TEST_F(ModuleImageTest, MissingPieceFailsTheLoadAfterTryingEveryPiece) {
    std::filesystem::remove(m_Data.Path() /
                            "StreamingAssets/windows/codeconfig/ui/animations/item_icon12.jpg");
    LogCapture log;
    EXPECT_FALSE(Script::ModuleImage::Load(Script::HostLogStyle::Native).has_value());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "load dll failed ,path is:"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "charskin 版本：包内版本"));
}

// The Windows pieces are still on disk, but no piece location applies to this platform, so the
// result is empty.
TEST_F(ModuleImageTest, PlatformWithoutPiecesLoadsNothing) {
    Application::SetPlatform(Engine::RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Script::ModuleImage::Load(Script::HostLogStyle::Interpreter).has_value());
}

// The space added in SetUp must be gone and a slash added, so that relative paths can be appended
// directly.
TEST_F(ModuleImageTest, PersistentBaseIsTrimmedAndEndsInSlash) {
    EXPECT_EQ(Script::ModuleImage::PersistentBase(), m_Persistent.String() + "/");
}

}  // namespace

namespace {

/// The pieces as real bundles of the UI tree, read by the engine reader.
class EngineBundleReaderTest : public ModuleImageTest {
protected:
    // The base SetUp has to run first, because it installs the plain-file reader that is replaced
    // here. In the other order these tests would read the bundles as plain text.
    void SetUp() override {
        ModuleImageTest::SetUp();
        Script::ModuleImage::SetBundleReader(nullptr);
    }
    std::string PackagedPiece(const std::string& piece) { return Script::ModuleImage::PackagedPath(piece); }
    // Writes a real bundle with a single text asset. The entry name need not match the file name,
    // which lets a test build a readable bundle that lacks the expected piece.
    void WriteBundle(const std::string& relative, const std::string& entry, const std::string& text) {
        m_Data.Write(relative, Engine::WriteBundle(entry, {{Engine::BundleEntryKind::Text, entry, text}}));
    }
};

// Sets up three states, overwriting the plain files from the base fixture: a good bundle, a good
// bundle whose only asset has another name, and a file that is not a bundle.
TEST_F(EngineBundleReaderTest, ReadsThePiecesThroughTheTreeAndTellsMissingFilesFromMissingAssets) {
    const std::string folder = "StreamingAssets/windows/codeconfig/ui/animations/";
    WriteBundle(folder + "item_icon12.jpg", "item_icon12", "-- first\n");
    WriteBundle(folder + "dialgo.jpg", "other", "-- not the piece\n");
    m_Data.Write(folder + "charskin.jpg", "not a bundle");

    const Script::BundleText read = Script::ReadEngineBundle(PackagedPiece("item_icon12"), "item_icon12");
    EXPECT_TRUE(read.bundleLoaded);
    EXPECT_EQ(read.text, "-- first\n");

    LogCapture log;
    const Script::BundleText noAsset = Script::ReadEngineBundle(PackagedPiece("dialgo"), "dialgo");
    // The bundle opened but the asset is not in it. Keeping this apart from a bundle that failed
    // to open lets the caller report the right cause.
    EXPECT_TRUE(noAsset.bundleLoaded);
    EXPECT_FALSE(noAsset.text);
    EXPECT_FALSE(Script::ReadEngineBundle(PackagedPiece("charskin"), "charskin").bundleLoaded);
    std::filesystem::remove(PackagedPiece("charskin"));
    // A missing file and a file in the wrong format look the same to the caller: in both cases
    // bundleLoaded is false.
    EXPECT_FALSE(Script::ReadEngineBundle(PackagedPiece("charskin"), "charskin").bundleLoaded);
    EXPECT_FALSE(Script::ModuleImage::Load(Script::HostLogStyle::Interpreter));
}

// The bundle is well formed and holds the requested asset, so only its place outside the bundle
// folders can be the reason for the refusal.
TEST_F(EngineBundleReaderTest, AFileOutsideTheBundleFoldersIsNotRead) {
    WriteBundle("elsewhere/item_icon12.jpg", "item_icon12", "-- foreign\n");
    LogCapture log;
    const Script::BundleText read =
        Script::ReadEngineBundle(m_Data.String() + "/elsewhere/item_icon12.jpg", "item_icon12");
    EXPECT_FALSE(read.text);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not inside the bundle folders"));
}

}  // namespace
