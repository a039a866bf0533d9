#include "FightOptions.h"

#include <charconv>
#include <limits>

namespace FightServer {

namespace {

template <class T>
bool ParseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && last == end && !text.empty();
}

/// NAME:ID:GROUP:ROLE:AI:LEVEL.
bool ParsePlayer(const std::string& text, BattleDll::Packet_BattlePlayer& player) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t colon = text.find(':'); colon != std::string::npos; colon = text.find(':', start)) {
        parts.push_back(text.substr(start, colon - start));
        start = colon + 1;
    }
    parts.push_back(text.substr(start));
    if (parts.size() != 6) {
        return false;
    }
    player.m_Name = parts[0];
    return ParseNumber(parts[1], player.m_ID) && ParseNumber(parts[2], player.m_Group) &&
           ParseNumber(parts[3], player.m_RoleCfgId) && ParseNumber(parts[4], player.m_IsAI) &&
           ParseNumber(parts[5], player.m_Level);
}

}  // namespace

const char* FightUsage() {
    return "usage: fight-server [--host ADDRESS] [--port N] [--seed N] [--battle-type 1|2] [--stage N]\n"
           "                    [--clients N] [--kcp on|off] [--player NAME:ID:GROUP:ROLE:AI:LEVEL]...\n";
}

std::optional<FightOptions> ParseFightOptions(const std::vector<std::string>& arguments, std::string& error) {
    FightOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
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
            ok = ParsePlayer(value, options.players.emplace_back());
        } else {
            error = "unknown option " + name;
            return std::nullopt;
        }
        if (!ok) {
            error = "bad value for " + name + ": " + value;
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace FightServer
