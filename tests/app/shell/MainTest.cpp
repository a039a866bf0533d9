// Main's start-up, frame tick, named calls and teardown, with a recording module.
#include <gtest/gtest.h>

#include <sstream>

#include "ShellFixture.h"
#include "app/util/CallPlatform.h"
#include "app/shell/CoroutineCom.h"
#include "app/shell/Main.h"
#include "app/shell/MessageManager.h"
#include "app/timer/CounterManager.h"
#include "config/DataManager.h"
#include "framework/res/Res.h"
#include "framework/res/ShaderManager.h"
#include "levels/CBattleLogic.h"
#include "platform/assets/Resources.h"
#include "platform/core/GameObject.h"
#include "presentation/RenderEffManager.h"
#include "support/SourcePaths.h"

namespace {
using Engine::LogLevel;

// Runs Main against small Lua modules and checks the order of start-up, ticks, named calls and
// teardown, mostly through captured log texts. A test packages its module before Main starts, runs
// a frame for the start-up, and opens its LogCapture after that frame when only later lines
// matter. Main reaches the module through functions on GameDll.HotFixLoop; the recording module,
// read from a fixture file, logs such calls. Native steps are made visible through hot-patch slots
// and counters, which live in global registries.
std::string RecordingModule() {
    return TestSupport::ReadFile(TestSupport::SourceDir() / "tests/app/shell/fixtures/recording_module.lua");
}

class MainTest : public ShellTest::ShellFixture {
protected:
    // Start-up waits for the next frame, so a switch set after AddComponent is still seen in time.
    // A debug configuration file can override it during that start-up.
    Main* CreateMain(bool enableLog) {
        Engine::GameObject* object = Engine::GameObject::Create("GameMain");
        Main* main = object->AddComponent<Main>();
        main->m_EnableLog = enableLog;
        return main;
    }
};

TEST_F(MainTest, StartUpLogsInOrder) {
    PackageModule(RecordingModule());
    Engine::LogCapture log;
    Main* main = CreateMain(false);
    // No patcher has handed over a version, so the largest 32-bit integer stands here even before
    // the first frame.
    EXPECT_EQ(main->m_ClientVersion, 2147483647);
    runtime.Frame();
    std::vector<std::string> texts;
    for (const auto& line : log.Lines()) {
        // Each text is cut after its first ASCII colon, because the times and the quality name
        // behind it vary. The full-width colon is a different character, so a line such as the AB
        // mode one is compared whole, with its value.
        texts.push_back(line.text.substr(
            0, line.text.find(':') == std::string::npos ? line.text.size() : line.text.find(':') + 1));
    }
    // Each of the three bundles gives a version line and a load line before the split is reported
    // complete. The line that switches the log off comes last, so the whole start-up is still
    // written although m_EnableLog is false.
    const std::vector<std::string> expected{"main start time:",
                                            "开启AB模式：True",
                                            "进入游戏逻辑",
                                            "WindowsPlayer",
                                            "当前quality:",
                                            "使用Quillon脚本引擎模式加载热更模块",
                                            "item_icon12 版本：包内版本",
                                            "load dll ok",
                                            "dialgo 版本：包内版本",
                                            "load dll ok",
                                            "charskin 版本：包内版本",
                                            "load dll ok",
                                            "load split ok",
                                            "Quillon 检测是否绑定类：True",
                                            "module Start",
                                            "main end time:",
                                            "main start used time:",
                                            "改变系统日志开关：False"};
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(Main::Instance, main);
    EXPECT_EQ(Main::GameMainObject(), main->gameObject());
    EXPECT_TRUE(main->m_UseAB);
    EXPECT_TRUE(GameDll::MainShared::UseAB());
    // Main must have installed the source before the next line can call it.
    ASSERT_TRUE(ZEL::UIRes::BundleModeSource);
    EXPECT_TRUE(ZEL::UIRes::BundleModeSource());
    EXPECT_FALSE(Engine::Debug::IsEnabled());
}

TEST_F(MainTest, FrameTickRunsTheModuleAndTheManagersInOrder) {
    PackageModule(RecordingModule());
    CreateMain(true);
    // This frame holds the start-up and already a first tick, so the slots and the capture are set
    // up after it to see exactly one more.
    runtime.Frame();
    // A function in a slot runs in place of the native method, so the two Update bodies become log
    // lines that show their position in the tick.
    HotFix::SlotRegistry::Set("__GameDll_CBattleLogic__Update_System_Void__Delegate",
                              [](const Variant&, const VariantArray&) {
                                  Engine::Debug::Log("tick CBattleLogic");
                                  return Variant{};
                              });
    HotFix::SlotRegistry::Set("__GameDll_RenderEffManager__Update_System_Void__Delegate",
                              [](const Variant&, const VariantArray&) {
                                  Engine::Debug::Log("tick RenderEffManager");
                                  return Variant{};
                              });
    // With these arguments the counter fires once in each following frame, which gives one line
    // for the single frame below.
    const int64_t counter = GameDll::CounterManager::GetInstance().AddCounter(
        1, 0, [] { Engine::Debug::Log("tick CounterManager"); });
    Engine::LogCapture log;
    runtime.Frame();
    // The manager is a singleton, so a counter left in it would fire in later tests.
    GameDll::CounterManager::GetInstance().RemoveCounter(counter);
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"module Update", "tick CBattleLogic", "tick CounterManager",
                                        "tick RenderEffManager"}));
}

TEST_F(MainTest, ModuleStartErrorIsLoggedAndFramesGoOn) {
    PackageModule(
        "GameDll = GameDll or {}\nGameDll.HotFixLoop = {}\n"
        "function GameDll.HotFixLoop:Start() error('broken start') end\n"
        "function GameDll.HotFixLoop:Update() Engine.Debug.Log('module Update') end\n");
    Engine::LogCapture log;
    CreateMain(true);
    runtime.RunFrames(3);
    // The failing Start is caught and logged. Start-up must still run to its end, and the tick
    // must not depend on Start having succeeded.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "broken start"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "main end time:"));
    // Three frames give three updates, because the frame that starts Main also ticks it.
    EXPECT_EQ(log.Count(LogLevel::Info, "module Update"), 3);
}

TEST_F(MainTest, UpdateWithOneParameterIsNeverCalled) {
    PackageModule(
        "GameDll = GameDll or {}\nGameDll.HotFixLoop = {}\n"
        "function GameDll.HotFixLoop:Start() end\n"
        "function GameDll.HotFixLoop:Update(dt) Engine.Debug.Log('module Update') end\n");
    Engine::LogCapture log;
    CreateMain(true);
    runtime.RunFrames(3);
    // The lookup asks for an Update without parameters, not counting self. One that takes dt does
    // not match and is passed over in silence, with neither a call nor an error.
    EXPECT_EQ(log.Count(LogLevel::Info, "module Update"), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

TEST_F(MainTest, MissingModuleStillFinishesStartUpAndTicks) {
    Engine::LogCapture log;
    Main* main = CreateMain(true);
    runtime.RunFrames(3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "script dll load err"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "main start used time:"));
    // With no module loaded, a named call must answer null instead of failing, so callers need no
    // check of their own.
    EXPECT_TRUE(main->CallGameDllFunction("x", {}).IsNull());
}

TEST_F(MainTest, WindowsAreAskedOfTheModuleByName) {
    PackageModule(RecordingModule());
    Main* main = CreateMain(true);
    runtime.Frame();
    Engine::LogCapture log;
    // Three calls without a window name, two to open and one to close. Each must log its own error
    // and return before the module is asked, so the count is 3 and no module line appears.
    EXPECT_TRUE(main->OpenWindow("", Variant{}, {}).IsNull());
    EXPECT_TRUE(main->OpenWindow(std::nullopt, Variant{}, {}).IsNull());
    main->CloseWindow(Variant{});
    EXPECT_EQ(log.Count(LogLevel::Error, "classEnum is null"), 3);
    EXPECT_EQ(log.Count(LogLevel::Info, "module OnCore2GameDll"), 0);
    // The recording module answers with the function name it was given, which shows the name that
    // OpenWindow asks for. The numbers in the log lines, 3 and 1, match the parameter counts of
    // OpenWindow and CloseWindow.
    EXPECT_EQ(main->OpenWindow("chess_battle_wnd", Variant{}, {}).AsString(), "GameDll_UIManager_WindowOpen");
    main->CloseWindow(std::optional<std::string>("chess_battle_wnd"));
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"module OnCore2GameDll GameDll_UIManager_WindowOpen 3",
                                        "module OnCore2GameDll GameDll_UIManager_WindowClose 1"}));
}

TEST_F(MainTest, TeardownAndQuitInOrder) {
    PackageModule(RecordingModule());
    CreateMain(true);
    runtime.Frame();
    Engine::LogCapture log;
    runtime.Shutdown();
    // The quit step comes before the destruction, and the module hears of it before Main logs its
    // own line. During destruction the battle logic goes first, while the module can still be
    // called; the module's OnDestroy follows, and Main's last line closes the list.
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"module OnApplicationQuit", "OnApplicationQuit",
                                        "start CBattleLogic Destroy", "end CBattleLogic Destroy",
                                        "module OnDestroy", "Ondestroy"}));
    // The static pointer must be cleared, or later code would reach a destroyed Main.
    EXPECT_EQ(Main::Instance, nullptr);
}

TEST_F(MainTest, DebugConfigFileChoosesTheNativeHost) {
    // The third byte is 0 and turns useQuillonDll off, which selects the system host. The first
    // byte is 1 and must win over the false passed to CreateMain.
    m_Persistent.Write("debug_config.json", std::string("\1\1\0\1\1", 5));
    Engine::LogCapture log;
    Main* main = CreateMain(false);
    runtime.Frame();
    EXPECT_TRUE(main->m_EnableLog);
    EXPECT_FALSE(main->m_UseQuillonDll);
    // Only the manager of the chosen host is created; the other pointer stays null, so code must
    // test the one it uses.
    EXPECT_NE(main->m_MainHotFixManager_SystemDll, nullptr);
    EXPECT_EQ(main->m_MainHotFixManager, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "使用系统dll模式加载热更模块"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "改变系统日志开关：True"));
}

}  // namespace

namespace {

/// The default module's text: its sources joined in the order module/sources.txt lists them.
std::string DefaultModule() {
    // Order matters because the sources become one Lua chunk, where a local is visible only to the
    // text after it. Nothing is put between the files, so each must end in a way that keeps its
    // last line apart from the next file's first. Blank lines in the list are skipped, since an
    // empty name would stand for the folder itself.
    const auto folder = TestSupport::SourceDir() / "module";
    std::istringstream list(TestSupport::ReadFile(folder / "sources.txt"));
    std::string text;
    for (std::string line; std::getline(list, line);) {
        if (!line.empty()) {
            text += TestSupport::ReadFile(folder / line);
        }
    }
    return text;
}

TEST_F(MainTest, DefaultModulePerformsItsStartDuties) {
    // The module reads its tables from the real content folder, so the root must be set before the
    // first frame starts it.
    Engine::Resources::SetRoot(TestSupport::ContentDir().string());
    PackageModule(DefaultModule());
    Engine::LogCapture log;
    Main* main = CreateMain(true);
    runtime.Frame();
    // The start frame itself must be free of errors. Those accepted further down come only in
    // later frames.
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "GameDll.HotFixLoop Start"));
    EXPECT_EQ(GameDll::MessageManager::m_MsgList.size(), 1u);
    // The tables and the first window wait for both bundle trees, which report in a later frame.
    EXPECT_TRUE(GameDll::DataManager::GetTableNames().empty());
    EXPECT_FALSE(log.Contains(LogLevel::Info, "open window: login_wnd"));
    // The frame in which the bundle trees report is not fixed, so this waits up to 30 frames and
    // stops at the first login window. The loop can also end at its limit, hence the check that
    // follows.
    for (int frame = 0; frame < 30 && !log.Contains(LogLevel::Info, "open window: login_wnd"); ++frame)
        runtime.Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "open window: login_wnd"));
    EXPECT_FALSE(GameDll::DataManager::GetTableNames().empty());
    // Only the module is packaged here: both trees report that they have no manifest, and the shader list
    // is not asked for from a tree that did not start.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "GameDll: the main bundle tree did not start"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "GameDll: the UI bundle tree did not start"));
    EXPECT_FALSE(ShaderManager::IsLoadedShader());
    // Each error must name one of these two files; any other fails the test and is printed.
    for (const std::string& error : log.Texts(LogLevel::Error))
        EXPECT_TRUE(error.find("windows.jpg") != std::string::npos ||
                    error.find("codeconfig.jpg") != std::string::npos)
            << error;
    // The default module answers with a window object, and CloseWindow takes that object back as
    // well as a name.
    const Variant window = main->OpenWindow("chess_battle_wnd", Variant{}, {});
    EXPECT_TRUE(window.IsObject());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "open window: chess_battle_wnd"));
    main->CloseWindow(window);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "close window: chess_battle_wnd"));
    // The message list and the tables are static and outlive Main. Left filled, they would break
    // checks like the one above for exactly one message.
    GameDll::MessageManager::m_MsgList.clear();
    GameDll::DataManager::Reset();
}

}  // namespace

namespace {

TEST_F(MainTest, ModuleSetsAndClearsAHotPatchSlot) {
    PackageModule(
        "GameDll = GameDll or {}\nGameDll.HotFixLoop = {}\n"
        "local slot = '__ZEL_CallPlatform__callFunc_System_String_System_String_System_String__Delegate'\n"
        "function GameDll.HotFixLoop:Start()\n"
        "  HotFix.SetSlot(slot, function(instance, name, data)\n"
        "    return 'patched ' .. tostring(instance) .. ' ' .. name .. ' ' .. tostring(data) end)\n"
        "end\n"
        "function GameDll.HotFixLoop:OnCore2GameDll(func, data) HotFix.ClearSlot(slot) end\n");
    Main* main = CreateMain(true);
    // The module sets its slot in Start, so the patch is in place only after this frame.
    runtime.Frame();
    // The handler gets the instance first. callFunc is static, so that arrives as nil, and so does
    // the missing data, which gives "patched nil DiskSize nil".
    EXPECT_EQ(ZEL::CallPlatform::callFunc("DiskSize", std::nullopt), "patched nil DiskSize nil");
    EXPECT_EQ(ZEL::CallPlatform::callFunc("Push", "hello"), "patched nil Push hello");
    // The module ignores the function name, so any named call clears the slot. After that the
    // native method answers again.
    main->CallGameDllFunction("clear", {});
    EXPECT_EQ(ZEL::CallPlatform::callFunc("DiskSize", std::nullopt), "524288000");
}

}  // namespace

namespace {

TEST_F(MainTest, ModuleRoutinesRunOneAfterAnotherOnTheMainObject) {
    PackageModule(
        "GameDll = GameDll or {}\nGameDll.HotFixLoop = {}\n"
        "local function step(name, frames)\n"
        "  return function() for i = 1, frames do coroutine.yield() end Engine.Debug.Log(name) end\n"
        "end\n"
        "function GameDll.HotFixLoop:Start()\n"
        "  local all = ZEL.CoroutineCom.OnIEnumeratorFunc(nil, {step('a', 2), step('b', 0), step('c', 1)})\n"
        "  self.handle = ZEL.CoroutineCom.OnStartCoroutine(nil, all)\n"
        "end\n"
        "function GameDll.HotFixLoop:OnCore2GameDll(func, data) return "
        "Engine.RoutineHandle.IsDone(self.handle) end\n");
    Main* main = CreateMain(true);
    // The module passes nil as the instance, so its routines run on the component found on Main's
    // object. It must be there before the first frame, in which Start launches them.
    main->gameObject()->AddComponent<ZEL::CoroutineCom>();
    Engine::LogCapture log;
    runtime.Frame();
    // Routine 'a' still has yields ahead of it after the first frame, so the whole cannot be done.
    // The six further frames cover the three yields with room to spare.
    EXPECT_FALSE(main->CallGameDllFunction("done", {}).AsBool());
    runtime.RunFrames(6);
    EXPECT_TRUE(main->CallGameDllFunction("done", {}).AsBool());
    std::vector<std::string> lines;
    for (const auto& text : log.Texts(LogLevel::Info)) {
        // Keeps the one-letter lines of the steps and the numbered lines of the sequence, and
        // drops the start-up messages captured with them.
        if (text.size() == 1 || text.rfind("Test Ienumerator", 0) == 0) {
            lines.push_back(text);
        }
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "Test Ienumerator0", "b", "Test Ienumerator1", "c",
                                               "Test Ienumerator2"}));
}

TEST_F(MainTest, FailingModuleRoutineIsLoggedAndEnds) {
    PackageModule(
        "GameDll = GameDll or {}\nGameDll.HotFixLoop = {}\n"
        "function GameDll.HotFixLoop:Start()\n"
        "  ZEL.CoroutineCom.OnStartCoroutine(nil, function() coroutine.yield() error('routine broke') end)\n"
        "end\n");
    Main* main = CreateMain(true);
    main->gameObject()->AddComponent<ZEL::CoroutineCom>();
    Engine::LogCapture log;
    // The routine yields once and raises when it is resumed in a later frame, outside the call to
    // Start. Three frames cover both.
    runtime.RunFrames(3);
    // One error in three frames shows that the failed routine has ended and is not resumed.
    EXPECT_EQ(log.Count(LogLevel::Error, "routine broke"), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "stack traceback"));
}

}  // namespace

namespace {

TEST_F(MainTest, ExitTearsDownAtOnce) {
    PackageModule(RecordingModule());
    Main* main = CreateMain(true);
    runtime.Frame();
    Engine::LogCapture log;
    // No frame runs after this call, so the teardown must happen inside it. The quit lines are
    // absent because Exit only destroys Main and does not pass through the quit step.
    main->Exit();
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"start CBattleLogic Destroy", "end CBattleLogic Destroy",
                                        "module OnDestroy", "Ondestroy"}));
    EXPECT_EQ(Main::Instance, nullptr);
}

}  // namespace

namespace {

TEST_F(MainTest, UnboundCheckSwitchFollowsMain) {
    // The second byte is 0 and turns the unbound-class check off. The third is 1, which keeps the
    // Quillon host, the one that owns the domain checked below.
    m_Persistent.Write("debug_config.json", std::string("\1\0\1\1\1", 5));
    PackageModule(RecordingModule());
    Engine::LogCapture log;
    Main* main = CreateMain(true);
    runtime.Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Quillon 检测是否绑定类：False"));
    // An assertion that stops the test, because the next line dereferences the manager.
    ASSERT_NE(main->m_MainHotFixManager, nullptr);
    EXPECT_FALSE(main->m_MainHotFixManager->GetDomain()->CheckUnboundMethods());
}

}  // namespace

namespace {

TEST_F(MainTest, StrictModuleClassWithoutQuitQuitsAndTearsDown) {
    // A strict class raises on members it does not have; the quit lookup must not end the process.
    PackageModule(
        "GameDll = GameDll or {}\nGameDll.HotFixLoop = {}\n"
        "setmetatable(GameDll.HotFixLoop, {__index = function(_, key) error('no member ' .. key) end})\n"
        "function GameDll.HotFixLoop:Start() end\n"
        "function GameDll.HotFixLoop:OnDestroy() Engine.Debug.Log('module OnDestroy') end\n");
    CreateMain(true);
    runtime.Frame();
    // Opened after the start-up frame, so the exact list below holds only the lines of the
    // shutdown.
    Engine::LogCapture log;
    runtime.Shutdown();
    // Looking up the missing function goes through __index and raises. The error is reduced to a
    // warning, and Main's own quit line and the whole teardown still follow.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no member OnApplicationQuit"));
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"OnApplicationQuit", "start CBattleLogic Destroy",
                                        "end CBattleLogic Destroy", "module OnDestroy", "Ondestroy"}));
}

TEST_F(MainTest, ASecondMainIsRefused) {
    PackageModule(RecordingModule());
    Main* main = CreateMain(true);
    runtime.Frame();
    Engine::LogCapture log;
    // The refused Main is destroyed later, so it is held weakly. CreateMain still writes its log
    // switch after AddComponent, so the removal must not happen inside that call.
    const Engine::WeakRef<Main> second(CreateMain(false));
    int ticks = 0;
    // The counter shows how often the managers tick: two frames with one working Main give 2,
    // while a second one ticking as well would give 4. The lambda refers to a local, so it must be
    // removed before the test returns.
    const int64_t counter = GameDll::CounterManager::GetInstance().AddCounter(1, 0, [&ticks] { ++ticks; });
    runtime.Frame();
    runtime.Frame();
    GameDll::CounterManager::GetInstance().RemoveCounter(counter);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "a second Main is refused"));
    EXPECT_EQ(Main::Instance, main);
    EXPECT_EQ(Main::GameMainObject(), main->gameObject());
    // The refused Main is removed; it started no module.
    EXPECT_FALSE(second);
    // The second Main asked for the log to be off. It is still on, so a refused Main applies none
    // of its settings.
    EXPECT_TRUE(Engine::Debug::IsEnabled());
    EXPECT_EQ(log.Count(LogLevel::Info, "module Update"), 2);
    EXPECT_EQ(ticks, 2);
}

}  // namespace

namespace {

TEST_F(MainTest, TheEditorsDebugDrawingReachesTheBattleLogic) {
    PackageModule(RecordingModule());
    Main* main = CreateMain(true);
    runtime.Frame();
    int drawn = 0;
    // The slot replaces the drawing with a count, so no graphics are needed. It refers to a local
    // and must not be called once the test has returned.
    HotFix::SlotRegistry::Set("__GameDll_CBattleLogic__OnDrawGizmos_System_Void__Delegate",
                              [&drawn](const Variant&, const VariantArray&) {
                                  ++drawn;
                                  return Variant{};
                              });
    // Called directly, since no editor runs here to trigger the drawing.
    main->OnDrawGizmos();
    EXPECT_EQ(drawn, 1);
}

}  // namespace
