#pragma once
/// The three battle modes: the main match (type 1), the master match (type 2) and the campaign (type 0).
#include <cstdint>
#include <memory>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/host/BattleMode.h"
#include "battle/host/IBattleSpawer.h"
#include "space/entity/BattleCamera.h"

namespace BattleDll {

/// A networked mode: seeded from the start data, with a match progress, players and statistics.
class NetworkedBattle : public BattleMode {
public:
    IBattleStatistical* GetBattleStat() override { return m_BattleStat.get(); }
    IBattleSpawer* GetBattleSpawer() override { return m_BattleSpawer.get(); }
    int32_t GetStage() override { return m_Stage; }
    int64_t GetFightId() override { return m_FIghtId; }
    ICamera* GetCameraManager() override { return m_Camera ? m_Camera->AsCamera() : nullptr; }
    IBattleCamera* GetBattleCamera() override { return m_Camera.get(); }
    /// Seeds the generator, makes grid, registry, dispatcher, progress, players, statistics and the camera.
    void OnCreate(const BattleData& info) override;
    /// Grid, camera, the spawner (every map entity), then the presentation side's map load.
    void OnLoadMap() override;
    /// The registry's render pass, then the camera.
    void UpdateRender() override;
    /// Progress; after GameOver nothing more; then spawner, grid, registry and statistics.
    void Update(int32_t dt) override;
    /// The base release (the spawner's within it, once the registry is cleared), then the statistics.
    void OnRelease() override;

protected:
    virtual std::unique_ptr<IBattleProgress> MakeProgress() const = 0;
    virtual std::unique_ptr<IBattleStatistical> MakeStatistics() const = 0;
    /// The mode's spawner; none when the mode builds no map.
    virtual std::unique_ptr<IBattleSpawer> MakeSpawner() const { return nullptr; }
    /// The battle type the camera is made for (1 main, 2 master).
    virtual int32_t CameraBattleType() const = 0;
    /// The spawner's release, while the entities it refers to still exist.
    void OnRegistryCleared() override;

private:
    void InitPlayers(const std::vector<Packet_BattlePlayer>& players);

    uint32_t m_Seed = 0;
    int32_t m_Stage = 0;
    int64_t m_FIghtId = 0;
    std::unique_ptr<IBattleSpawer> m_BattleSpawer;
    std::unique_ptr<IBattleStatistical> m_BattleStat;
    std::unique_ptr<IBattleCamera> m_Camera;
};

/// The main two-sided match.
class ChessBattle : public NetworkedBattle {
protected:
    int32_t CameraBattleType() const override { return 1; }
    std::unique_ptr<IBattleProgress> MakeProgress() const override;
    std::unique_ptr<IBattleStatistical> MakeStatistics() const override;
    std::unique_ptr<IBattleSpawer> MakeSpawner() const override;
};

/// The master match against a boss and its wells.
class MasterBattle : public NetworkedBattle {
public:
    void OnCreate(const BattleData& info) override;

protected:
    int32_t CameraBattleType() const override { return 2; }
    std::unique_ptr<IBattleProgress> MakeProgress() const override;
    std::unique_ptr<IBattleStatistical> MakeStatistics() const override;
    std::unique_ptr<IBattleSpawer> MakeSpawner() const override;
};

/// The stage campaign: no seed, progress or statistics; its level builds the units.
class PassBattle : public BattleMode {
public:
    void OnCreate(const BattleData& info) override;
    /// Nothing while paused; otherwise grid, registry, and the progress when one was given.
    void Update(int32_t dt) override;
    void SetPause(bool pause) { m_PauseBattle = pause; }

private:
    bool m_PauseBattle = false;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::ChessBattle, "BattleDll.ChessBattle");
TM_HOTFIX_TYPE_NAME(BattleDll::MasterBattle, "BattleDll.MasterBattle");
TM_HOTFIX_TYPE_NAME(BattleDll::PassBattle, "BattleDll.PassBattle");
