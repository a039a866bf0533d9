#pragma once
/// A patcher run against a loopback server: packaged, persistent and server folders under one temporary
/// folder, the scene objects the patcher expects, and a server that serves the server folder with
/// scripted failures and records every path it was asked for.
#include <gtest/gtest.h>
#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/patch/ClientVersionReceiver.h"
#include "framework/patch/UpdateManager.h"
#include "platform/core/Component.h"
#include "platform/core/Runtime.h"
#include "support/TempDir.h"

namespace PatchTest {

/// Stands in for Main on "GameMain".
class VersionReceiver : public Engine::Component, public ZEL::IClientVersionReceiver {
public:
    void ReceiveClientVersion(int32_t version) override { received = version; }
    int32_t received = -1;
};

/// What the server does with one path.
struct Failure {
    int statusTimes = 0;      ///< answer 500 this many times first
    int64_t truncateAt = -1;  ///< 0 or more: send the declared length but close after this many bytes
    int truncateTimes = 0;    ///< ... this many times
};

class LoopbackServer {
public:
    explicit LoopbackServer(std::filesystem::path folder);
    ~LoopbackServer();
    std::string Url(const std::string& path) const;
    std::vector<std::string> Requests();
    void Script(const std::string& path, Failure failure);

private:
    std::filesystem::path m_Folder;
    httplib::Server m_Server;
    int m_Port = 0;
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::vector<std::string> m_Requests;
    std::map<std::string, Failure> m_Failures;
};

std::string Md5(std::string_view bytes);
/// "name,md5,size" lines of the files.
std::string ListOf(const std::vector<std::pair<std::string, std::string>>& files);

class PatchFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string VersionText(int app, int res, const std::string& flag = "false") const;
    /// Writes a packaged file (built-in folder).
    void Packaged(const std::string& name, std::string_view bytes) const;
    /// Writes a file of the persistent folder.
    void Persistent(const std::string& name, std::string_view bytes) const;
    std::string ReadPersistent(const std::string& name) const;
    bool PersistentExists(const std::string& name) const;
    /// Writes a file of the server folder.
    void Server(const std::string& name, std::string_view bytes) const;

    /// Makes the scene: patch window, main object and the patcher with these settings.
    ZEL::UpdateManager* MakePatcher(std::vector<ZEL::UpdateManager::CopyData> copies, bool openUpdate);
    /// Runs frames until the patcher is gone or waits in `stopAt`, clicking button 0 of each update dialog.
    void Run(ZEL::UpdateManager::UpdateState stopAt = ZEL::UpdateManager::UpdateState::WaitExitGame,
             int maxFrames = 3000);
    /// Clicks a button of the shown dialog.
    void Click(int button);
    bool DialogShown() const;
    std::string DialogContent() const;

    Engine::Runtime runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
    TestSupport::TempDir root;
    std::unique_ptr<LoopbackServer> server;
    Engine::WeakRef<ZEL::UpdateManager> patcher;
    Engine::WeakRef<Engine::GameObject> window;
    VersionReceiver* receiver = nullptr;
    std::vector<std::string> logs;
    int sink = -1;
};

}  // namespace PatchTest
