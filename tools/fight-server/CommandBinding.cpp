/*
 * Decides whether a command may be relayed for its sender, answering with a reason for refusal or
 * with nothing. The sender must first be a player of the battle; a surrender is then matched
 * against that player's id and group, and other commands against the player's hero ids. The unit
 * is found through the event list, which maps each type id to its class.
 */
#include "CommandBinding.h"

#include "battle/host/InputEvents.h"

namespace FightServer {

namespace {

using namespace BattleDll;

/// The unit a command acts for; nothing for the kinds that name none (a surrender, a card placement).
template <class Command>
std::optional<int32_t> UnitOf(const Command& command) {
    // The choice is made at compile time by whether the class has m_EntityId, so a new command
    // with that field is covered without a change here.
    if constexpr (requires { command.m_EntityId; }) {
        return command.m_EntityId;
    } else {
        return std::nullopt;
    }
}

std::optional<int32_t> NamedUnit(const IInputEvent& command) {
    switch (command.m_type) {
// The downcast relies on m_type naming the command's real class.
#define TM_NAMED_UNIT(id, name, bytes) \
    case id:                           \
        return UnitOf(static_cast<const InputEvent_##name&>(command));
        TM_INPUT_EVENTS(TM_NAMED_UNIT)
#undef TM_NAMED_UNIT
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> RefuseForeignCommand(const IInputEvent& command, int64_t sender,
                                                const FightOptions& options) {
    const Packet_BattlePlayer* player = FindPlayer(options, sender);
    if (player == nullptr) {
        return "player " + std::to_string(sender) + " is not of the battle";
    }
    if (command.m_type == emInputEvent_Giveup) {
        const auto& giveup = static_cast<const InputEvent_Giveup&>(command);
        if (giveup.m_PlayerId != sender || giveup.m_Group != player->m_Group) {
            return "surrender of player " + std::to_string(giveup.m_PlayerId) + " of group " +
                   std::to_string(giveup.m_Group);
        }
        return std::nullopt;
    }
    const std::optional<int32_t> unit = NamedUnit(command);
    if (!unit) {
        return std::nullopt;
    }
    const auto heroes = options.heroes.find(sender);
    // A player without a --heroes entry has no units, so a command naming one is refused.
    if (heroes == options.heroes.end() || !heroes->second.contains(*unit)) {
        return "command " + std::to_string(command.m_type) + " for unit " + std::to_string(*unit) +
               ", not one of the player's heroes";
    }
    return std::nullopt;
}

}  // namespace FightServer
