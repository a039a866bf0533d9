#pragma once
/// Levels on a bundle tree on disk: the bundled design tables, a main-match scene bundle, its map
/// configuration and navigation mesh, the level link installed, and every notice logged as "notice <name>"
/// so that log lines and notices can be checked in one order.
#include <memory>
#include <string>
#include <vector>

#include "BundleTreeFixture.h"
#include "app/event/RenderEvent.h"
#include "battle/host/BattleData.h"
#include "levels/ChessLevel.h"
#include "platform/core/Debug.h"

namespace LevelTest {

class LevelFixture : public ResTest::BundleTreeFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes the map bundles (a part left out when its flag is false) and starts the main tree.
    void WriteMap(bool scene = true, bool mapConfig = true, bool mapConfigAsset = true);
    /// An offline main-match start record of two players, recording, local frame source.
    static GameDll::LevelInputData OfflineRecord(int64_t fightId = 9, uint32_t seed = 5);
    /// One engine frame: the holder's update, then the engine's frame (routines and loads).
    void Frame();
    /// Frames until the current level reaches the state (at most `limit`).
    bool RunUntilState(GameDll::ESceneState state, int limit = 120);
    /// The current level's state; -1 without one.
    static int State();
    /// Notice names raised so far, in order.
    std::vector<std::string> notices;

private:
    GameDll::RenderEvent::Callback<std::string(const std::string&, const std::string&)>::Handler m_Notice;
    std::string m_PreviousRoot;
};

}  // namespace LevelTest
