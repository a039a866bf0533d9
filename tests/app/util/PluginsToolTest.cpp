/*
 * Checks the MD5 digest of a file and the failure for a file that does not exist. Every test works
 * in its own temporary directory, and the digests are compared as lower-case hexadecimal text.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/util/PluginsTool.h"
#include "support/TempDir.h"

namespace {

struct Md5Case {
    const char* input;
    const char* digest;
};

class Md5OfFile : public ::testing::TestWithParam<Md5Case> {};

// The test suite of the MD5 definition.
TEST_P(Md5OfFile, MatchesTheReferenceDigest) {
    TestSupport::TempDir dir;
    const auto path = dir.Write("input.bin", GetParam().input);
    EXPECT_EQ(PluginsTool::GetMD5HashFromFile(path.string()), GetParam().digest);
}

// MD5 works on blocks of 64 bytes. The 62-character input leaves no room for the padding and
// length in its first block, and the 80-character input is itself longer than one block, so both
// need a second round.
INSTANTIATE_TEST_SUITE_P(
    ReferenceVectors, Md5OfFile,
    ::testing::Values(Md5Case{"", "d41d8cd98f00b204e9800998ecf8427e"},
                      Md5Case{"a", "0cc175b9c0f1b6a831c399e269772661"},
                      Md5Case{"abc", "900150983cd24fb0d6963f7d28e17f72"},
                      Md5Case{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
                      Md5Case{"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
                      Md5Case{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                              "d174ab98d277d9f5a5611c2c9f419d9f"},
                      Md5Case{
                          "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
                          "57edf4a22be3c955ac49da2e2107b67a"}));

TEST(PluginsTool, MissingFileRaisesWithThePrefixedMessage) {
    TestSupport::TempDir dir;
    try {
        // The directory was just created and nothing was written to it, so the file is sure to be
        // missing.
        PluginsTool::GetMD5HashFromFile((dir.Path() / "missing.bin").string());
        FAIL() << "expected a failure";
    } catch (const std::runtime_error& error) {
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix and leaves the rest of the message open.
        EXPECT_EQ(std::string(error.what()).rfind("GetMD5HashFromFile() fail,error:", 0), 0u);
    }
}

}  // namespace
