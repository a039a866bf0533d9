#pragma once
/// A match of a bundled map, headless: the bundled tables, the kind's battle scene and its map configuration
/// object, the battle manager with the local frame source, every hero's patrol and its AI switched on by
/// command, the first card of every bonus offer chosen by command, and a
/// manual clock that lets ten 40 ms ticks pass per engine frame. It plays until the match result (or a
/// battle-time limit), recording a replay, and plays that replay back. Shared by the match tests and the
/// battle benchmarks.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "HostFixture.h"
#include "UnitsFixture.h"
#include "app/event/RenderEvent.h"
#include "battle/host/BattleData.h"
#include "battle/host/BattleMessages.h"
#include "battle/host/BattlePlayer.h"
#include "platform/core/Runtime.h"
#include "space/entity/EntityTypes.h"

namespace BattleDll {
class IBattleSpawer;
}

namespace HostTest {

/// What a kind of match is played on.
struct MatchKind {
    /// The battle scene; its bundled map configuration is "mapconfig/<scene>.json".
    const char* scene;
    BattleDll::BattleType battleType;
    /// Battle ms after which a match without a result stops.
    std::int32_t defaultLimit;
};

/// Start data of a match of stage 1 of the battle type.
std::shared_ptr<BattleDll::FC_BattleData> StartData(BattleDll::BattleType battleType, std::int64_t fightId,
                                                    std::uint32_t seed,
                                                    std::vector<BattleDll::Packet_BattlePlayer> players);

class BattleMatch {
public:
    explicit BattleMatch(const MatchKind& kind);
    ~BattleMatch();

    /// The kind's bundled map configuration object's description.
    static nlohmann::json BundledMapConfig(const MatchKind& kind);

    /// Starts a recorded match from the start data on the kind's scene with a map configuration object
    /// (the bundled one unless given; none with a null description): spawning, then every hero's AI on.
    void Start(const BattleDll::BattleData& data);
    void Start(const BattleDll::BattleData& data, const nlohmann::json* mapConfig);
    /// Starts the playback of the replay saved for the fight id; false when it cannot be read.
    bool StartReplay(std::int64_t fightId);
    /// One engine frame: 400 ms of real time, so at most ten ticks (or of the time given).
    void Frame(double ms = 400.0);
    /// Frames until the result is raised or the battle time passes the limit (the kind's unless given); the
    /// replay is saved for a recorded match. True when the result came.
    bool PlayToResult();
    bool PlayToResult(std::int32_t battleTimeLimit);
    /// Frames until no more frames are played (a replay's end).
    void PlayToEnd();
    /// Whether Start gives the heroes their patrols (on by default); a spawner test counting the spawn's
    /// random draws turns it off.
    void SetGivePatrols(bool give) { m_GivePatrols = give; }
    /// Tears the battle down (scene objects stay until the next start).
    void End();

    /// The battle state hash after every tick played so far.
    const std::vector<std::uint64_t>& Hashes() const;
    /// The result raised, if any, and how many times one was.
    const std::optional<BattleDll::BattleResultData>& Result() const { return m_Result; }
    std::int32_t ResultCount() const { return m_ResultCount; }
    /// The running battle's spawner, null outside a match.
    static BattleDll::IBattleSpawer* RunningSpawner();

    HostEnvironment& Environment() { return *m_Environment; }

private:
    /// Every hero's random patrol, in spawn order.
    static void GivePatrols();
    /// The scene, the map configuration object, the battle manager and the map load.
    void Load(const BattleDll::BattleData& data, const nlohmann::json* mapConfig);

    MatchKind m_Kind;
    Engine::Runtime m_Runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
    std::unique_ptr<HostEnvironment> m_Environment;
    std::unique_ptr<UnitsTest::BundledTables> m_Tables;
    std::shared_ptr<GameDll::RenderEvent> m_Events;
    std::optional<BattleDll::BattleResultData> m_Result;
    std::int32_t m_ResultCount = 0;
    bool m_GivePatrols = true;
};

}  // namespace HostTest
