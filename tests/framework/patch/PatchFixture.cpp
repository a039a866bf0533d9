/*
 * Builds the surroundings in which a patcher can run for real: a folder tree, an HTTP server on
 * its own thread, and a scene with the window and main object. SetUp has to run first, since the
 * version texts contain the server's port. A test then writes its files, scripts failures, calls
 * MakePatcher and drives frames with Run. The list of requests and the scripted failures are
 * shared between the server's threads and the test, so both are touched only under the server's
 * mutex.
 */
#include "PatchFixture.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "framework/res/CoreTool.h"
#include "platform/assets/Hash128.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/ui/Graphic.h"

namespace PatchTest {

namespace fs = std::filesystem;
using State = ZEL::UpdateManager::UpdateState;

LoopbackServer::LoopbackServer(fs::path folder) : m_Folder(std::move(folder)) {
    // One request per connection, so no idle connection is left to hold up the server when it
    // stops.
    m_Server.set_keep_alive_max_count(1);
    // The handler runs on the server's threads, not on the test's. It may hold this because the
    // destructor joins the thread before the members go.
    m_Server.Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
        Failure failure;
        {
            std::lock_guard lock(m_Mutex);
            m_Requests.push_back(request.path);
            auto it = m_Failures.find(request.path);
            if (it != m_Failures.end()) {
                // The copy is taken before the count goes down, so the checks below see the count
                // as it stood for this request. With statusTimes = 2 the copies hold 2, 1 and 0,
                // which gives 500, 500 and then the file.
                failure = it->second;
                if (it->second.statusTimes > 0) {
                    // Truncations are counted only once the 500 answers are used up, so with both
                    // scripted the cut bodies come after the refusals.
                    --it->second.statusTimes;
                } else if (it->second.truncateTimes > 0) {
                    --it->second.truncateTimes;
                }
            }
        }
        if (failure.statusTimes > 0) {
            response.status = 500;
            return;
        }
        // The file is opened anew for each request, so a test can change the server folder while
        // the server runs. The match is the path without its leading slash, which keeps it
        // relative to the folder.
        std::ifstream file(m_Folder / request.matches[1].str(), std::ios::binary);
        if (!file) {
            response.status = 404;
            return;
        }
        // The content provider runs after this handler has returned, so it shares ownership of the
        // bytes instead of referring to a local.
        auto bytes = std::make_shared<std::string>(std::istreambuf_iterator<char>(file),
                                                   std::istreambuf_iterator<char>());
        // -1 means no cut. A truncateAt without truncateTimes therefore has no effect, and a cut
        // of 0 sends no body at all.
        const int64_t cut = failure.truncateTimes > 0 ? failure.truncateAt : -1;
        // The full size is declared even when the body will be cut, which lets the client notice
        // that bytes are missing.
        response.set_content_provider(bytes->size(), "application/octet-stream",
                                      [bytes, cut](size_t offset, size_t, httplib::DataSink& sink) {
                                          if (cut >= 0) {
                                              sink.write(bytes->data(), static_cast<size_t>(cut));
                                              return false;  // drops the connection mid-body
                                          }
                                          sink.write(bytes->data() + offset, bytes->size() - offset);
                                          return true;
                                      });
    });
    // The system picks a free port, so parallel runs do not collide. Binding before the thread
    // starts means that the port is known once the constructor returns.
    m_Port = m_Server.bind_to_any_port("127.0.0.1");
    m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
    // Wait until the server accepts requests; a stop that came before it was running could miss it
    // and leave the destructor stuck in the join.
    while (!m_Server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LoopbackServer::~LoopbackServer() {
    // Stopping makes the listen call return. Joining first would wait forever.
    m_Server.stop();
    m_Thread.join();
}

std::string LoopbackServer::Url(const std::string& path) const {
    // The path must start with a slash, because it follows the port directly. It is added as it
    // stands, without encoding.
    return "http://127.0.0.1:" + std::to_string(m_Port) + path;
}

std::vector<std::string> LoopbackServer::Requests() {
    std::lock_guard lock(m_Mutex);
    // Returns a copy made under the lock, so the caller can walk it while further requests come
    // in.
    return m_Requests;
}

void LoopbackServer::Script(const std::string& path, Failure failure) {
    std::lock_guard lock(m_Mutex);
    // Replaces what was scripted for the path, with its remaining counts, so an empty Failure
    // makes the path healthy again.
    m_Failures[path] = failure;
}

std::string Md5(std::string_view bytes) {
    return Engine::Hash128::Compute(bytes).ToString();
}

std::string ListOf(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string text;
    for (const auto& [name, bytes] : files) {
        // The order of the vector is kept. A file "data/a.txt" holding "a1" gives "data/a.txt,",
        // then the hash of "a1", then ",2".
        text += name + "," + Md5(bytes) + "," + std::to_string(bytes.size()) + "\n";
    }
    return text;
}

void PatchFixture::SetUp() {
    // These settings are static and would otherwise carry over from the test before.
    Engine::Application::Reset();
    Engine::PlayerPrefs::Reset();
    Engine::Application::SetPlatform(Engine::RuntimePlatform::WindowsPlayer);
    // A blank in the packaged folder's path: copies must still find their files.
    Engine::Application::SetDataPath((root.Path() / "app dir").string());
    Engine::Application::SetPersistentDataPath((root.Path() / "user").string());
    // The paths are cached, so the cache is dropped after the new folders are set; otherwise a
    // test could work in the folders of the one before.
    ZEL::CoreTool::ResetCachedPaths();
    fs::create_directories(root.Path() / "user" / "windows");
    fs::create_directories(root.Path() / "server");
    server = std::make_unique<LoopbackServer>(root.Path() / "server");
    sink =
        Engine::Debug::AddSink([this](Engine::LogLevel, std::string_view text) { logs.emplace_back(text); });
}

void PatchFixture::TearDown() {
    // The sink refers to this fixture, so it goes first; the shutdown below may still log.
    Engine::Debug::RemoveSink(sink);
    // The scene goes before the server, so nothing in it is left asking a server that has gone.
    runtime.Shutdown();
    server.reset();
    Engine::Application::Reset();
    Engine::PlayerPrefs::Reset();
    ZEL::CoreTool::ResetCachedPaths();
}

std::string PatchFixture::VersionText(int app, int res, const std::string& flag) const {
    // Tests compare this text byte for byte with the stored version file, so the order of the keys
    // and the line ends matter.
    return "appversion," + std::to_string(app) + "\nresversion," + std::to_string(res) +
           "\nserverconfig_url," + server->Url("/version.txt") + "\npatch_url," + server->Url("/patch") +
           "\nappdownload_url,https://example.invalid/app\nisfirstconfigfile,true\nzel_www_zel," + flag +
           "\n";
}

void PatchFixture::Packaged(const std::string& name, std::string_view bytes) const {
    // The "windows" part in this and the persistent path goes with the WindowsPlayer platform
    // chosen in SetUp.
    root.Write("app dir/StreamingAssets/windows/" + name, bytes);
}

void PatchFixture::Persistent(const std::string& name, std::string_view bytes) const {
    root.Write("user/windows/" + name, bytes);
}

std::string PatchFixture::ReadPersistent(const std::string& name) const {
    return TestSupport::ReadFile(root.Path() / "user" / "windows" / name);
}

bool PatchFixture::PersistentExists(const std::string& name) const {
    return fs::exists(root.Path() / "user" / "windows" / name);
}

void PatchFixture::Server(const std::string& name, std::string_view bytes) const {
    root.Write("server/" + name, bytes);
}

namespace {
Engine::GameObject* MakeChild(Engine::GameObject* parent, const std::string& name) {
    Engine::GameObject* child = Engine::GameObject::Create(name);
    child->transform()->SetParent(parent->transform(), false);
    return child;
}
}  // namespace

ZEL::UpdateManager* PatchFixture::MakePatcher(std::vector<ZEL::UpdateManager::CopyData> copies,
                                              bool openUpdate) {
    Engine::GameObject* prefab = Engine::GameObject::Create("UpdateWindow");
    prefab->SetActive(false);
    Engine::GameObject* content = MakeChild(prefab, "WindowContent");
    MakeChild(content, "ProgressBar")->AddComponent<Engine::Slider>();
    MakeChild(content, "info")->AddComponent<Engine::Text>();
    Engine::GameObject* dialog = MakeChild(content, "dialog");
    MakeChild(dialog, "title")->AddComponent<Engine::Text>();
    MakeChild(dialog, "content")->AddComponent<Engine::Text>();
    Engine::GameObject* buttons = MakeChild(dialog, "buttons");
    for (const char* name : {"btn0", "btn1"}) {
        Engine::GameObject* button = MakeChild(buttons, name);
        button->AddComponent<Engine::Button>();
        MakeChild(button, "Text")->AddComponent<Engine::Text>();
    }
    MakeChild(MakeChild(content, "fix"), "btnfix")->AddComponent<Engine::Button>();
    // The tests look for the dialog and its buttons under this very object.
    window = prefab;

    Engine::GameObject* gameMain = Engine::GameObject::Create("GameMain");
    // Left inactive, so that a test can tell from its active flag that the patcher has started the
    // game.
    gameMain->SetActive(false);
    receiver = gameMain->AddComponent<VersionReceiver>();

    Engine::GameObject* object = Engine::GameObject::Create("UpdateManager");
    auto* manager = object->AddComponent<ZEL::UpdateManager>();
    // The settings are filled in after AddComponent but before any frame runs, so they are in
    // place when the patcher is first updated.
    manager->m_UpdatePrefab = prefab;
    manager->m_GameMain = gameMain;
    manager->m_CopyDatas = std::move(copies);
    manager->m_OpenUpdate = openUpdate;
    manager->m_DelayGame = 0;
    patcher = manager;
    return manager;
}

bool PatchFixture::DialogShown() const {
    Engine::Transform* dialog = window.Get()->transform()->Find("WindowContent/dialog");
    // Looks only at the dialog's own flag; a hidden parent would not make this false.
    return dialog && dialog->gameObject()->activeSelf();
}

std::string PatchFixture::DialogContent() const {
    return window.Get()
        ->transform()
        ->Find("WindowContent/dialog/content")
        ->gameObject()
        ->GetComponent<Engine::Text>()
        ->text();
}

void PatchFixture::Click(int button) {
    // Calls the handlers directly, without input events, so their effects are there when Click
    // returns.
    window.Get()
        ->transform()
        ->Find("WindowContent/dialog/buttons/btn" + std::to_string(button))
        ->gameObject()
        ->GetComponent<Engine::Button>()
        ->onClick.Invoke();
}

void PatchFixture::Run(State stopAt, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        ZEL::UpdateManager* manager = patcher.Get();
        // Two ends are accepted without a failure: the patcher has gone, or it waits in stopAt.
        // The caller must check which one it got.
        if (manager == nullptr || manager->GetState() == stopAt) {
            return;
        }
        // Only the question whether to update resources is answered here. Other dialogs stay open
        // for the test to look at.
        if (manager->GetState() == State::WaitDialog && DialogShown() &&
            DialogContent().find("资源更新") != std::string::npos) {
            Click(0);
        }
        runtime.Frame();
        // Frames alone would pass faster than the server's thread can answer, so each one gives it
        // at least a millisecond.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // FAIL leaves only this function; the calling test goes on with its own checks.
    FAIL() << "the patcher did not finish";
}

}  // namespace PatchTest
