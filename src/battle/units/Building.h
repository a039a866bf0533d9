#pragma once
/// Buildings: static property entities on a block of grid cells they make impassable, with the build state
/// that a player command starts (5000 ms active, then 10000 ms of cooldown).
#include <cstdint>
#include <memory>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/PropertyEntity.h"
#include "config/tables/UnitTables.h"
#include "space/grid/BrushGrid.h"

namespace BattleDll {

class GridManager;
class IBattleSpawer;

/// The build state of every building.
enum class BuildActiveState : std::int32_t {
    Cooleddown = 0,  ///< ready to be started
    InCooldown = 1,
    InActive = 2,  ///< started
};

/// What a main-match well is.
enum class WellType : std::int32_t { MainWell = 0, EvilWell = 1 };

/// The building row's `t_type`: which campaign building class is made.
enum class BuildingType : std::int32_t { Base = 0, Res = 1, Hero = 2 };

/// A building of any kind.
class Building : public PropertyEntity {
public:
    /// Milliseconds a started building stays InActive, then InCooldown.
    static constexpr std::int32_t kInActiveTime = 5000;
    static constexpr std::int32_t kActiveCooldownTime = 10000;
    /// Battle ms between two experience gains of a camp or well.
    static constexpr std::int32_t kAddExpInterval = 5000;
    /// The buff an activated camp or well gives to the heroes of its side within its warning distance.
    static constexpr std::int64_t kActiveBuffId = 2;
    /// Resource types of the render objects: camps, and wells and campaign buildings.
    static constexpr std::int32_t kPushCampResourceType = 9;
    static constexpr std::int32_t kBuildingResourceType = 12;

    Building();

    UnitKind GetUnitKind() const override { return UnitKind::Building; }
    /// Clears the states and unregisters from the cell bucket of its position, then ends as an entity. The
    /// footprint's static marks stay: the dead state's LeaveGrid frees them before a fallen building goes.
    void Destroy() override;
    /// Forgets a dead target or attacker, ticks the state machine, then the build state.
    void Update(std::int32_t dt) override;
    void InitInstance() override;
    /// A render object of the resource type, labelled with the id, playing "idle".
    void CreateRender(Engine::GameObject* obj, std::int32_t resType) override;
    /// Stores the `t_buildingBean` row.
    void SetBean(std::shared_ptr<const ::BeanBase> bean) override;
    std::int64_t GetBeanId() const override { return m_Bean ? m_Bean->t_id : 0; }
    bool CanbeSelect() const override { return true; }
    /// Registers in and takes every free (or own) cell of the footprint around the position.
    void SetGrid(const VInt3& position) override;
    /// Frees and unregisters every held cell; the building then stands on no cell.
    void LeaveGrid() override;
    /// The row's hit height above the origin, in the building's frame.
    VInt3 GetHitPoint() const override;
    /// Sets the position and takes the footprint around it.
    void SetPosition(const VInt3& position) override;
    /// The row's `t_size`.
    std::int32_t GetRadius() const override { return m_Bean ? m_Bean->t_size : 0; }
    /// `t_base_hp` + `t_add_hp` x level.
    std::int64_t GetMaxHP() const override;

    // Own slots, in order.
    /// Starts the build state when it is Cooleddown; otherwise nothing.
    virtual void ActiveBuildState();
    virtual void OnBuildStateActive() {}
    virtual void OnBuildStateCooleddown() {}
    virtual void OnBuildStateInCooldown() {}
    /// Moves the build state on by the battle clock while the building is valid.
    virtual void OnUpdateBuildState(std::int32_t dt);
    /// Idle and Dead, then Idle.
    virtual void InitState();

    const t_buildingBean* GetBuildingBean() const { return m_Bean.get(); }
    BuildActiveState GetBuildState() const { return m_BuildState; }
    std::int32_t GetActiveCooldownTime() const { return m_ActiveCooldownTime; }
    std::int32_t GetActiveCooldownStartTime() const { return m_ActiveCooldownStartTime; }
    std::int32_t GetInActiveStartTime() const { return m_InActiveStartTime; }
    std::int32_t GetInActiveTime() const { return m_InActiveTime; }
    std::int32_t GetGridX() const { return m_GridX; }
    std::int32_t GetGridY() const { return m_GridY; }
    const std::vector<const BrushGrid::GridData*>& GetBuildingGrids() const { return m_BuildingGrids; }

protected:
    /// Registers Idle and the dead state of the building's kind (none: no dead state); Idle is current after.
    void RegisterStates(std::unique_ptr<StateBase> deadState);
    /// Takes one cell when its static mark is free or its own; false (and logged) when another holds it.
    bool TakeCell(GridManager& grid, const BrushGrid::GridData& cell);
    /// The level, full hit points, the entity's HP notice and OnHpChanged; no skill points (a building has no
    /// skill manager).
    void InitBuildingLevel(std::int64_t level);
    /// The row's experience once `interval` ms of battle time have passed since `lastAddExpTime`.
    void AddRowExp(std::int32_t& lastAddExpTime, std::int32_t interval);
    /// The minimap marker goes and the building enters Dead, unless it is dead already.
    void Fall();
    /// Tells the presentation the build state a hook has entered.
    void RaiseBuildStateChanged(BuildActiveState state) const;
    /// Buff `buffId` to each valid hero of the list strictly nearer than the warning distance, in list order.
    template <class HeroList>
    void BuffHeroesNearby(const HeroList& heroes, std::int64_t buffId) {
        for (Entity* hero : heroes) BuffIfNearby(hero, buffId);
    }
    void BuffIfNearby(Entity* hero, std::int64_t buffId);
    /// The running battle's spawner, null without one.
    static IBattleSpawer* RunningSpawer();

    [[no_unique_address]] StatePartMark m_BuildingPart{*this, StatePart::Building};
    std::shared_ptr<const t_buildingBean> m_Bean;
    BuildActiveState m_BuildState = BuildActiveState::Cooleddown;
    std::int32_t m_ActiveCooldownTime = kActiveCooldownTime;
    std::int32_t m_ActiveCooldownStartTime = 0;
    std::int32_t m_InActiveStartTime = 0;
    std::int32_t m_InActiveTime = kInActiveTime;
    std::int32_t m_GridX = kNoneId;
    std::int32_t m_GridY = kNoneId;
    std::vector<const BrushGrid::GridData*> m_BuildingGrids;
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::Building, "BattleDll.Building");
