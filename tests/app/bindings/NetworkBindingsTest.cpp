// The module drives the main link, builds and reads packets, and handles main-link messages.
#include <gtest/gtest.h>

#include "app/bindings/NetworkBindings.h"
#include "app/script/LuaDomain.h"
#include "app/script/LuaEvaluate.h"
#include "framework/net/NetworkManager.h"
#include "framework/net/PacketHandlerManager.h"
#include "framework/net/WfPacket.h"
#include "platform/core/Debug.h"

namespace {

// The network manager is static and outlives a test, while the Lua domain does not. Handlers
// registered from Lua must therefore be gone before the fixture is destroyed.
class NetworkBindingsTest : public ::testing::Test {
protected:
    // The bindings come first, because the manager is then initialised through Lua, by the same
    // call the module makes.
    void SetUp() override {
        NetworkBindings::Register(domain);
        TestSupport::EvaluateLua(domain, "ZEL.NetworkManager.Init()");
    }
    void TearDown() override {
        ZEL::NetworkManager::Destroy();
        ZEL::NetworkManager::Init();  // drops the module's handlers with the old tables
    }
    /// Dispatches a message as the main link would: id 1001 or another, an int32 and a text.
    static void Receive(int32_t id, int32_t number, const char* text) {
        WfPacket* packet = WfPacket::CreateClass();
        packet->InitWrite(id);
        packet->Write(number);
        packet->Write(text);
        packet->Swap();
        // ASSERT_TRUE returns from the enclosing function on failure, so this helper has to return
        // void. The length is set after the last write, when the size of the packet is known.
        ASSERT_TRUE(packet->SetHeadLength());
        ZEL::NetworkManager::GetPacketHandlerManager()->ProcessPacket(*packet);
        // Ends the packet as soon as dispatch is over. The first test relies on this to see what
        // happens to a packet that a handler kept.
        packet->DestroyClass();
    }
    std::string Lua(const std::string& chunk) { return TestSupport::EvaluateLua(domain, chunk); }
    Script::LuaDomain domain;
};

TEST_F(NetworkBindingsTest, AModuleHandlerReadsTheFieldsAfterTheHeader) {
    // Fields are read in the order Receive wrote them. The first ReadInt gives 42, so the header
    // is already behind the read position, and 0 bytes remaining shows that both fields were
    // consumed in full.
    Lua("GameDll.PacketHandlerManager.Register(1001, function(p) "
        "  seen = WfPacket.GetCommand(p) .. ':' .. WfPacket.ReadInt(p) .. ':' .. WfPacket.ReadString(p) "
        "  .. ':' .. WfPacket.GetRemaining(p) kept = p end)");
    Receive(1001, 42, "hi");
    EXPECT_EQ(Lua("return seen"), "1001:42:hi:0");

    // A packet kept past its handler is gone: reading it logs and answers neutrally.
    Engine::LogCapture log;
    EXPECT_EQ(Lua("return WfPacket.ReadInt(kept)"), "0");
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "WfPacket.ReadInt: the packet is no longer the module's"));
}

// A message goes to its own handler if there is one and otherwise to the hook. The refused second
// registration answers false and leaves the first in place.
TEST_F(NetworkBindingsTest, UnhandledIdsReachTheHookAndASecondHandlerIsRefused) {
    EXPECT_EQ(Lua("return GameDll.PacketHandlerManager.Register(1001, function(p) end)"), "true");
    Engine::LogCapture log;
    EXPECT_EQ(Lua("return GameDll.PacketHandlerManager.Register(1001, function(p) end)"), "false");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "message 1001 already has a handler"));
    Lua("GameDll.PacketHandlerManager.SetProcessPacketHook(function(id, length, p) "
        "  hooked = id .. ':' .. length .. ':' .. WfPacket.ReadInt(p) end)");
    Receive(1002, 7, "");
    // The length counts the header as well as the fields, so it is 16 although the message holds
    // just an int32 and an empty text.
    EXPECT_EQ(Lua("return hooked"), "1002:16:7");
    // Clearing hooked keeps an earlier value from passing for a new one. With its handler gone,
    // 1001 now falls through to the hook.
    Lua("GameDll.PacketHandlerManager.Unregister(1001) hooked = nil");
    Receive(1001, 8, "");
    EXPECT_EQ(Lua("return hooked"), "1001:16:8");
    Lua("GameDll.PacketHandlerManager.SetProcessPacketHook(nil) hooked = nil");
    Receive(1002, 9, "");
    EXPECT_EQ(Lua("return hooked"), "nil");
}

// The length of 20 is the 16 of an int32 and an empty text, plus three for 'abc' and one for the
// bool. It is read before Swap and SendPacket, while the packet still belongs to the module.
TEST_F(NetworkBindingsTest, ABuiltPacketBelongsToTheLinkOnceSent) {
    Engine::LogCapture log;
    EXPECT_EQ(Lua("p = ZEL.NetworkManager.CreatePacket() WfPacket.InitWrite(p, 3001) WfPacket.WriteInt(p, 5) "
                  "WfPacket.WriteString(p, 'abc') WfPacket.WriteBool(p, true) "
                  "local length = WfPacket.GetOffset(p) WfPacket.Swap(p) "
                  "ZEL.NetworkManager.SendPacket(p) return length"),
              "20");
    // Checked before the misuse below, which logs an error on purpose.
    EXPECT_TRUE(log.Texts(Engine::LogLevel::Error).empty());
    EXPECT_EQ(Lua("WfPacket.WriteInt(p, 1) return 1"), "1");
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Error, "WfPacket.WriteInt: the packet is no longer the module's"));
    EXPECT_EQ(Lua("return ZEL.NetworkManager.IsNetRun()"), "false");
}

TEST_F(NetworkBindingsTest, LinkQueriesBeforeTheLinkLogAndAnswerNeutrally) {
    Engine::LogCapture log;
    EXPECT_EQ(Lua("return ZEL.NetworkManager.GetServerIP()"), "");
    EXPECT_EQ(Lua("return ZEL.NetworkManager.GetServerPort()"), "0");
    // The shared prefix matches both GetServerIP and GetServerPort, hence two.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "ZEL.NetworkManager.GetServer"), 2);
    Lua("ZEL.NetworkManager.StartNetwork() ZEL.NetworkManager.InitTcpNet()");
    EXPECT_EQ(Lua("return ZEL.NetworkManager.IsConnectState(2)"), "false");
    Lua("ZEL.NetworkManager.SetEnableDebug(true)");
    EXPECT_EQ(Lua("return ZEL.NetworkManager.GetEnableDebug()"), "true");
}

}  // namespace
