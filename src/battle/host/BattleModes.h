#pragma once
/// The three battle modes: the main match (type 1), the master match (type 2) and the campaign (type 0).
#include <cstdint>
#include <functional>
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
    /// Seeds the generator, makes grid, registry, dispatcher, progress, players, statistics and the camera.
    void OnCreate(const BattleData& info) override;
    /// Grid, camera, the spawner (every map entity), then the presentation side's map load.
    void OnLoadMap() override;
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

/// The stage campaign: seeded from its start record, no progress or statistics; its level builds the units
/// and installs the campaign step.
class PassBattle : public BattleMode {
public:
    /// One logic tick of the campaign (runner, managers, wave timer) on the tick's battle milliseconds.
    using CampaignStep = std::function<void(int32_t dt)>;

    int32_t GetStage() override { return m_Stage; }
    int64_t GetFightId() override { return m_FightId; }
    /// Seeds the generator from the campaign start record, then makes grid, registry, dispatcher and the
    /// camera.
    void OnCreate(const BattleData& info) override;
    /// Nothing while paused; otherwise grid, registry, the progress when one was given, and last the
    /// campaign step, so each tick's hash covers it.
    void Update(int32_t dt) override;
    void SetPause(bool pause) { m_PauseBattle = pause; }
    bool IsPaused() const { return m_PauseBattle; }
    /// Installs (or, with null, removes) the campaign step.
    void SetCampaignStep(CampaignStep step) { m_CampaignStep = std::move(step); }

private:
    bool m_PauseBattle = false;
    int32_t m_Stage = 0;
    int64_t m_FightId = 0;
    CampaignStep m_CampaignStep;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::ChessBattle, "BattleDll.ChessBattle");
TM_HOTFIX_TYPE_NAME(BattleDll::MasterBattle, "BattleDll.MasterBattle");
TM_HOTFIX_TYPE_NAME(BattleDll::PassBattle, "BattleDll.PassBattle");
