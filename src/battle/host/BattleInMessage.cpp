/*
 * Exchanges records with the fight server and turns accepted start data into a running level.
 * Answers are matched against state that the request left behind: the pending fight id for start
 * data, a flag for the fast-link endpoint. AddMessage has to run before any answer can reach its
 * handler. The start data also brings the KCP conversation id, so it must be accepted before a KCP
 * link is started.
 */
#include "battle/host/BattleInMessage.h"

#include <stdexcept>

#include "app/hotfix/HotFixSlot.h"
#include "battle/host/BattleData.h"
#include "battle/host/BattleManager.h"
#include "battle/host/FightLink.h"
#include "battle/host/FrameManager.h"
#include "battle/host/LevelBridge.h"
#include "battle/host/RecordCodec.h"
#include "battle/host/WireForms.h"
#include "battle/units/BattleUiLink.h"
#include "framework/net/NetworkManager.h"
#include "platform/core/Debug.h"
#include "platform/time/Time.h"
#include "space/entity/EntityTypes.h"

namespace BattleDll {

namespace {

/// Builds a finished message of one record; null (logged) when it could not be built.
template <class Record>
WfPacket* BuildRecordMessage(int32_t msgId, const Record& record) {
    // On a standard exception the half-written packet is destroyed here, because the caller
    // receives only null and could not release it. On success the finished packet passes to the
    // caller, which hands it to a link.
    WfPacket* packet = ZEL::NetworkManager::CreatePacket();
    try {
        packet->InitWrite(msgId);
        PacketWriter writer(*packet);
        WriteRecord(writer, record);
        packet->Swap();
    } catch (const std::exception& failure) {
        Engine::Debug::LogError("message " + std::to_string(msgId) + " not built: " + failure.what());
        packet->DestroyClass();
        return nullptr;
    }
    return packet;
}

template <class Record>
void SendFightRecord(int32_t msgId, const Record& record) {
    // A packet that could not be built is dropped after its log line, and the sender is not told.
    // State set before the call, such as the pending fight id, therefore stays set.
    if (WfPacket* packet = BuildRecordMessage(msgId, record))
        FightLink::SendFight(packet);
}

/// Decodes a whole record from a packet; false, logged, when the body is malformed.
template <class Record>
bool ReadMessage(WfPacket& packet, Record& record, const char* name) {
    PacketReader reader(packet);
    if (ReadRecord(reader, record))
        return true;
    Engine::Debug::LogError(std::string(name) + " refused: body cut short or malformed");
    return false;
}

}  // namespace

BattleInMessage* BattleInMessage::GetInstance() {
    // The object lives until the process ends, so the handlers that capture `this` stay valid. It
    // also means that its fields outlive a battle, which is why ForgetBattle exists.
    static BattleInMessage instance;
    return &instance;
}

void BattleInMessage::AddMessage() {
    TM_HOTFIX_SLOT(BattleDll::BattleInMessage, AddMessage, this);
    FightLink::RegisterFight(em_SC_Frame, [this](WfPacket& packet) { Handle_SC_Frame(packet); });
    FightLink::RegisterFight(em_FC_BattleData, [this](WfPacket& packet) { Handle_SC_BattleData(packet); });
    FightLink::RegisterFight(em_FC_StartUdp, [this](WfPacket& packet) { Handle_FC_StartUdp(packet); });
    FightLink::RegisterFight(em_FC_TestTcpNet, [this](WfPacket& packet) { Handle_FC_TestTcpNet(packet); });
}

void BattleInMessage::Send_CS_BattleData(int64_t fightId, int64_t playerId) {
    TM_HOTFIX_SLOT(BattleDll::BattleInMessage, Send_CS_BattleData, this, fightId, playerId);
    // Noted before the send so that the answer finds it. Only one request is remembered: asking
    // for fight 7 and then 8 makes an answer for 7 refused.
    m_PendingFightId = fightId;
    SendFightRecord(em_CF_BattleData, CF_BattleData{fightId, playerId});
    Engine::Debug::Log("CF_BattleData请求战斗开始数据");
}

void BattleInMessage::Send_CF_LoadedBattle(int64_t battleId, int64_t playerId) {
    TM_HOTFIX_SLOT(BattleDll::BattleInMessage, Send_CF_LoadedBattle, this, battleId, playerId);
    SendFightRecord(em_CF_LoadedBattle, CF_LoadedBattle{battleId, playerId});
    Engine::Debug::Log("请求开始游戏em_CF_LoadedBattle");
}

void BattleInMessage::Send_CF_TestTcpNet(int32_t idx) {
    TM_HOTFIX_SLOT(BattleDll::BattleInMessage, Send_CF_TestTcpNet, this, idx);
    // Taken before the packet is built, so the time since then includes building and sending it.
    m_SendTestTcpNetTime = Engine::Time::realtimeSinceStartup();
    SendFightRecord(em_CF_TestTcpNet, CF_TestTcpNet{idx});
}

void BattleInMessage::Send_CS_LostFrame(const CS_LostFrame& request) {
    // This request leaves on the main link, so it cannot go through SendFightRecord.
    if (WfPacket* packet = BuildRecordMessage(em_CS_LostFrame, request))
        FightLink::SendMain(packet);
}

void BattleInMessage::TryKcp(bool getNew) {
    TM_HOTFIX_SLOT(BattleDll::BattleInMessage, TryKcp, this, getNew);
    // For a new endpoint the old one is wiped first, and the link starts later, in
    // Handle_FC_StartUdp. Pass false only after a successful answer has stored an endpoint;
    // ForgetBattle empties it again.
    if (getNew) {
        m_KcpIp.clear();
        m_KcpPort = 0;
        m_StartUdpPending = true;
        SendFightRecord(em_CF_StartUdp, CF_StartUdp{});
        Engine::Debug::Log("通知服务器创建UDP");
        return;
    }
    Engine::Debug::Log("使用旧的kcp ip和port：" + m_KcpIp + " : " + std::to_string(m_KcpPort));
    FightLink::StartKcp(m_KcpIp, m_KcpPort, m_KcpConv);
}

void BattleInMessage::CreateBattle(const GameDll::LevelInputData& data) {
    if (data.m_BattleType < 0 || data.m_BattleType > 2) {
        // Nothing would ever start: say so, so that whoever waits for the battle stops waiting.
        Engine::Debug::LogError("CreateBattle refused: battle type " + std::to_string(data.m_BattleType));
        BattleUiLink::Events().OnCallFunction.Raise("BattleTypeError", std::to_string(data.m_BattleType));
        return;
    }
    LevelBridge::Get().CreateBattle(data);
}

void BattleInMessage::Handle_SC_BattleData(WfPacket& packet) {
    // Held by a shared pointer because the accepted record is moved into the level's start data,
    // which keeps it in that form.
    auto record = std::make_shared<FC_BattleData>();
    if (!ReadMessage(packet, *record, "FC_BattleData"))
        return;
    Engine::Debug::Log("FC_BattleData收到服务器的战斗开始数据");
    // The empty case is tested first, so the pending id is read only when there is one. A mismatch
    // leaves the request outstanding: with 7 pending, a record for 9 is refused and one for 7 can
    // still be accepted.
    if (!m_PendingFightId || *m_PendingFightId != record->m_FightId) {
        Engine::Debug::LogError("FC_BattleData refused: no battle-data request for fight " +
                                std::to_string(record->m_FightId));
        return;
    }
    if (record->m_BattleType == static_cast<int32_t>(BattleType::PassLevel)) {
        // The campaign starts from its own record, never from the fight server's data.
        Engine::Debug::LogError("FC_BattleData refused: battle type 0 carries no campaign record");
        BattleUiLink::Events().OnCallFunction.Raise("PassLevelError", "");
        return;
    }
    if (record->m_BattleType != static_cast<int32_t>(BattleType::ChessLevel) &&
        record->m_BattleType != static_cast<int32_t>(BattleType::MasterLevel)) {
        Engine::Debug::LogError("FC_BattleData refused: battle type " + std::to_string(record->m_BattleType));
        BattleUiLink::Events().OnCallFunction.Raise("BattleTypeError", std::to_string(record->m_BattleType));
        return;
    }
    // The request is still outstanding after this refusal, but the running battle's teardown drops
    // it through ForgetBattle, so a fresh request is needed afterwards.
    if (BattleManager::IsBattleValid()) {
        Engine::Debug::LogError("FC_BattleData refused: a battle is running");
        return;
    }
    // Cleared only once every check has passed, so a repeated copy of the same answer is refused.
    // The fields needed are copied out before the record is moved, since `record` is null after
    // that.
    m_PendingFightId.reset();
    m_KcpConv = record->m_KcpConv;
    m_BattleId = record->m_FightId;
    m_PlayerId = LevelBridge::Get().GetLoginPlayerId();
    GameDll::LevelInputData data;
    data.m_BattleType = record->m_BattleType;
    data.m_BattleData.m_FC_BattleData = std::move(record);
    CreateBattle(data);
}

void BattleInMessage::Handle_SC_Frame(WfPacket& packet) {
    // Frames that arrive before Init or after Destroy has begun are dropped without a log line.
    // Accepted frames are only handed to the frame manager here; no logic tick runs in this
    // handler.
    if (!BattleManager::IsBattleValid())
        return;
    if (BattleManager::GetServerMode() == ServerMode::Local_InputEvent) {
        Engine::Debug::LogError("单机模式，不能接受服务器指令");
        return;
    }
    if (FrameManager* frames = BattleManager::GetFrameManager())
        frames->AddFrame(packet);
}

void BattleInMessage::Handle_FC_StartUdp(WfPacket& packet) {
    FC_StartUdp record;
    if (!ReadMessage(packet, record, "FC_StartUdp"))
        return;
    // An offer nobody asked for would open a link to whatever port it names.
    if (!m_StartUdpPending) {
        Engine::Debug::LogError("FC_StartUdp refused: no fast-link request outstanding");
        return;
    }
    // Cleared before the result is looked at, so a failure answer uses up the request too and
    // another TryKcp(true) is needed. A malformed body returns earlier and leaves the request
    // open.
    m_StartUdpPending = false;
    if (record.m_Rst != 0) {
        Engine::Debug::LogError("服务器返回创建UDP失败信息");
        return;
    }
    Engine::Debug::Log("服务器返回创建UDP成功信息");
    // Only the port comes from the answer; the address is the fight server's own. Both are stored
    // so that TryKcp(false) can start the link again without asking.
    m_KcpIp = FightLink::GetFightServerIP();
    m_KcpPort = record.m_Port;
    // The conversation id identifies the session on the KCP link; it stays out of the log.
    Engine::Debug::Log("try kcp ip:" + m_KcpIp + " port:" + std::to_string(m_KcpPort));
    FightLink::StartKcp(m_KcpIp, m_KcpPort, m_KcpConv);
}

void BattleInMessage::Handle_FC_TestTcpNet(WfPacket& packet) {
    FC_TestTcpNet record;
    ReadMessage(packet, record, "FC_TestTcpNet");
}

void BattleInMessage::ForgetBattle() {
    // The conversation, battle and player ids are left as they are; the next accepted start data
    // overwrites them.
    m_PendingFightId.reset();
    m_StartUdpPending = false;
    m_KcpIp.clear();
    m_KcpPort = 0;
}

}  // namespace BattleDll
