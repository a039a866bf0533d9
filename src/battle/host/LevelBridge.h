#pragma once
/// What the battle host asks of the layers above it (the current level, the logged-in player, the battle
/// windows and input): a small interface that the level layer installs. Without one every query answers
/// its neutral value and every request does nothing, so the host runs headless in tests.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace GameDll {
struct LevelInputData;
}

namespace BattleDll {

class BattlePlayer;
class Entity;

class LevelBridge {
public:
    virtual ~LevelBridge() = default;
    /// True while a level exists.
    virtual bool HasLevel() { return false; }
    /// True when the current level plays a replay.
    virtual bool IsReplay() { return false; }
    /// True when the current level records its battle.
    virtual bool IsOpenRecord() { return false; }
    /// Stage of the current level; 0 without one.
    virtual int32_t GetStage() { return 0; }
    /// The logged-in player's id.
    virtual int64_t GetLoginPlayerId() { return 0; }
    /// Makes a player the local one (presentation side).
    virtual void SetCurPlayer(std::shared_ptr<BattlePlayer> /*player*/) {}
    /// Records the unit the local player controls (presentation side).
    virtual void SetUIUnit(int32_t /*id*/, Entity* /*unit*/) {}
    /// Sets the presentation's speed factors for a server mode.
    virtual void InitRenderData(int32_t /*serverMode*/) {}
    /// The presentation side's map load.
    virtual void OnLoadMap() {}
    /// Opens a battle window by class name.
    virtual void OpenWindow(const std::string& /*className*/) {}
    /// The running battle camera's yaw (rotation about the vertical axis) in degrees; none without a camera.
    virtual std::optional<float> GetCameraYaw() { return std::nullopt; }
    /// Switches the battle input reader on or off.
    virtual void EnableInput(bool /*enable*/) {}
    /// Makes, initialises and installs the level of the data's battle type.
    virtual void CreateBattle(const GameDll::LevelInputData& /*data*/) {}

    /// The installed bridge (a neutral one until a level layer installs its own).
    static LevelBridge& Get();
    /// Installs a bridge; null puts the neutral one back.
    static void Install(std::shared_ptr<LevelBridge> bridge);
};

}  // namespace BattleDll
