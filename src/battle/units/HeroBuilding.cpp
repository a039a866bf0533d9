/*
 * Links a building to its detail row and derives from that row and the building's level how long
 * its hero stays dead.
 */
#include "battle/units/HeroBuilding.h"

#include "app/hotfix/HotFixSlot.h"

namespace GameDll {

void HeroBuilding::SetBean(std::shared_ptr<const ::BeanBase> bean) {
    Building::SetBean(std::move(bean));
    const t_buildingBean* row = GetBuildingBean();
    m_detailBean = row != nullptr ? t_heroBuildingBean::GetConfig(row->t_detail) : nullptr;
}

// With a recovery time of 30000, 2000 less per level and a floor of 25000, level 2 gives 26000 and
// level 5 gives 25000.
std::int32_t HeroBuilding::GetHeroAliveTime() const {
    TM_HOTFIX_SLOT(GameDll::HeroBuilding, GetHeroAliveTime, this);
    if (!m_detailBean)
        return 0;
    // In 64 bits: a high level cannot overflow, it only reaches the floor.
    const std::int64_t time =
        std::int64_t{m_detailBean->t_recovery_time} -
        std::int64_t{m_detailBean->t_level_rectime} * static_cast<std::int32_t>(GetLevel());
    return time < m_detailBean->t_rec_min_time ? m_detailBean->t_rec_min_time
                                               : static_cast<std::int32_t>(time);
}

}  // namespace GameDll
