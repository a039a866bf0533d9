#pragma once
/// The campaign's resource building, which earns coins or gems over battle time, and its worker.
#include <cstdint>
#include <memory>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/PassBuilding.h"
#include "config/tables/UnitTables.h"

namespace BattleDll {

/// What a resource building earns (the resource row's `t_res_type`).
enum class ResType : std::int32_t { Gem = 0, Gold = 1 };

}  // namespace BattleDll

namespace GameDll {

class PassResBuilding;

/// A resource building's companion: a bare entity the building ticks itself, never registered. Nothing in
/// the battle moves it out of Idle; its pick and wait timers count down while it is in those states.
class PassWorker : public BattleDll::Entity {
public:
    enum class WorkerState : std::int32_t {
        Idle = 0,
        MoveToTarget = 1,
        PickTarget = 2,
        BackToBuilding = 3,
        WaitBuilding = 4
    };

    void Destroy() override;
    /// The entity's tick, then the work.
    void Update(std::int32_t dt) override;
    /// Nothing to build.
    void InitInstance() override {}
    /// A worker stands where its render object is: the position is not taken.
    void SetPosition(const VInt3& position) override { (void)position; }
    void SetMoveSpeed(std::int32_t speed) override { m_MoveSpeed = speed; }
    std::int32_t GetMoveSpeed() const override { return m_MoveSpeed; }
    /// The timers of the pick (then back to the building) and of the wait (then idle).
    virtual void UpdateWorker(std::int32_t dt);

    void SetWorkType(BattleDll::ResType type) { m_WorkerType = type; }
    BattleDll::ResType GetWorkType() const { return m_WorkerType; }
    void SetOwnBuilding(PassResBuilding* building) { m_OwnBuilding = building; }
    PassResBuilding* GetOwnBuilding() const { return m_OwnBuilding; }
    void SetWorkState(WorkerState state) { m_WorkState = state; }
    WorkerState GetWorkState() const { return m_WorkState; }
    void SetPickTime(std::int32_t ms) { m_PickTime = ms; }
    void SetWaitTime(std::int32_t ms) { m_WaitTime = ms; }
    std::int32_t GetPickTime() const { return m_PickTime; }
    std::int32_t GetWaitTime() const { return m_WaitTime; }
    void SetTargetPos(const VInt3& pos) { m_TargetPos = pos; }
    VInt3 GetTargetPos() const { return m_TargetPos; }

private:
    PassResBuilding* m_OwnBuilding = nullptr;
    VInt3 m_TargetPos;
    WorkerState m_WorkState = WorkerState::Idle;
    BattleDll::ResType m_WorkerType = BattleDll::ResType::Gem;
    std::int32_t m_PickTime = 0;
    std::int32_t m_WaitTime = 0;
    std::int32_t m_MoveSpeed = 0;
};

/// A campaign building that earns its resource every `t_add_res_interval` ms of battle time (strictly more
/// since the last income; the first once twice the interval has passed), shows the amount above itself and
/// tells the user interface; 3000 ms of ticks after it is made it makes its worker. It earns whatever its
/// hit points.
class PassResBuilding : public BattleDll::PassBuilding {
public:
    /// Milliseconds of ticks before the worker is made.
    static constexpr std::int32_t kDelayCreateWorkerTime = 3000;
    /// Render resource type and entity kind of workers.
    static constexpr std::int32_t kWorkerResourceType = 13;
    static constexpr std::int32_t kWorkerMoveSpeed = 1000;
    /// Workers and income of every resource building; on at each campaign battle's start, the module may
    /// switch it.
    static inline bool m_EnableWorker = true;

    PassResBuilding();
    ~PassResBuilding() override;

    /// The building's end, then its workers'.
    void Destroy() override;
    /// The building's tick; while workers are enabled, the worker's delay or the workers' ticks, then income.
    void Update(std::int32_t dt) override;
    /// The building's set-up; the income clock starts at one interval.
    void InitInstance() override;
    /// The building row, then its `t_resBuildingBean` row of `t_detail`.
    void SetBean(std::shared_ptr<const ::BeanBase> bean) override;

    /// Makes the one worker.
    void CreateWorkers();
    void UpdateWorkers(std::int32_t dt);
    /// `t_worker_add` x the building's level.
    std::int64_t GetResAddCount() const;
    /// The marker's resource point (mm), set by the campaign when it places the building.
    void SetResPoint(const VInt3& point) { m_ResPoint = point; }
    VInt3 GetResPoint() const { return m_ResPoint; }

    const t_resBuildingBean* GetResBean() const { return m_ResBean.get(); }
    const std::vector<std::unique_ptr<PassWorker>>& GetWorkers() const { return m_Workers; }
    std::int32_t GetDelayCreateWorkerTime() const { return m_DelayCreateWorkerTime; }
    std::int32_t GetLastAddResTime() const { return m_LastAddResTime; }

private:
    /// Pays when more than one interval has passed since the last income.
    void UpdateIncome();

    [[no_unique_address]] StatePartMark m_PassResBuildingPart{*this, BattleDll::StatePart::PassResBuilding};
    std::int32_t m_DelayCreateWorkerTime = kDelayCreateWorkerTime;
    std::vector<std::unique_ptr<PassWorker>> m_Workers;
    VInt3 m_ResPoint;
    std::int32_t m_LastAddResTime = 0;
    std::shared_ptr<const t_resBuildingBean> m_ResBean;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::PassResBuilding, "GameDll.PassResBuilding");
TM_HOTFIX_TYPE_NAME(GameDll::PassWorker, "GameDll.PassWorker");
