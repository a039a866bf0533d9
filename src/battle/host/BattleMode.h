#pragma once
/// The abstract battle: the one object per running battle that owns its registry, grid, command dispatcher,
/// progress and players. It implements the space layer's battle interface; the three modes derive from it.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/host/BattleData.h"
#include "battle/host/BattlePlayer.h"
#include "battle/host/BattleProgress.h"
#include "battle/host/BattleStatistical.h"
#include "battle/host/InputEventProcess.h"
#include "battle/units/ThreeOneManager.h"
#include "space/entity/BattleCamera.h"
#include "space/entity/IBattle.h"
#include "space/grid/GridManager.h"
#include "space/registry/ObjectManager.h"

namespace BattleDll {

class BattleMode : public IBattle {
public:
    ~BattleMode() override;

    GridManager* GetGridManager() override { return m_GridManager.get(); }
    ObjectManager* GetObjectManager() override { return m_ObjectManager.get(); }
    /// The battle manager's clock.
    int32_t GetBattleTime() const override;
    /// The battle's camera, made through the installed maker; none when no maker is installed.
    ICamera* GetCameraManager() override { return m_Camera ? m_Camera->AsCamera() : nullptr; }
    IBattleCamera* GetBattleCamera() override { return m_Camera.get(); }

    /// The mode's statistics; none in the base.
    virtual IBattleStatistical* GetBattleStat() { return nullptr; }
    virtual int32_t GetStage() { return 0; }
    virtual int64_t GetFightId() { return 0; }
    /// Creation from the start data; the base makes the pick-one-of-three manager (the modes make the rest).
    virtual void OnCreate(const BattleData& info);
    /// The scene has loaded: the grid's map load, then the camera's.
    virtual void OnLoadMap();
    /// One logic tick: grid, registry and the pick-one-of-three manager (every mode replaces it).
    virtual void Update(int32_t dt);
    /// Once per engine frame: the registry's presentation update, then the camera.
    virtual void UpdateRender();
    /// Releases grid, dispatcher, registry (every entity), the pick-one-of-three manager and the camera; a
    /// second call finds nothing to release.
    virtual void OnRelease();

    /// The first player with that id, or null.
    std::shared_ptr<BattlePlayer> GetPlayer(int64_t id) const;
    const std::vector<std::shared_ptr<BattlePlayer>>& GetPlayers() const { return m_BattlePlayers; }
    void AddPlayer(std::shared_ptr<BattlePlayer> player) { m_BattlePlayers.push_back(std::move(player)); }
    IBattleProgress* GetBattleProgress() { return m_Process.get(); }
    InputEventProcess* GetInputEventProcess() { return m_InputEventProcess.get(); }
    ThreeOneManager* GetThreeOneManager() { return m_ThreeOneManager.get(); }

protected:
    /// Makes the grid, the registry (id counter at 0) and the dispatcher.
    void CreateWorld();
    /// Makes the camera for that battle type and lets the units' follows reach it.
    void CreateCamera(int32_t battleType);
    /// Called by the release once the registry has destroyed every entity and before it frees them, so that
    /// what still refers to entities can let go of them.
    virtual void OnRegistryCleared() {}

    std::unique_ptr<ObjectManager> m_ObjectManager;
    std::unique_ptr<GridManager> m_GridManager;
    std::unique_ptr<InputEventProcess> m_InputEventProcess;
    std::unique_ptr<IBattleProgress> m_Process;
    std::unique_ptr<ThreeOneManager> m_ThreeOneManager;
    std::vector<std::shared_ptr<BattlePlayer>> m_BattlePlayers;

private:
    std::unique_ptr<IBattleCamera> m_Camera;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::BattleMode, "BattleDll.BattleMode");
