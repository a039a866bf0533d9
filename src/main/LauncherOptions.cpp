/*
 * Turns the launcher's arguments into a checked LauncherOptions and supplies the usage text and
 * default data folder. The loop takes the arguments left to right and checks each value by itself;
 * the code after it checks which options may stand together. Once those checks pass, the battle
 * kind becomes online or replay where asked, and the data folder is filled in and made absolute.
 * The first fault ends the parse with a message in `error`, which main prints with the usage text
 * before it returns 2.
 */
#include "main/LauncherOptions.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>

namespace Launcher {

namespace {

/// A whole number within [min, max]; nothing for anything else.
template <class T>
std::optional<T> WholeNumber(const std::string& text, T min, T max) {
    T value{};
    // from_chars skips no leading blanks and takes no plus sign, so " 5" and "+5" fail, as does
    // "-1" for the unsigned seed. A number too large for T gives an error code instead of
    // wrapping.
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing text: "12x" parses as 12 but stops at the x. Empty text fails
    // through the error code.
    if (code != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

// Splits at the last colon, so a host with colons of its own keeps them: "a:b:7000" gives host
// "a:b" and port 7000. The options are written only after both halves have passed.
bool ParseHostPort(const std::string& value, LauncherOptions& options) {
    const auto colon = value.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    const auto port = WholeNumber<int32_t>(value.substr(colon + 1), 1, 65535);
    if (!port)
        return false;
    options.host = value.substr(0, colon);
    options.port = *port;
    return true;
}

// The options that take the next argument as their value. A name added here also needs its own
// branch in ParseLauncherOptions: the last branch there would otherwise parse the value as an id
// and store it in playerId.
const std::set<std::string> kValueOptions = {
    "--frames", "--data-dir", "--battle",    "--seed",         "--stage",     "--replay",
    "--online", "--fight-id", "--player-id", "--state-hashes", "--fast-link", "--patch-server"};

}  // namespace

std::optional<LauncherOptions> ParseLauncherOptions(const std::vector<std::string>& arguments,
                                                    std::string& error) {
    LauncherOptions options;
    // The option names seen, without their values. `options` cannot tell an omitted option from
    // one given with its default, such as --seed 1, so the checks after the loop ask this set.
    std::set<std::string> given;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        given.insert(argument);
        if (argument == "--headless") {
            options.headless = true;
            continue;
        }
        if (argument == "--snapshot") {
            options.snapshot = true;
            continue;
        }
        if (argument == "--held-bundles") {
            options.heldBundles = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            continue;
        }
        if (!kValueOptions.contains(argument)) {
            error = "unknown option \"" + argument + "\"";
            return std::nullopt;
        }
        if (i + 1 >= arguments.size()) {
            error = argument + " needs a value";
            return std::nullopt;
        }
        // Moving i on keeps the value from being read as an option or entering `given`. Whatever
        // follows is taken, even when it looks like an option: --data-dir --headless names a
        // folder "--headless" and leaves headless off.
        const std::string& value = arguments[++i];
        if (argument == "--data-dir") {
            options.dataDir = value;
        } else if (argument == "--patch-server") {
            if (!value.starts_with("http://") && !value.starts_with("https://")) {
                error =
                    "--patch-server needs the http or https address of the server's version file, got \"" +
                    value + "\"";
                return std::nullopt;
            }
            options.patchServer = value;
        } else if (argument == "--fast-link") {
            if (value != "on" && value != "off") {
                error = "--fast-link needs on or off, got \"" + value + "\"";
                return std::nullopt;
            }
            options.fastLink = value == "on";
        } else if (argument == "--replay") {
            options.replayFile = value;
        } else if (argument == "--state-hashes") {
            options.stateHashes = value;
        } else if (argument == "--battle") {
            if (value != "main" && value != "master" && value != "campaign") {
                error = "--battle needs main, master or campaign, got \"" + value + "\"";
                return std::nullopt;
            }
            options.battle = value == "main"     ? BattleKind::Main
                             : value == "master" ? BattleKind::Master
                                                 : BattleKind::Campaign;
        } else if (argument == "--stage") {
            const auto stage = WholeNumber<int32_t>(value, 1, std::numeric_limits<int32_t>::max());
            if (!stage) {
                error = "--stage needs a whole number above 0, got \"" + value + "\"";
                return std::nullopt;
            }
            options.stage = *stage;
        } else if (argument == "--online") {
            if (!ParseHostPort(value, options)) {
                error = "--online needs HOST:PORT with a port from 1 to 65535, got \"" + value + "\"";
                return std::nullopt;
            }
        } else if (argument == "--frames") {
            // Zero is accepted but a negative count is not: running until the battle is over is
            // chosen by leaving --frames out, which keeps the default of -1.
            const auto frames = WholeNumber<int64_t>(value, 0, std::numeric_limits<int64_t>::max());
            if (!frames) {
                error = "--frames needs a whole number of frames, got \"" + value + "\"";
                return std::nullopt;
            }
            options.frames = *frames;
        } else if (argument == "--seed") {
            const auto seed = WholeNumber<uint32_t>(value, 0, std::numeric_limits<uint32_t>::max());
            if (!seed) {
                error = "--seed needs a whole number from 0 to 4294967295, got \"" + value + "\"";
                return std::nullopt;
            }
            options.seed = *seed;
        } else {
            // Reached by --fight-id and --player-id, the two value options without a branch above.
            // Ids start at 1, so the default playerId of 0 cannot be typed in.
            const auto id = WholeNumber<int64_t>(value, 1, std::numeric_limits<int64_t>::max());
            if (!id) {
                error = argument + " needs a whole number above 0, got \"" + value + "\"";
                return std::nullopt;
            }
            (argument == "--fight-id" ? options.fightId : options.playerId) = *id;
        }
    }
    // Help skips the combination checks and needs no data folder, so dataDir may still be empty
    // here. It is looked at after the loop, so a bad option elsewhere on the line is still
    // reported as a fault.
    if (options.help)
        return options;
    const bool online = given.contains("--online");
    const bool replay = given.contains("--replay");
    if (online && replay) {
        error = "--online and --replay cannot be combined";
        return std::nullopt;
    }
    if (online && (!given.contains("--fight-id") || !given.contains("--player-id"))) {
        error = "--online needs --fight-id N and --player-id N";
        return std::nullopt;
    }
    if (!online && (given.contains("--fight-id") || given.contains("--player-id"))) {
        error = "--fight-id and --player-id go with --online";
        return std::nullopt;
    }
    if ((online || replay) && (given.contains("--battle") || given.contains("--seed"))) {
        error = "--battle and --seed choose an offline battle; the replay or the fight server decides here";
        return std::nullopt;
    }
    // Runs while battle still holds what --battle chose. Beside --online or --replay, --battle was
    // refused just above, so battle is Main here and --stage is refused too.
    if (given.contains("--stage") && options.battle != BattleKind::Campaign) {
        error = "--stage goes with --battle campaign";
        return std::nullopt;
    }
    if (online && options.snapshot) {
        error = "--snapshot writes offline battles and replays; a fight server's battle is not snapshot";
        return std::nullopt;
    }
    if (!online && given.contains("--fast-link")) {
        error = "--fast-link goes with --online";
        return std::nullopt;
    }
    if (online)
        options.battle = BattleKind::Online;
    if (replay)
        options.battle = BattleKind::Replay;
    // An empty value given to --data-dir also ends up here and means the default folder.
    if (options.dataDir.empty()) {
        options.dataDir = DefaultDataDir();
        if (options.dataDir.empty()) {
            error = "no persistent data folder: set XDG_DATA_HOME or HOME, or pass --data-dir";
            return std::nullopt;
        }
    }
    // The patcher refuses a relative persistent folder (it may wipe it): name it from the working folder.
    std::error_code absolute;
    // lexically_normal works on the text alone: from /work, "saves/../data" becomes /work/data,
    // and symbolic links are not followed.
    options.dataDir = std::filesystem::absolute(options.dataDir, absolute).lexically_normal().string();
    if (absolute) {
        error = "--data-dir \"" + options.dataDir + "\" cannot be made absolute: " + absolute.message();
        return std::nullopt;
    }
    return options;
}

// The defaults in this text are typed by hand, not read from LauncherOptions, so a changed
// initializer (seed 1, stage 1, battle main, fast link on) must be changed here as well.
std::string LauncherUsage() {
    return "usage: tarnmoor [options]\n"
           "Boots the client and plays one battle to its result, then exits.\n"
           "  --battle main|master     offline match of ten AI heroes (default main)\n"
           "  --battle campaign        a campaign stage: its waves, then its boss, against the module's\n"
           "                           line-up\n"
           "  --stage N                the campaign's stage (with --battle campaign, default 1)\n"
           "  --seed N                 seed of the offline battle (default 1)\n"
           "  --replay FILE            plays a replay file back (a campaign recording: FILE.pass)\n"
           "  --online HOST:PORT       plays a networked battle against a fight server\n"
           "  --fight-id N             fight to ask the server for (with --online)\n"
           "  --player-id N            the local player's id (with --online)\n"
           "  --fast-link on|off       asks the fight server for the fast link (with --online, default on)\n"
           "  --snapshot               writes the battle's snapshot file (offline and replays)\n"
           "  --state-hashes FILE      writes one line per logic tick: tick index, a space, the state hash\n"
           "                           in 16 hex digits\n"
           "  --held-bundles           prints at exit the bundles the main and UI bundle trees still hold\n"
           "  --patch-server URL       the server's version file: the start-up patcher copies the packaged\n"
           "                           versionconfig.json and updates from that server\n"
           "  --frames N               stops after N engine frames (default: when the battle is over)\n"
           "  --headless               manual clock, no sleeping: every due battle tick is played at once\n"
           "  --data-dir DIR           the persistent data folder (default $XDG_DATA_HOME/tarnmoor or\n"
           "                           ~/.local/share/tarnmoor)\n"
           "  --help                   prints this text\n"
           "Offline battles write their replay and its sidecar to <data-dir>/windows/replay/, a campaign\n"
           "stage its recording <fight id>.pass.\n"
           "Exit status: 0 when the battle ended, the link closed or the frames ran out; 1 when the battle\n"
           "could not start or run, or a replay ended before its result; 2 for a bad option or a data "
           "folder\n"
           "that cannot be made.\n";
}

// XDG_DATA_HOME goes before HOME, and a variable that is set but empty counts as unset. With
// HOME=/home/me alone the result is /home/me/.local/share/tarnmoor. Nothing is created here, and a
// relative variable gives a relative path, which ParseLauncherOptions then makes absolute.
std::string DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0') {
        return std::string(xdg) + "/tarnmoor";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        return std::string(home) + "/.local/share/tarnmoor";
    }
    return {};
}

}  // namespace Launcher
