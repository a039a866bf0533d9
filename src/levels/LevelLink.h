#pragma once
/// The level layer's answers to the battle host (the host's LevelBridge) and to the units (BattleUiLink):
/// the current level, the logged-in player, the local player and the unit it controls, battle windows,
/// input, and the making of a level for a start record.
#include "battle/host/LevelBridge.h"

namespace GameDll {

class LevelLink : public BattleDll::LevelBridge {
public:
    /// Installs the link for the host and the local unit's id for the units.
    static void Install();
    /// Puts the host's and the units' neutral answers back.
    static void Uninstall();

    bool HasLevel() override;
    bool IsReplay() override;
    bool IsOpenRecord() override;
    int32_t GetStage() override;
    int64_t GetLoginPlayerId() override;
    void SetCurPlayer(std::shared_ptr<BattleDll::BattlePlayer> player) override;
    void SetUIUnit(int32_t id, BattleDll::Entity* unit) override;
    /// Projectile start speeds: as authored offline and in replays (local frame source), 0.73 of it online.
    void InitRenderData(int32_t serverMode) override;
    void OnLoadMap() override;
    void OpenWindow(const std::string& className) override;
    std::optional<float> GetCameraYaw() override;
    void EnableInput(bool enable) override;
    /// Stops the current level first, so no level leaks and no battle starts over a live one; then makes
    /// the level of the record's battle type (campaign, main or master match), initialises it and makes it
    /// the current one.
    void CreateBattle(const LevelInputData& data) override;
};

}  // namespace GameDll
