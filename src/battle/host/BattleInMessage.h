#pragma once
/// The battle message group: the messages a client exchanges with the fight server around one battle.
#include <cstdint>
#include <optional>
#include <string>

#include "app/event/IMessage.h"
#include "battle/host/BattleMessages.h"

class WfPacket;

namespace GameDll {
struct LevelInputData;
}

namespace BattleDll {

class BattleInMessage : public GameDll::IMessage {
public:
    /// The one group, made on first use.
    static BattleInMessage* GetInstance();

    /// Registers the fight-link handlers of 4004, 4002, 4008 and 4010, in that order.
    void AddMessage() override;

    /// Asks the fight server for the start data of a fight (4001); its answer is awaited from now on.
    void Send_CS_BattleData(int64_t fightId, int64_t playerId);
    /// Tells the fight server that the battle has loaded (4006).
    void Send_CF_LoadedBattle(int64_t battleId, int64_t playerId);
    /// Sends a link test (4009) with its sequence number.
    void Send_CF_TestTcpNet(int32_t idx);
    /// Asks the main server for frames again (4005).
    void Send_CS_LostFrame(const CS_LostFrame& request);
    /// Asks for a new KCP endpoint (4007), or starts a KCP link on the stored one.
    void TryKcp(bool getNew);
    /// Makes, initialises and installs the level of the data's battle type (0, 1 or 2).
    void CreateBattle(const GameDll::LevelInputData& data);

    /// 4002: accepted only while a request for its fight id is outstanding, for battle type 1 or 2, and
    /// while no battle runs.
    void Handle_SC_BattleData(WfPacket& packet);
    /// 4004: queued while a networked battle runs.
    void Handle_SC_Frame(WfPacket& packet);
    /// 4008: taken only as the answer to an outstanding 4007.
    void Handle_FC_StartUdp(WfPacket& packet);
    void Handle_FC_TestTcpNet(WfPacket& packet);
    /// At a battle's teardown, forgets what belonged to it: the requests awaiting answers (a late answer is
    /// refused) and the fast-link endpoint.
    void ForgetBattle();

    float m_SendTestTcpNetTime = 0.0f;  ///< real time of the last link test sent, seconds
    int32_t m_KcpConv = 0;              ///< KCP conversation id of the last battle data
    int64_t m_BattleId = 0;             ///< fight id of the last battle data
    int64_t m_PlayerId = 0;             ///< logged-in player's id when the battle data arrived
    std::string m_KcpIp;                ///< address of the KCP endpoint
    int32_t m_KcpPort = 0;              ///< port of the KCP endpoint

private:
    /// Fight id of the start-data request awaiting its answer.
    std::optional<int64_t> m_PendingFightId;
    /// A fast-link request (4007) awaits its answer: only then is a 4008 taken.
    bool m_StartUdpPending = false;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::BattleInMessage, "BattleDll.BattleInMessage");
