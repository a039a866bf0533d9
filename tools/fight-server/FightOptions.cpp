/*
 * Reads the server's options as name and value pairs and offers the player lookup shared with the
 * command check. Numbers must fill their text completely and fit the field's type, and list values
 * are split on their separators before each part is parsed. A bad value ends the parse at once, so
 * a partly filled FightOptions is never returned. Hero owners are checked against the players
 * last, when both lists are complete.
 */
#include "FightOptions.h"

#include <charconv>
#include <limits>
#include <string>

namespace FightServer {

namespace {

// from_chars reports overflow and stops at the first character it cannot use, so both the error
// and the end position are checked: for a 16-bit port, 70000 is out of range and 80x stops before
// the x. Leading spaces and a plus sign are refused too.
template <class T>
bool ParseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end && !text.empty();
}

// Keeps empty parts, so n separators give n + 1 parts: 1,,2 becomes 1, an empty part and 2, and an
// empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t found = text.find(separator); found != std::string::npos;
         found = text.find(separator, start)) {
        parts.push_back(text.substr(start, found - start));
        start = found + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

/// NAME:ID:GROUP:ROLE:AI:LEVEL.
bool ParsePlayer(const std::string& text, BattleDll::Packet_BattlePlayer& player) {
    const std::vector<std::string> parts = Split(text, ':');
    // The count must be exact, so a name cannot contain a colon.
    if (parts.size() != 6) {
        return false;
    }
    player.m_Name = parts[0];
    return ParseNumber(parts[1], player.m_ID) && ParseNumber(parts[2], player.m_Group) &&
           ParseNumber(parts[3], player.m_RoleCfgId) && ParseNumber(parts[4], player.m_IsAI) &&
           ParseNumber(parts[5], player.m_Level);
}

/// PLAYER_ID:ENTITY_ID[,ENTITY_ID...]; an entity may belong to one player only.
bool ParseHeroes(const std::string& text, std::map<int64_t, std::set<int32_t>>& heroes) {
    const size_t colon = text.find(':');
    int64_t player = 0;
    if (colon == std::string::npos || !ParseNumber(text.substr(0, colon), player)) {
        return false;
    }
    // An empty part fails ParseNumber, so 7: and 7:1,,2 are both refused.
    for (const std::string& part : Split(text.substr(colon + 1), ',')) {
        int32_t entity = 0;
        if (!ParseNumber(part, entity)) {
            return false;
        }
        // Only other owners are searched, so --heroes 1:10,11 followed by --heroes 2:11 fails,
        // while repeating 1:11 changes nothing because the ids are a set.
        for (const auto& [owner, entities] : heroes) {
            if (owner != player && entities.contains(entity)) {
                return false;
            }
        }
        heroes[player].insert(entity);
    }
    return true;
}

}  // namespace

const char* FightUsage() {
    return "usage: fight-server [--host ADDRESS] [--port N] [--seed N] [--battle-type 1|2] [--stage N]\n"
           "                    [--clients N] [--kcp on|off] [--player NAME:ID:GROUP:ROLE:AI:LEVEL]...\n"
           "                    [--heroes PLAYER_ID:ENTITY_ID[,ENTITY_ID...]]...\n";
}

std::optional<FightOptions> ParseFightOptions(const std::vector<std::string>& arguments, std::string& error) {
    FightOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Every option takes a value, so a name in last place is a fault whatever it is.
        if (i + 1 >= arguments.size()) {
            error = name.rfind("--", 0) == 0 ? name + " needs a value" : "unknown argument " + name;
            return std::nullopt;
        }
        const std::string& value = arguments[++i];
        bool ok = true;
        if (name == "--host") {
            options.host = value;
        } else if (name == "--port") {
            ok = ParseNumber(value, options.port);
        } else if (name == "--seed") {
            ok = ParseNumber(value, options.seed);
        } else if (name == "--battle-type") {
            ok = ParseNumber(value, options.battleType) &&
                 (options.battleType == 1 || options.battleType == 2);
        } else if (name == "--stage") {
            ok = ParseNumber(value, options.stage);
        } else if (name == "--clients") {
            ok = ParseNumber(value, options.clients) && options.clients >= 1;
        } else if (name == "--kcp") {
            ok = value == "on" || value == "off";
            options.kcp = value == "on";
        } else if (name == "--player") {
            // The player is added before it is parsed; a failure leaves it half filled, but then
            // the whole result is dropped.
            ok = ParsePlayer(value, options.players.emplace_back());
        } else if (name == "--heroes") {
            ok = ParseHeroes(value, options.heroes);
        } else {
            error = "unknown option " + name;
            return std::nullopt;
        }
        if (!ok) {
            error = "bad value for " + name + ": " + value;
            return std::nullopt;
        }
    }
    // Done after the loop so that --heroes may come before the --player it refers to.
    for (const auto& [player, entities] : options.heroes) {
        if (FindPlayer(options, player) == nullptr) {
            error = "--heroes names player " + std::to_string(player) + ", who is not of the battle";
            return std::nullopt;
        }
    }
    return options;
}

const BattleDll::Packet_BattlePlayer* FindPlayer(const FightOptions& options, int64_t playerId) {
    for (const BattleDll::Packet_BattlePlayer& player : options.players) {
        if (player.m_ID == playerId) {
            return &player;
        }
    }
    return nullptr;
}

}  // namespace FightServer
