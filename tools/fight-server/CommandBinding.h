#pragma once
// Frames carry no sender, so no client can tell who sent a command: the fight server binds every command to
// the player of the session it came from before relaying it. A command may name only a unit among that
// player's heroes, and a surrender only that player, on that player's side. A hero's clone takes its id
// during the battle, which the server does not play, and carries no player: it is no player's hero here, and
// no client commands one (clones play by their own AI).
#include <cstdint>
#include <optional>
#include <string>

#include "FightOptions.h"

namespace BattleDll {
class IInputEvent;
}

namespace FightServer {

/// Why `sender` may not send `command`; nothing when it may.
std::optional<std::string> RefuseForeignCommand(const BattleDll::IInputEvent& command, int64_t sender,
                                                const FightOptions& options);

}  // namespace FightServer
