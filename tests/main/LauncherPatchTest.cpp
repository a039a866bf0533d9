// The start-up patcher as shipped: the launcher's own start-up scene (its patch window included), pointed at
// a loopback patch server with --patch-server and answered headless as a person accepting the update would.
// An honest update installs and the next start downloads nothing; a refused list, a 5xx on every try, a
// stalled transfer and an oversized list each end the run with status 1 and the error, leaving the installed
// set as it was.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/assets/Hash128.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

/// What the server does with one path besides serving its file.
enum class Fault { None, Status500, Stall };

/// A patch server on loopback: serves the files set for it, with a fault per path, and records every path.
class PatchServer {
public:
    PatchServer() {
        m_Server.Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            std::string body;
            Fault fault = Fault::None;
            {
                std::lock_guard lock(m_Mutex);
                m_Requests.push_back(request.path);
                auto file = m_Files.find(request.path);
                if (file == m_Files.end()) {
                    response.status = 404;
                    return;
                }
                body = file->second;
                if (auto it = m_Faults.find(request.path); it != m_Faults.end())
                    fault = it->second;
            }
            if (fault == Fault::Status500) {
                response.status = 500;
                return;
            }
            if (fault == Fault::Stall) {
                // The headers and the first bytes, then nothing until the client gives up or the test ends.
                auto shared = std::make_shared<std::string>(std::move(body));
                response.set_content_provider(
                    shared->size(), "application/octet-stream",
                    [this, shared](size_t offset, size_t, httplib::DataSink& sink) {
                        if (offset == 0) {
                            sink.write(shared->data(), 1);
                            return true;
                        }
                        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
                        while (!m_Stopping && std::chrono::steady_clock::now() < until)
                            std::this_thread::sleep_for(std::chrono::milliseconds(20));
                        return false;
                    });
                return;
            }
            response.set_content(body, "application/octet-stream");
        });
        m_Port = m_Server.bind_to_any_port("127.0.0.1");
        m_Thread = std::thread([this] { m_Server.listen_after_bind(); });
        while (!m_Server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~PatchServer() {
        m_Stopping = true;
        m_Server.stop();
        m_Thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_Port) + path;
    }
    void Set(const std::string& path, std::string bytes, Fault fault = Fault::None) {
        std::lock_guard lock(m_Mutex);
        m_Files[path] = std::move(bytes);
        m_Faults[path] = fault;
    }
    std::vector<std::string> TakeRequests() {
        std::lock_guard lock(m_Mutex);
        return std::exchange(m_Requests, {});
    }

private:
    httplib::Server m_Server;
    int m_Port = 0;
    std::thread m_Thread;
    std::atomic<bool> m_Stopping{false};
    std::mutex m_Mutex;
    std::map<std::string, std::string> m_Files;
    std::map<std::string, Fault> m_Faults;
    std::vector<std::string> m_Requests;
};

std::string Md5(const std::string& bytes) {
    return Engine::Hash128::Compute(bytes).ToString();
}

std::string ListLine(const std::string& name, const std::string& bytes) {
    return name + "," + Md5(bytes) + "," + std::to_string(bytes.size()) + "\n";
}

class LauncherPatchTest : public ::testing::Test {
protected:
    /// The server's version file: application version 1 (the packaged one), the given resource version.
    void Offer(int resVersion) {
        server.Set("/version.txt", "appversion,1\nresversion," + std::to_string(resVersion) +
                                       "\nserverconfig_url," + server.Url("/version.txt") + "\npatch_url," +
                                       server.Url("/patch") +
                                       "\nappdownload_url,\nisfirstconfigfile,false\n"
                                       "zel_www_zel,false\n");
    }
    /// Resource version 2: two data files.
    void OfferVersionTwo() {
        Offer(2);
        server.Set("/patch/2/data/a.txt", "a2");
        server.Set("/patch/2/data/b c.txt", "b2 with a blank");
        server.Set("/patch/2/filelist.json",
                   ListLine("data/a.txt", "a2") + ListLine("data/b c.txt", "b2 with a blank"));
    }
    struct Run {
        int status;
        std::string output;
    };
    Run Start() {
        const fs::path output = folder.Path() / "output.txt";
        const int status = TestSupport::WaitProgram(
            // Played to the end: headless frames take no time, the transfers take real time.
            TestSupport::StartProgram({TM_LAUNCHER, "--headless", "--data-dir", folder.String(),
                                       "--patch-server", server.Url("/version.txt")},
                                      output),
            std::chrono::seconds(120));
        return {status, TestSupport::ReadFile(output)};
    }
    std::string Installed(const std::string& name) const {
        return TestSupport::ReadFile(folder.Path() / "windows" / name);
    }
    /// Every file of the persistent folder's patch set, by name.
    std::map<std::string, std::string> InstalledSet() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(folder.Path() / "windows")) {
            const std::string name = fs::relative(entry.path(), folder.Path() / "windows").string();
            if (entry.is_regular_file() && !name.starts_with("replay") && !name.starts_with("snapshot"))
                files[name] = TestSupport::ReadFile(entry.path());
        }
        return files;
    }

    TestSupport::TempDir folder;
    PatchServer server;
};

TEST_F(LauncherPatchTest, AnHonestUpdateInstallsAndTheNextStartDownloadsNothing) {
    OfferVersionTwo();
    const Run first = Start();
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_NE(first.output.find("dialog: 检测到资源更新"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("当前客户端版本是：10002"), std::string::npos) << first.output;
    EXPECT_NE(first.output.find("main start time:"), std::string::npos) << first.output;
    EXPECT_EQ(Installed("data/a.txt"), "a2");
    EXPECT_EQ(Installed("data/b c.txt"), "b2 with a blank");
    EXPECT_NE(Installed("local_versionconfig.json").find("resversion,2"), std::string::npos);
    EXPECT_EQ(server.TakeRequests().size(), 4u);  // version file, list, two files

    const Run second = Start();
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_NE(second.output.find("当前客户端版本是：10002"), std::string::npos) << second.output;
    EXPECT_EQ(server.TakeRequests(), std::vector<std::string>{"/version.txt"});
}

TEST_F(LauncherPatchTest, AFailedUpdateEndsWithStatusOneAndTheErrorAndKeepsTheInstalledSet) {
    OfferVersionTwo();
    ASSERT_EQ(Start().status, 0);
    const std::map<std::string, std::string> installed = InstalledSet();
    ASSERT_EQ(installed.at("data/a.txt"), "a2");

    struct Case {
        const char* name;
        std::function<void()> offer;
        const char* says;
    };
    const auto versionThree = [this](const std::string& list) {
        Offer(3);
        server.Set("/patch/3/data/a.txt", "a3");
        server.Set("/patch/3/filelist.json", list);
    };
    const Case cases[] = {
        {"a refused list",
         [&] {
             // On a case-insensitive store this entry would be the patcher's own list.
             versionThree(ListLine("data/a.txt", "a3") + ListLine("Local_FileList.json", "evil"));
             server.Set("/patch/3/Local_FileList.json", "evil");
         },
         "更新列表被拒绝"},
        {"a 5xx on every try",
         [&] {
             versionThree(ListLine("data/a.txt", "a3"));
             server.Set("/patch/3/data/a.txt", "a3", Fault::Status500);
         },
         "更新资源失败"},
        {"a stalled transfer",
         [&] {
             versionThree(ListLine("data/a.txt", "a3"));
             server.Set("/patch/3/filelist.json", ListLine("data/a.txt", "a3"), Fault::Stall);
         },
         "获取更新列表失败"},
        {"an oversized list",
         [&] {
             std::string list;
             while (list.size() <= 17u * 1024 * 1024) list += ListLine("data/a.txt", "a3");
             versionThree(list);
         },
         "获取更新列表失败"},
    };
    for (const Case& c : cases) {
        c.offer();
        server.TakeRequests();
        const auto began = std::chrono::steady_clock::now();
        const Run run = Start();
        EXPECT_EQ(run.status, 1) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find(std::string("tarnmoor: the start-up patcher failed: ") + c.says),
                  std::string::npos)
            << c.name << ": " << run.output;
        EXPECT_EQ(run.output.find("main start time:"), std::string::npos) << c.name;
        EXPECT_EQ(InstalledSet(), installed) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(60)) << c.name;
    }
}

}  // namespace
