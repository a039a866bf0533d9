#pragma once
/// The campaign building that sets how long a campaign hero of its job stays dead.
#include <cstdint>
#include <memory>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/Building.h"
#include "config/tables/UnitTables.h"

namespace GameDll {

class HeroBuilding : public BattleDll::Building {
public:
    /// The building row, then its `t_heroBuildingBean` row of `t_detail`.
    void SetBean(std::shared_ptr<const ::BeanBase> bean) override;
    const t_heroBuildingBean* GetDetailBean() const { return m_detailBean.get(); }
    /// `t_recovery_time` - `t_level_rectime` x level, never below `t_rec_min_time`; 0 without a row.
    std::int32_t GetHeroAliveTime() const;
    void SetSpawPoint(const VInt3& point) { m_SpawPoint = point; }
    VInt3 GetSpawPoint() const { return m_SpawPoint; }

private:
    std::shared_ptr<const t_heroBuildingBean> m_detailBean;
    VInt3 m_SpawPoint;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::HeroBuilding, "GameDll.HeroBuilding");
