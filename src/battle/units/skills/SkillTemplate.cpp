/*
 * Turns the class column of a skill row into a concrete skill object and readies it. createSkill
 * finds the row, picks the class and runs the template setup; prepareSkill builds on that and adds
 * the row's actions and the level. Both hand the new skill to the caller and answer null when none
 * could be built.
 */
#include "battle/units/skills/SkillTemplate.h"

#include "battle/units/skills/CommonBulletSkill.h"
#include "battle/units/skills/CommonSkill.h"
#include "battle/units/skills/CommonTriggerSkill.h"
#include "battle/units/skills/DashSkill.h"
#include "platform/core/Debug.h"

namespace BattleDll {

std::unique_ptr<Skill> SkillTemplate::createSkill(std::int64_t skillId) {
    const std::shared_ptr<const t_skillBean> row = t_skillBean::GetConfig(skillId);
    if (!row)
        return nullptr;
    std::unique_ptr<Skill> skill;
    switch (static_cast<SkillType>(row->t_class_Id)) {
        case SkillType::CommonBulletSkill:
            skill = std::make_unique<CommonBulletSkill>();
            break;
        case SkillType::CommonTriggerSkill:
            skill = std::make_unique<CommonTriggerSkill>();
            break;
        case SkillType::DashSkill:
            skill = std::make_unique<DashSkill>();
            break;
        // Classes 1001 and 1005 share one implementation; the id given to InitTemplate below still
        // differs.
        case SkillType::CommonSkill:
        case SkillType::NormalBuff:
            skill = std::make_unique<CommonSkill>();
            break;
        default:
            Engine::Debug::LogError("GameDll 实例化技能类失败，" + std::to_string(skillId));
            return nullptr;
    }
    // Virtual calls, so they wait for the finished object: made from the base constructor they
    // would not reach a derived override.
    skill->InitTemplate(row->t_class_Id, skillId);
    skill->PreLoadEffect();
    return skill;
}

std::unique_ptr<Skill> SkillTemplate::prepareSkill(std::int64_t skillId, std::int64_t level) {
    std::unique_ptr<Skill> skill = createSkill(skillId);
    if (!skill)
        return skill;
    skill->InitActionData();
    if (const auto row = skill->GetSkillBean())
        skill->AddAction(row->t_action);
    skill->SetLevel(level);
    return skill;
}

}  // namespace BattleDll
