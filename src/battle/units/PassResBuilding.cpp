/*
 * Pays a building's resource by battle time and runs the worker that belongs to it. SetBean finds
 * the resource row, InitInstance then starts the income clock from it, and Update does the rest:
 * it counts down the worker's delay in ticks, later ticks the workers, and finally tests the
 * income. The building owns its workers, which hold a plain pointer back to it. Without a resource
 * row no income is paid, though the worker is still made.
 */
#include "battle/units/PassResBuilding.h"

#include <string>

#include "app/hotfix/HotFixSlot.h"
#include "battle/units/BattleUiLink.h"
#include "platform/core/Debug.h"
#include "space/entity/IBattle.h"
#include "space/entity/RenderObjectMaker.h"
#include "space/registry/ObjectManager.h"

namespace GameDll {

using BattleDll::IBattle;

void PassWorker::Destroy() {
    TM_HOTFIX_SLOT(GameDll::PassWorker, Destroy, this);
    Entity::Destroy();
}

void PassWorker::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(GameDll::PassWorker, Update, this, dt);
    Entity::Update(dt);
    UpdateWorker(dt);
}

void PassWorker::UpdateWorker(std::int32_t dt) {
    switch (m_WorkState) {
        case WorkerState::PickTarget:
            m_PickTime -= dt;
            // The timer must be set before the state is entered; at 0 or less the state ends on
            // its first tick. A rest of 34 with a tick of 66 goes to -32, and the overshoot is not
            // carried on.
            if (m_PickTime <= 0)
                m_WorkState = WorkerState::BackToBuilding;
            break;
        case WorkerState::WaitBuilding:
            m_WaitTime -= dt;
            if (m_WaitTime <= 0)
                m_WorkState = WorkerState::Idle;
            break;
        case WorkerState::Idle:
        case WorkerState::MoveToTarget:
        case WorkerState::BackToBuilding:
            break;
    }
}

PassResBuilding::PassResBuilding() = default;
PassResBuilding::~PassResBuilding() = default;

void PassResBuilding::Destroy() {
    TM_HOTFIX_SLOT(GameDll::PassResBuilding, Destroy, this);
    PassBuilding::Destroy();
    // Workers are in no registry, so nothing else ends them; each is destroyed before clear frees
    // it.
    for (const auto& worker : m_Workers) worker->Destroy();
    m_Workers.clear();
}

void PassResBuilding::SetBean(std::shared_ptr<const ::BeanBase> bean) {
    PassBuilding::SetBean(std::move(bean));
    // Read back from the base because bean has been moved from. Without a building row the
    // resource row is cleared without a log line.
    const t_buildingBean* row = GetBuildingBean();
    m_ResBean = row != nullptr ? t_resBuildingBean::GetConfig(row->t_detail) : nullptr;
    if (row != nullptr && !m_ResBean)
        Engine::Debug::LogError("资源建筑配置表没有找到， res building id:" + std::to_string(row->t_detail));
}

void PassResBuilding::InitInstance() {
    TM_HOTFIX_SLOT(GameDll::PassResBuilding, InitInstance, this);
    PassBuilding::InitInstance();
    // With an interval of 5000 the clock starts at 5000, so income needs a battle time above
    // 10000. The row must already be set.
    m_LastAddResTime = m_ResBean ? m_ResBean->t_add_res_interval : 0;
}

void PassResBuilding::Update(std::int32_t dt) {
    TM_HOTFIX_SLOT(GameDll::PassResBuilding, Update, this, dt);
    PassBuilding::Update(dt);
    if (!m_EnableWorker)
        return;
    // With ticks of 100 the thirtieth brings 3000 to 0 and makes the worker. The value then stays
    // below 1, so this branch is not entered again and later ticks go to the workers.
    if (m_DelayCreateWorkerTime >= 1) {
        m_DelayCreateWorkerTime -= dt;
        if (m_DelayCreateWorkerTime <= 0)
            CreateWorkers();
    } else {
        UpdateWorkers(dt);
    }
    UpdateIncome();
}

void PassResBuilding::UpdateIncome() {
    if (!m_ResBean)
        return;
    const std::int32_t now = IBattle::RunningBattleTime();
    if (now - m_LastAddResTime <= m_ResBean->t_add_res_interval)
        return;
    // The clock takes the current time, so a late payment shifts the next one: paid at 15040, the
    // next is due after 20040. A long gap still pays once.
    m_LastAddResTime = now;
    const std::int64_t amount = GetResAddCount();
    if (BattleDll::IRenderObject* render = GetRender()) {
        // A type other than these two shows no number, but the event below is raised all the same.
        switch (static_cast<BattleDll::ResType>(m_ResBean->t_res_type)) {
            case BattleDll::ResType::Gold:
                render->ShowNumber(BattleDll::NumberKind::Coins, amount, 1);
                break;
            case BattleDll::ResType::Gem:
                render->ShowNumber(BattleDll::NumberKind::Gems, amount, 1);
                break;
        }
    }
    BattleDll::BattleUiLink::Events().OnBuildingAddResChanged.Raise(GetBeanId(), amount);
}

std::int64_t PassResBuilding::GetResAddCount() const {
    // Widened before the multiplication, so the product is not cut to 32 bits; 50 per level at
    // level 4 gives 200.
    return m_ResBean ? std::int64_t{m_ResBean->t_worker_add} * GetLevel() : 0;
}

// The worker takes an id from the registry's counter, so making it moves the ids of later objects alike in
// every run; it is not registered.
void PassResBuilding::CreateWorkers() {
    auto worker = std::make_unique<PassWorker>();
    worker->SetObjectType(BattleDll::em_EntityType_PassWorker);
    worker->SetGroup(GetGroup());
    if (BattleDll::ObjectManager* registry = IBattle::RunningRegistry())
        worker->SetId(registry->AssignClientId());
    worker->SetResource(
        BattleDll::RenderObjectMaker::New(kWorkerResourceType, BattleDll::em_EntityType_PassWorker));
    worker->InitInstance();
    worker->SetMoveSpeed(kWorkerMoveSpeed);
    if (m_ResBean)
        worker->SetWorkType(static_cast<BattleDll::ResType>(m_ResBean->t_res_type));
    worker->SetOwnBuilding(this);
    m_Workers.push_back(std::move(worker));
}

void PassResBuilding::UpdateWorkers(std::int32_t dt) {
    for (const auto& worker : m_Workers) worker->Update(dt);
}

}  // namespace GameDll
