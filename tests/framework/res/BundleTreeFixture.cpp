/*
 * Builds the on-disk bundle tree the tests load from and replaces the engine's bundle transport
 * with one that records and controls requests. AddBundle writes a bundle file and remembers it,
 * and WriteManifest turns the remembered list into a manifest, so it has to come after the
 * additions. Once installed, the transport notes the URI of each request and hands back a
 * TestRequest that reads the file, fails with a chosen HTTP code, or waits for release. SetUp and
 * TearDown reset the engine's process-wide state around each test, so nothing carries over to the
 * next.
 */
#include "BundleTreeFixture.h"

#include <algorithm>

#include "framework/res/AssetbundleLoader.h"
#include "framework/res/BundleManager.h"
#include "framework/res/CoreTool.h"
#include "framework/res/Res.h"
#include "framework/res/ShaderManager.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/AssetBundleManifest.h"
#include "platform/assets/BundleCache.h"
#include "platform/core/Application.h"
#include "platform/core/FileIO.h"
#include "platform/prefs/PlayerPrefs.h"

namespace ResTest {

namespace {
// A request answered from the local disk. Its error code and hold flag are fixed at creation, so
// later changes to the transport's settings do not reach it.
class TestRequest final : public Engine::BundleRequest {
public:
    TestRequest(Engine::BundleRequestOptions options, int64_t httpError,
                std::shared_ptr<RecordingTransport::HeldFlag> flag)
        : BundleRequest(std::move(options)), m_HttpError(httpError), m_Flag(std::move(flag)) {}

protected:
    void Step() override {
        // Returning without a result leaves the request pending, to be looked at again on a later
        // step. The flag is shared with the transport, which sets it. The hold comes before the
        // error check, so a failing request can be held back too.
        if (m_Flag && !m_Flag->released) {
            return;
        }
        if (m_HttpError != 0) {
            FailHttp(m_HttpError, "HTTP/1.1 " + std::to_string(m_HttpError));
            return;
        }
        std::string path = options().uri;
        if (path.starts_with("file://")) {
            path = path.substr(7);
        }
        if (auto bytes = Engine::ReadFileBytes(path)) {
            Succeed(std::move(*bytes));
        } else {
            FailNetwork("Cannot connect to destination host");
        }
    }

private:
    int64_t m_HttpError;
    std::shared_ptr<RecordingTransport::HeldFlag> m_Flag;
};
}  // namespace

void RecordingTransport::Install() {
    // The callback keeps a pointer to this object, so the transport has to be removed before the
    // object dies; TearDown does that.
    Engine::BundleRequest::SetTransport([this](const Engine::BundleRequestOptions& options) {
        uris.push_back(options.uri);
        int64_t code = 0;
        for (const auto& [suffix, error] : httpErrors) {
            if (options.uri.ends_with(suffix)) {
                // There is no early exit, so if several suffixes match, the last one visited
                // decides.
                code = error;
            }
        }
        std::shared_ptr<HeldFlag> flag;
        if (hold) {
            flag = std::make_shared<HeldFlag>();
            held.push_back(flag);
        }
        return std::make_shared<TestRequest>(options, code, flag);
    });
}

void RecordingTransport::ReleaseOldest() {
    for (auto& flag : held) {
        if (!flag->released) {
            // Released flags stay in the list and are skipped, so repeated calls go through the
            // requests in creation order. With none left waiting, the call does nothing.
            flag->released = true;
            return;
        }
    }
}

size_t RecordingTransport::Held() const {
    return static_cast<size_t>(std::ranges::count_if(held, [](const auto& flag) { return !flag->released; }));
}

// Matching on the ending counts requests for a bundle under whichever base folder they went to.
int RecordingTransport::Count(const std::string& suffix) const {
    return static_cast<int>(
        std::ranges::count_if(uris, [&](const std::string& uri) { return uri.ends_with(suffix); }));
}

void BundleTreeFixture::SetUp() {
    Engine::Application::Reset();
    Engine::Application::SetPlatform(Engine::RuntimePlatform::WindowsPlayer);
    Engine::Application::SetDataPath((root.Path() / "app").string());
    Engine::Application::SetPersistentDataPath((root.Path() / "user").string());
    // Cleared after the new data paths are set, so that paths worked out from an earlier test's
    // folders are not reused.
    ZEL::CoreTool::ResetCachedPaths();
    Engine::PlayerPrefs::Reset();
    transport.Install();
}

void BundleTreeFixture::TearDown() {
    // The runtime stops first, before the bundles, the cache and the transport it may still be
    // using are taken away.
    runtime.Shutdown();
    Engine::AssetBundle::UnloadAllAssetBundles(true);
    Engine::BundleCache::ClearCache();
    Engine::BundleRequest::SetTransport(nullptr);
    AssetbundleLoader::ResetShared();
    ZEL::Res::Reset();
    ZEL::UIRes::Reset();
    ShaderManager::Reset();
    BundleKit::BundleManager::debugLoggingEnabled = true;
    Engine::PlayerPrefs::Reset();
    Engine::Application::Reset();
    ZEL::CoreTool::ResetCachedPaths();
}

std::string BundleTreeFixture::PackagedFolder() const {
    // Ends in a slash, so a bundle name can be appended directly. With inner set to "x" the result
    // ends in "windows/x/", otherwise in "windows/".
    return (root.Path() / "app/StreamingAssets/windows").string() + "/" + (inner.empty() ? "" : inner + "/");
}

std::string BundleTreeFixture::PersistentFolder() const {
    return (root.Path() / "user/windows").string() + "/" + (inner.empty() ? "" : inner + "/");
}

void BundleTreeFixture::AddBundle(const std::string& name, const std::vector<Engine::BundleInput>& entries,
                                  const std::vector<std::string>& dependencies, bool persistent) {
    const std::string container = inner.empty() ? name : inner + "/" + name;
    std::string bytes = Engine::WriteBundle(container, entries);
    const std::string folder = persistent ? PersistentFolder() : PackagedFolder();
    std::string error;
    std::filesystem::create_directories(std::filesystem::path(folder + name).parent_path());
    // A fatal assertion in a helper leaves only the helper; the calling test is marked failed but
    // carries on.
    ASSERT_TRUE(Engine::WriteFileAtomically(folder + name, bytes, error)) << error;
    // The first call for a name decides its manifest entry. A second copy, such as a persistent
    // one, is written to disk but changes neither the hash nor the dependencies.
    if (std::ranges::none_of(m_Listed, [&](const Listed& listed) { return listed.name == name; })) {
        m_Listed.push_back({name, bytes, dependencies});
    }
}

void BundleTreeFixture::WriteManifest() {
    std::vector<Engine::AssetBundleManifest::BundleInfo> infos;
    for (const auto& listed : m_Listed) {
        infos.push_back({listed.name, Engine::Hash128::Compute(listed.bytes), listed.dependencies});
    }
    // With inner set to "x" the file is "x.jpg" in the inner folder and its container name is
    // "x/x.jpg"; without it, both are "windows.jpg".
    const std::string manifestName = inner.empty() ? "windows.jpg" : inner + ".jpg";
    const std::string container = inner.empty() ? manifestName : inner + "/" + manifestName;
    std::string error;
    std::filesystem::create_directories(PackagedFolder());
    ASSERT_TRUE(Engine::WriteFileAtomically(
        PackagedFolder() + manifestName,
        Engine::WriteBundle(container,
                            {{Engine::BundleEntryKind::Manifest, std::string(Engine::ManifestEntryName),
                              Engine::AssetBundleManifest::Write(infos)}}),
        error))
        << error;
}

bool BundleTreeFixture::RunUntil(const std::function<bool()>& condition, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (condition()) {
            return true;
        }
        runtime.Frame();
    }
    // One last check after the final frame, so a condition met by that frame still counts. The
    // condition is tested before the first frame as well, so one that already holds costs no
    // frame.
    return condition();
}

std::vector<std::string> BundleTreeFixture::LoadedBundles() {
    std::vector<std::string> names;
    for (const auto& bundle : Engine::AssetBundle::GetAllLoadedAssetBundles()) {
        names.push_back(bundle->name());
    }
    // Sorted so that tests can compare against a fixed list whatever order the engine reports.
    std::ranges::sort(names);
    return names;
}

}  // namespace ResTest
