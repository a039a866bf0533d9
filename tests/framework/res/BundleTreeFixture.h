#pragma once
/// A bundle tree on disk for the resource tests: the desktop player's packaged folder and persistent folder
/// under a temporary root, bundles written into either, the tree's manifest, a headless runtime, and a
/// transport that records every bundle request and can answer with HTTP errors or hold requests open.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/BundleFormat.h"
#include "platform/assets/BundleRequest.h"
#include "platform/core/Runtime.h"
#include "support/TempDir.h"

namespace ResTest {

/// Records requests; answers from the local files unless told otherwise.
class RecordingTransport {
public:
    /// Every requested URI, in order.
    std::vector<std::string> uris;
    /// URIs ending in the key are answered with that HTTP error code.
    std::map<std::string, int64_t> httpErrors;
    /// While set, requests stay open until Release.
    bool hold = false;

    void Install();
    /// Lets the oldest held request finish in the next frame.
    void ReleaseOldest();
    size_t Held() const;
    /// Requests whose URI ends in the suffix.
    int Count(const std::string& suffix) const;

    struct HeldFlag {
        bool released = false;
    };
    std::vector<std::shared_ptr<HeldFlag>> held;
};

class BundleTreeFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes a bundle of the main tree (or, with `inner`, of the UI tree) into the packaged folder (or the
    /// persistent one) and lists it in the manifest with its dependencies.
    void AddBundle(const std::string& name, const std::vector<Engine::BundleInput>& entries,
                   const std::vector<std::string>& dependencies = {}, bool persistent = false);
    /// Writes the manifest bundle "windows.jpg" listing the bundles added so far.
    void WriteManifest();
    /// Runs frames until the condition holds (at most `limit`); false when it never did.
    bool RunUntil(const std::function<bool()>& condition, int limit = 600);
    /// Names of the bundles loaded in the engine, sorted.
    static std::vector<std::string> LoadedBundles();

    std::string PackagedFolder() const;
    std::string PersistentFolder() const;

    TestSupport::TempDir root;
    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
    RecordingTransport transport;
    /// Set for the UI tree's bundles, "" for the main tree.
    std::string inner;

private:
    struct Listed {
        std::string name;
        std::string bytes;
        std::vector<std::string> dependencies;
    };
    std::vector<Listed> m_Listed;
};

/// A text entry.
inline Engine::BundleInput Text(std::string name, std::string text) {
    return {Engine::BundleEntryKind::Text, std::move(name), std::move(text)};
}
/// An object template entry.
inline Engine::BundleInput Template(std::string name, std::string json) {
    return {Engine::BundleEntryKind::Template, std::move(name), std::move(json)};
}

}  // namespace ResTest
