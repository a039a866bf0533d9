/*
 * Works out the whole path before the dash moves, then plays it back. StartDash fills
 * m_DashPositions up to the first blocked cell and prepares the render object; after the cast
 * point Update calls CastSkill, which puts the caster on the next position and runs a hit pass
 * from there. The number of positions fixes how long the dash lasts. m_LastHurtEnemies links the
 * passes, so that a unit struck at one step is skipped at later ones. EndCast and Stop both hand
 * the model back through ReleaseRender. StartDash needs the attacker and the skill row to be set.
 */
#include "battle/units/skills/DashSkill.h"

#include <algorithm>

#include "battle/units/Entity.h"
#include "battle/units/PlayableEffectObj.h"
#include "battle/units/skills/DamageCal.h"
#include "fixmath/Saturating.h"
#include "fixmath/Wrapping.h"
#include "platform/core/Debug.h"
#include "space/entity/IBattle.h"
#include "space/grid/GridManager.h"
#include "space/move/PathMoveAgent.h"
#include "space/move/VMoveAgent.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {
constexpr std::int32_t kTick = 40;  // ms per logic tick
constexpr std::int32_t kMoveTypeNone = 0;
constexpr std::int32_t kMoveTypeDash = 2;
constexpr std::uint8_t kWalkable = 1;

bool CanStepOn(const GridManager* grid, const VInt3& position) {
    if (grid == nullptr)
        return true;
    const BrushGrid::GridData* cell = grid->GetCell(position);
    // A position outside the grid has no cell and blocks like a wall, as does a cell holding a
    // static unit.
    return cell != nullptr && cell->Attr == kWalkable && grid->GetMapStaticUnit(cell->X, cell->Y) <= 0;
}
}  // namespace

PlayableEffectObj* DashSkill::LoadEffect(bool show) {
    return LoadCastEffect(show);
}

void DashSkill::OnSkillRegister(Entity* actor, std::int32_t slot) {
    Skill::OnSkillRegister(actor, slot);
    // A dash takes one position per tick of its keep time; a blocked first step takes two.
    const std::int32_t steps = m_SkillBean ? m_SkillBean->t_keep_time / kTick : 0;
    m_DashPositions.reserve(static_cast<std::size_t>(std::max(steps, 2)));
    m_LastHurtEnemies.reserve(kHitListRoom);
    m_HitEnemies.reserve(kHitListRoom);
}

void DashSkill::OnEnter() {
    Skill::OnEnter();
    m_Values.m_CastStatus = SkillCastStatus::warm_up;
    // InitDashPosition only appends, so the previous path has to go first.
    m_DashPositions.clear();
    m_MoveIndex = 0;
}

void DashSkill::InitDashPosition(const VInt3& startPos, const VInt3& dir, std::int32_t speed,
                                 std::int32_t times) {
    const GridManager* grid = IBattle::RunningGrid();
    VInt3 current = startPos;
    for (std::int32_t i = 0; i < times; ++i) {
        const VInt3 next = current + ((dir * VInt(speed)) * VInt(kTick));
        if (!CanStepOn(grid, next)) {
            if (i == 0) {
                // Two positions make the dash last 80 ms on the spot, so the hit passes still
                // happen; an empty list would end the cast without any.
                m_DashPositions.push_back(startPos);
                m_DashPositions.push_back(startPos);
            }
            return;
        }
        m_DashPositions.push_back(next);
        current = next;
    }
}

void DashSkill::StartDash() {
    // A dash cut short by Stop leaves its ids behind.
    m_LastHurtEnemies.clear();
    const std::int32_t keep = m_SkillBean->t_keep_time;
    // The division comes first and drops its remainder: a distance of 5000 over 400 ms gives 12
    // and a speed of 12000. A keep time of 0 gives speed 0.
    m_MoveSpeed =
        Saturate::To32(std::int64_t{keep == 0 ? 0 : Wrap::Div32(m_SkillBean->t_dash_dist, keep)} * 1000);
    const VInt3 dir = m_Values.m_SkillDir.normalized();
    const VInt3 start = CasterPosition();
    InitDashPosition(start, dir, m_MoveSpeed, keep / kTick);
    // Taken from the positions found, not from the keep time: a path of 10 steps blocked after 6
    // lasts 240 ms.
    m_DashTotalTime = static_cast<std::int32_t>(m_DashPositions.size()) * kTick;
    m_Attacker->SetForward(dir);
    if (VMoveAgent* mover = m_Attacker->GetMoveAgent())
        mover->Stop();
    if (PathMoveAgent* path = m_Attacker->GetPathMoveAgent()) {
        path->ClearPath();
        path->SetPlay(false);
    }
    IRenderObject* render = m_Attacker->GetRender();
    if (render) {
        render->SetMoveType(kMoveTypeDash);
        render->SetDashTotalTime(m_DashTotalTime);
        render->SetDashStartPosition(start);
        render->SetDashTargetPosition(m_DashPositions.empty() ? start : m_DashPositions.back());
        render->SetRenderSelfPosition(true);
    }
    if (!BeginAction()) {
        // EndCast undoes the render settings made above; a bare return would leave the model in
        // its dash move type.
        EndCast();
        return;
    }
    m_Values.m_CastStatus = SkillCastStatus::warming_up;
    if (render)
        render->ShowWeaponEff(true);
    PlayAttackSound();
    m_EffObj = PlayCastEffect();
}

void DashSkill::Update(std::int32_t dt) {
    const std::int32_t elapsed = GetSkillUsedTime();
    switch (m_Values.m_CastStatus) {
        case SkillCastStatus::warm_up:
            StartDash();
            break;
        case SkillCastStatus::warming_up:
            if (ReachCastPoint(elapsed)) {
                m_DashStartTime = IBattle::RunningBattleTime();
                if (IRenderObject* render = m_Attacker->GetRender())
                    render->StartDash();
            }
            break;
        case SkillCastStatus::cast_point:
            if (m_DashPositions.empty()) {
                // A keep time below one tick gives no positions: the cast ends without moving.
                if (!m_ShortDashLogged)
                    Engine::Debug::LogError("暂时不支持闪现， skillId：" + std::to_string(GetSkillCfgId()));
                m_ShortDashLogged = true;
                m_Values.m_CastStatus = SkillCastStatus::cast_back;
                FinishCastEffect(m_EffObj);
                break;
            }
            CastSkill(dt);
            m_Values.m_CastStatus = SkillCastStatus::cast_keep;
            break;
        case SkillCastStatus::cast_keep:
            // The equal case matters: with updates 40 ms apart, the first of 10 positions is taken
            // at 40 ms and the tenth at exactly 400.
            if (IBattle::RunningBattleTime() - m_DashStartTime <= m_DashTotalTime) {
                CastSkill(dt);
            } else {
                m_Values.m_CastStatus = SkillCastStatus::cast_back;
                FinishCastEffect(m_EffObj);
                m_LastHurtEnemies.clear();
            }
            break;
        case SkillCastStatus::cast_back:
            if (EndBackSwing(elapsed))
                EndCast();
            break;
        default:
            break;
    }
}

void DashSkill::EndCast() {
    // Stop tests this status and so does not release the model a second time.
    m_Values.m_CastStatus = SkillCastStatus::cast_over;
    ReleaseRender(m_DashPositions.empty() ? CasterPosition() : m_DashPositions.back());
}

void DashSkill::Stop() {
    if (m_Values.m_CastStatus != SkillCastStatus::cast_over)
        ReleaseRender(CasterPosition());
}

void DashSkill::ReleaseRender(const VInt3& at) {
    if (IRenderObject* render = m_Attacker ? m_Attacker->GetRender() : nullptr) {
        render->ShowWeaponEff(false);
        render->SetMoveType(kMoveTypeNone);
        render->SetRenderSelfPosition(false);
        render->SetPosition(at);
    }
    FinishCastEffect(m_EffObj);
}

void DashSkill::CastSkill(std::int32_t dt) {
    (void)dt;
    if (!BattleTool::IsEntityValide(m_Attacker, 0))
        return;
    if (m_MoveIndex >= static_cast<std::int32_t>(m_DashPositions.size()))
        return;
    // The move comes before the hit pass, which centres its circle on the caster's new position.
    m_Attacker->SetPosition(m_DashPositions[static_cast<std::size_t>(m_MoveIndex)]);
    ++m_MoveIndex;
    OnCalHurt();
}

// Records the id as it answers, so ask it only right before a strike; asking again returns false.
bool DashSkill::FirstHit(const Entity* entity) {
    const std::int32_t id = entity->GetId();
    if (std::find(m_LastHurtEnemies.begin(), m_LastHurtEnemies.end(), id) != m_LastHurtEnemies.end())
        return false;
    m_LastHurtEnemies.push_back(id);
    return true;
}

// Reads attack and critical values afresh at each step. There is no dodge roll, and the records
// carry no skill row, so Cal stops before the control effects.
void DashSkill::OnCalHurt() {
    FillHurtInfo(m_HurtInfo);
    if (!BattleTool::IsEntityValide(m_Attacker, 0))
        return;
    if (BattleTool::IsEntityValide(m_Defender, 0) && FirstHit(m_Defender)) {
        ShowHitEff(m_Defender);
        Strike(m_HurtInfo, m_Defender);
    }
    if (m_SkillBean->t_aoe_hurt != 1)
        return;
    AreaShare(m_AOEHurtInfo, m_HurtInfo);
    m_HitTestData.group = m_Attacker->GetGroup();
    // The row's own shape is not used here: t_hurt_param0 is the radius of a circle around the
    // caster.
    m_HitTestData.hitType = HurtParamType::CasterCircle;
    m_HitTestData.pos = m_Attacker->GetPosition();
    m_HitTestData.range = m_SkillBean->t_hurt_param0;
    m_HitTestData.dir = m_Attacker->GetForward();
    m_HitEnemies.clear();
    DamageCal::HitEnemies(m_HitTestData, m_HitEnemies, m_Defender);
    for (Entity* entity : m_HitEnemies) {
        // Validity is tested first, so a unit skipped for it is not marked as hit.
        if (!BattleTool::IsEntityValide(entity, 0) || !FirstHit(entity))
            continue;
        Strike(m_AOEHurtInfo, entity);
    }
}

}  // namespace BattleDll
