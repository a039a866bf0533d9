// The boot splash, the hand-over of the start-up scene and the module's routines.
#include <gtest/gtest.h>

#include "ShellFixture.h"
#include "app/shell/CoroutineCom.h"
#include "app/shell/Logo.h"
#include "app/shell/Main.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

namespace {
using Engine::LogLevel;

// Drives the start-up sequence frame by frame through the shell fixture's runtime and checks on
// which frame each hand-over happens. The splash tests write a small start-up scene, attach a
// Logo, and compare the progress of its load with the name of the active scene. The patcher test
// builds its objects from scene JSON and expects the client version to arrive in Main. The routine
// tests check that routines run strictly in sequence and that an empty list is done at once.
class BootTest : public ShellTest::ShellFixture {
protected:
    // The text goes between the brackets of a JSON array as it is, so it must be comma-separated
    // objects without a trailing comma.
    void WriteStartScene(const std::string& objects) {
        m_Data.Write("Resources/scenes/startapp_dll.json", "{\"objects\": [" + objects + "]}");
    }
    /// Frames until the start-up scene is the active one; -1 when it never is within `limit`.
    int FramesUntilStartScene(int limit) {
        // The frame runs before the check, so 1 means that the very next frame showed the start-up
        // scene.
        for (int frame = 1; frame <= limit; ++frame) {
            runtime.Frame();
            if (Engine::SceneManager::GetActiveScene().name() == "startapp_dll") {
                return frame;
            }
        }
        return -1;
    }
};

TEST_F(BootTest, LogoThatEndsFirstSwitchesOnTheFrameThatSeesTheLoadReady) {
    WriteStartScene("{\"name\": \"Marker\"}");
    Logo* logo = Engine::GameObject::Create("Logo")->AddComponent<Logo>();
    logo->m_DelayLoadTime = 0.1f;
    runtime.Frame();
    logo->OnLogoEnd();
    // The scene switch destroys the splash and leaves the raw pointer dangling, so only this weak
    // reference may be asked about it afterwards.
    const Engine::WeakRef<Logo> alive(logo);
    int readyFrame = -1;
    for (int frame = 1; frame <= 30 && readyFrame < 0; ++frame) {
        runtime.Frame();
        // The load may not exist yet while the 0.1 delay runs, hence the null test first. The loop
        // must stop on the first frame that reaches 0.9, because one more frame switches scenes
        // and destroys the logo.
        if (logo->m_Async && logo->m_Async->progress() >= 0.9f) {
            readyFrame = frame;
        }
    }
    ASSERT_GT(readyFrame, 0);
    EXPECT_NE(Engine::SceneManager::GetActiveScene().name(), "startapp_dll");
    EXPECT_EQ(FramesUntilStartScene(5), 1);
    // The boot scene, and the splash with it, went when the start-up scene activated.
    EXPECT_EQ(alive.Get(), nullptr);
    EXPECT_NE(Engine::GameObject::Find("Marker"), nullptr);
}

TEST_F(BootTest, ReadyLoadSwitchesOnTheFrameAfterTheLogoEnds) {
    WriteStartScene("{\"name\": \"Marker\"}");
    Logo* logo = Engine::GameObject::Create("Logo")->AddComponent<Logo>();
    logo->m_DelayLoadTime = 0.0f;
    // With no delay, five frames bring the load to 0.9, yet the scene must stay because the logo
    // has not ended.
    runtime.RunFrames(5);
    ASSERT_NE(logo->m_Async, nullptr);
    ASSERT_GE(logo->m_Async->progress(), 0.9f);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name() == "startapp_dll", false);
    logo->OnLogoEnd();
    // Ending the logo does not itself permit the activation. The permission comes in the following
    // frame, which is why the switch below takes exactly one.
    EXPECT_FALSE(logo->m_Async->allowSceneActivation());
    EXPECT_EQ(FramesUntilStartScene(5), 1);
}

TEST_F(BootTest, PatcherHandsOverTheClientVersionAndRemovesItself) {
    // With updates off the patcher skips the version check and hands over the unset version.
    WriteStartScene(
        "{\"name\": \"Patcher\", \"components\": [{\"type\": \"ZEL.UpdateManager\", \"fields\": "
        "{\"m_GameMain\": {\"ref\": \"main\"}, \"m_OpenCopy\": false, \"m_DelayGame\": 0, "
        "\"m_CopyDatas\": [{\"fileName\": \"versionconfig.json\", \"fileSize\": 1}]}}]},"
        "{\"name\": \"GameMain\", \"id\": \"main\", \"active\": false, \"components\": [{\"type\": \"Main\", "
        "\"fields\": {\"m_EnableLog\": true}}]}");
    Engine::LogCapture log;
    ASSERT_TRUE(Engine::SceneManager::LoadScene("startapp_dll"));
    runtime.RunFrames(8);
    // GameMain is inactive in the scene, so an Instance here shows that the patcher has activated
    // it.
    ASSERT_NE(Main::Instance, nullptr);
    EXPECT_EQ(Main::Instance->m_ClientVersion, 2147483647);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "当前客户端版本是：2147483647"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "script dll load err"));
    Engine::GameObject* patcher = Engine::GameObject::Find("Patcher");
    ASSERT_NE(patcher, nullptr);
    // The object is still found but the component is gone: the patcher removes itself, not its
    // object.
    EXPECT_EQ(patcher->GetComponent("ZEL.UpdateManager"), nullptr);
}

// The name is taken by value because the routine keeps it across suspensions, while the journal is
// a reference and must outlive the routine. With 0 frames the loop never suspends.
Engine::Routine WaitFrames(int frames, std::vector<std::string>& journal, std::string name) {
    for (int i = 0; i < frames; ++i) {
        co_await Engine::NextFrame{};
    }
    journal.push_back(name + " done");
}

TEST_F(BootTest, RoutinesRunStrictlyOneAfterAnother) {
    auto* com = Engine::GameObject::Create("Routines")->AddComponent<ZEL::CoroutineCom>();
    std::vector<std::string> journal;
    // The sink puts log lines into the same journal as the routines, so one list shows how both
    // interleave. It holds a reference to the journal and must be removed before that goes out of
    // scope.
    const int sink =
        Engine::Debug::AddSink([&](Engine::LogLevel, std::string_view text) { journal.emplace_back(text); });
    std::vector<Engine::Routine> routines;
    routines.push_back(WaitFrames(2, journal, "first"));
    routines.push_back(WaitFrames(0, journal, "second"));
    routines.push_back(WaitFrames(1, journal, "third"));
    com->OnStartCoroutine(com->OnIEnumeratorFunc(std::move(routines)));
    // The routines wait 2 + 0 + 1 frames, so eight leave room to spare. The second has no wait of
    // its own and still must not overtake the first.
    runtime.RunFrames(8);
    Engine::Debug::RemoveSink(sink);
    EXPECT_EQ(journal, (std::vector<std::string>{"first done", "Test Ienumerator0", "second done",
                                                 "Test Ienumerator1", "third done", "Test Ienumerator2"}));
}

TEST_F(BootTest, EmptyRoutineListEndsAtOnce) {
    auto* com = Engine::GameObject::Create("Routines")->AddComponent<ZEL::CoroutineCom>();
    Engine::LogCapture log;
    const Engine::RoutineHandle handle = com->OnStartCoroutine(com->OnIEnumeratorFunc({}));
    // No frame has run, so the handle must already be done when OnStartCoroutine returns.
    EXPECT_TRUE(handle.IsDone());
    EXPECT_EQ(log.Count(LogLevel::Info, "Test Ienumerator"), 0);
}

}  // namespace
