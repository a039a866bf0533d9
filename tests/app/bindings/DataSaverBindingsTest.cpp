// The module writes and reads its data files through the data saver.
#include <gtest/gtest.h>

#include "app/bindings/DataSaverBindings.h"
#include "app/data/DataSaver.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "framework/res/CoreTool.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "support/TempDir.h"

namespace {

// Points the data saver at a temporary directory of its own. The persistent path is set before the
// cached paths are dropped, so that the next lookup derives them from this directory. TearDown
// destroys the saver and drops the caches again while the directory still exists, since members go
// away after TearDown.
class DataSaverBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Reset();
        Engine::Application::SetPlatform(Engine::RuntimePlatform::WindowsPlayer);
        Engine::Application::SetPersistentDataPath(dir.String());
        ZEL::CoreTool::ResetCachedPaths();
        DataSaverBindings::Register(domain);
    }
    void TearDown() override {
        GameDll::DataSaver::GetInstance().Destroy();
        Engine::Application::Reset();
        ZEL::CoreTool::ResetCachedPaths();
    }
    TestSupport::TempDir dir;
    Script::LuaDomain domain;
};

TEST_F(DataSaverBindingsTest, WhatTheModuleWritesItReadsBack) {
    // Values carry no names or type marks in the script's view, so they must be read in the order
    // they were written, after moving the reader back to 0. The final position counts the bytes: 4
    // for the integer, 1 for the string's length, 6 for two characters of three UTF-8 bytes each,
    // 8 for the double and 1 for the boolean, 20 in all.
    EXPECT_EQ(TestSupport::EvaluateLua(domain, R"(
local W, R = System.IO.BinaryWriter, System.IO.BinaryReader
local writer = GameDll.DataSaver.GetWriter(12)
W.WriteInt32(writer, -5) W.WriteString(writer, "语言") W.WriteDouble(writer, 2.5) W.WriteBoolean(writer, true)
W.Flush(writer)
GameDll.DataSaver.SaveReader(12)
local reader = GameDll.DataSaver.GetReader(12)
R.set_Position(reader, 0)
return R.ReadInt32(reader) .. R.ReadString(reader) .. R.ReadDouble(reader) .. tostring(R.ReadBoolean(reader))
    .. R.get_Position(reader))"),
              "-5语言2.5true" + std::to_string(4 + 1 + 6 + 8 + 1));
}

// Nothing was written under id 3, so an eight-byte read runs out of data. It raises a Lua error
// rather than answering 0, and pcall turns that into false and a message. The text is searched
// for, not compared whole, because Lua may put more around it.
TEST_F(DataSaverBindingsTest, AReadPastTheEndIsAnErrorInTheModule) {
    const std::string answer = TestSupport::EvaluateLua(
        domain,
        "local ok, message = pcall(System.IO.BinaryReader.ReadInt64, GameDll.DataSaver.GetReader(3)) "
        "return tostring(ok) .. ' ' .. message");
    EXPECT_EQ(answer.rfind("false ", 0), 0u) << answer;
    EXPECT_NE(answer.find("end of data file"), std::string::npos) << answer;
}

// A nil stream is treated differently from a short one: it is logged and answers 0, and no Lua
// error is raised.
TEST_F(DataSaverBindingsTest, ANilStreamIsLogged) {
    Engine::LogCapture log;
    EXPECT_EQ(TestSupport::EvaluateLua(domain, "return System.IO.BinaryReader.ReadInt32(nil)"), "0");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "System.IO.BinaryReader.ReadInt32: the stream is nil"));
}

}  // namespace
