#pragma once
/// The battle message group: the messages a client exchanges with the fight server around one battle.
#include <cstdint>
#include <string>

#include "app/shell/IMessage.h"
#include "battle/host/BattleMessages.h"

namespace BattleDll {

class BattleInMessage : public GameDll::IMessage {
public:
    /// The one group, made on first use.
    static BattleInMessage* GetInstance();

    /// Registers the group's fight-link handlers. The fight-link handler table comes with the network
    /// manager's links; until it exists there is nothing to register into.
    void AddMessage() override;

    /// Sends a link test (4009) with its sequence number.
    void Send_CF_TestTcpNet(int32_t idx);
    /// Asks the main server for frames again (4005).
    void Send_CS_LostFrame(const CS_LostFrame& request);

    float m_SendTestTcpNetTime = 0.0f;  ///< real time of the last link test sent, seconds
    int32_t m_KcpConv = 0;              ///< KCP conversation id of the last battle data
    int64_t m_BattleId = 0;             ///< fight id of the last battle data
    int64_t m_PlayerId = 0;             ///< logged-in player's id when the battle data arrived
    std::string m_KcpIp;                ///< address of the KCP endpoint
    int32_t m_KcpPort = 0;              ///< port of the KCP endpoint
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::BattleInMessage, "BattleDll.BattleInMessage");
