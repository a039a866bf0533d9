#pragma once
/// A master match of the bundled map, headless: the bundled tables, the battle scene "master_battle" and its
/// map configuration object, the battle manager with the local frame source, every push hero's AI switched
/// on by command, and a manual clock that lets ten 40 ms ticks pass per engine frame. It plays until the
/// match result (or a battle-time limit), recording a replay, and plays that replay back.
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
#include "platform/core/Runtime.h"

namespace BattleDll {
class MasterBattleSpawer;
}

namespace HostTest {

/// Three players of the push side: the logged-in player with hero row 1, a player whose role is drawn
/// (row 0) and one with row 3.
std::vector<BattleDll::Packet_BattlePlayer> MasterPlayers();

/// Start data of a master match of stage 1.
std::shared_ptr<BattleDll::FC_BattleData> MasterStartData(
    std::int64_t fightId, std::uint32_t seed, std::vector<BattleDll::Packet_BattlePlayer> players);

class MasterMatch {
public:
    /// Preparation (6040 ms) and the whole play time (600000 ms), with room to spare.
    static constexpr std::int32_t kDefaultLimit = 11 * 60 * 1000;

    MasterMatch();
    ~MasterMatch();

    /// The bundled map configuration object's description.
    static nlohmann::json BundledMapConfig();

    /// Starts a recorded match from the start data on the bundled scene with a map configuration object
    /// (the bundled one unless given; none with a null description): spawning, then every push hero's AI on.
    void Start(const BattleDll::BattleData& data);
    void Start(const BattleDll::BattleData& data, const nlohmann::json* mapConfig);
    /// Starts the playback of the replay saved for the fight id; false when it cannot be read.
    bool StartReplay(std::int64_t fightId);
    /// One engine frame: 400 ms of real time, so at most ten ticks.
    void Frame();
    /// Frames until the result is raised or the battle time passes the limit; the replay is saved for a
    /// recorded match. True when the result came.
    bool PlayToResult(std::int32_t battleTimeLimit = kDefaultLimit);
    /// Frames until no more frames are played (a replay's end).
    void PlayToEnd();
    /// Tears the battle down (scene objects stay until the next start).
    void End();

    /// The battle state hash after every tick played so far.
    const std::vector<std::uint64_t>& Hashes() const;
    /// The result raised, if any.
    const std::optional<BattleDll::BattleResultData>& Result() const { return m_Result; }
    /// The running battle's master-match spawner, null outside a match.
    static BattleDll::MasterBattleSpawer* Spawner();

    HostEnvironment& Environment() { return *m_Environment; }

private:
    /// The scene, the map configuration object, the battle manager and the map load.
    void Load(const BattleDll::BattleData& data, const nlohmann::json* mapConfig);

    Engine::Runtime m_Runtime{Engine::RuntimeOptions{true, 1.0 / 60.0}};
    std::unique_ptr<HostEnvironment> m_Environment;
    std::unique_ptr<UnitsTest::BundledTables> m_Tables;
    std::shared_ptr<GameDll::RenderEvent> m_Events;
    std::optional<BattleDll::BattleResultData> m_Result;
};

}  // namespace HostTest
