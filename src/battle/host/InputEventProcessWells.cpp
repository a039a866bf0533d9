// Handlers of wells and teleports.
#include "battle/host/InputEventProcess.h"
#include "battle/units/Building.h"
#include "battle/units/Heroes.h"
#include "battle/units/SealEvilWell.h"
#include "battle/units/SkillManager.h"
#include "battle/units/States.h"
#include "space/entity/IBattle.h"
#include "space/grid/GridManager.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

namespace {

constexpr int32_t kMaxCircleValue = 100;
// The value of a grid cell's Attr that Handle_TransportPos accepts as a destination.
constexpr uint8_t kWalkableCell = 1;

bool IsValid(const Entity* entity) {
    return BattleTool::IsEntityValide(entity, 0);
}

// An entity without a state manager counts as being in no state.
bool IsInState(Entity& entity, emEntityState state) {
    const StateManager* states = entity.GetStateManager();
    return states != nullptr && states->GetCurrentStateType() == state;
}

// Takes a copy, since Normal2D works in place.
VInt3 PlanarDirection(VInt3 vector) {
    vector.Normal2D();
    return vector;
}

}  // namespace

// Second half of the well channel: Handle_SeatWell must have put the hero into the SeatWell state
// and stored the well first. The circle value is the share of the normal skill's attack that the
// well loses.
void InputEventProcess::Handle_CircleSeatWell(int32_t entId, int32_t circleValue, int32_t wellId) {
    auto* hero = dynamic_cast<PushHero*>(FindCreature(entId));
    if (!IsValid(hero) || !IsInState(*hero, em_EntityState_SeatWell))
        return;
    // A share outside 0..100 per cent cannot come from a real channel; every client refuses it alike.
    if (circleValue < 0 || circleValue > kMaxCircleValue)
        return;
    // Zero is a miss: a number is shown if the hero has a render object, and the well keeps its
    // hit points.
    if (circleValue == 0) {
        if (IRenderObject* render = hero->GetRender())
            render->ShowNumber(NumberKind::Miss, 0, 1);
        return;
    }
    auto* well = dynamic_cast<SealEvilWell*>(FindCreature(wellId));
    // The well named by the command must be the one the hero sits at, so a command cannot damage a
    // different well.
    if (!IsValid(well) || well != hero->GetSeatWell())
        return;
    Skill* normal = hero->GetNormalSkill();
    if (normal == nullptr)
        return;
    // SetAtk has to run before GetAtk, so that the value read is the one set for this hero.
    normal->SetAtk(hero);
    // Multiplied before dividing to keep integer precision: 250 attack at a value of 40 gives
    // 10000 / 100 = 100, while 40 / 100 first would give 0.
    const int64_t damage = normal->GetAtk() * circleValue / 100;
    well->SetHpRuntime(well->GetHP() - damage);
    // The listeners and the well's own reaction come after the new value is set, so both see the
    // reduced hit points.
    well->GetEvent()->OnActorHPChanged.Raise();
    well->OnHpChanged();
}

// Only an idle hero can sit down, so a repeated command for a hero already seated is ignored.
void InputEventProcess::Handle_SeatWell(int32_t entId, int32_t wellId) {
    auto* hero = dynamic_cast<PushHero*>(FindCreature(entId));
    if (!IsValid(hero) || !IsInState(*hero, em_EntityState_Idle))
        return;
    auto* well = dynamic_cast<SealEvilWell*>(FindCreature(wellId));
    if (!IsValid(well))
        return;
    // Stored before the state change; Handle_CircleSeatWell later compares its well with this one.
    hero->SetSeatWell(well);
    hero->SetForward(PlanarDirection(well->GetPosition() - hero->GetPosition()));
    hero->GetStateManager()->ChangeState(em_EntityState_SeatWell);
}

// The building alone decides; the acting entity is not looked at.
void InputEventProcess::Handle_BuildStateActive(int32_t entityId, int32_t buildId) {
    (void)entityId;
    auto* building = dynamic_cast<Building*>(FindCreature(buildId));
    if (IsValid(building))
        building->ActiveBuildState();
}

MoveableCreature* InputEventProcess::FindTransportHero(int32_t id) const {
    auto* hero = dynamic_cast<Hero*>(FindActor(id));
    if (!IsValid(hero) || hero->IsBeingControlled())
        return nullptr;
    const SkillManager* skills = hero->GetSkillManager();
    const Skill* current = skills != nullptr ? skills->GetCurrentSkill() : nullptr;
    // The running skill is only tested here, not broken, so a caller that gives up afterwards has
    // not disturbed it.
    if (current != nullptr && !current->IsSkillCanBreakStatus())
        return nullptr;
    return hero;
}

void InputEventProcess::StartTransport(MoveableCreature& hero, const VInt3& position) {
    StateManager* states = hero.GetStateManager();
    // The target is written only after the state was entered; a refused change leaves the old
    // m_TransportPos alone.
    if (!states->ChangeState(em_EntityState_Transport))
        return;
    if (auto* transport = dynamic_cast<State_Transport*>(states->GetState(em_EntityState_Transport)))
        transport->m_TransportPos = position;
}

void InputEventProcess::Handle_Transport(int32_t entityId, int32_t buildId) {
    MoveableCreature* hero = FindTransportHero(entityId);
    if (hero == nullptr)
        return;
    auto* building = dynamic_cast<Building*>(FindCreature(buildId));
    if (!IsValid(building))
        return;
    const GridManager* grid = m_Battle->GetGridManager();
    const auto* cell = grid != nullptr ? grid->GetCell(building->GetPosition()) : nullptr;
    if (cell == nullptr)
        return;
    // The search works on grid cells, hence the building's cell and not its position. A zero
    // vector is taken as "no place found", and the hero then goes to its birth position.
    VInt3 position = BattleTool::GetBuildingAroundPosition(kTransportAroundSize, cell->X, cell->Y);
    if (position == VInt3::zero)
        position = hero->GetBornPosition();
    StartTransport(*hero, position);
}

void InputEventProcess::Handle_TransportPos(int32_t entityId, int32_t posX, int32_t posZ) {
    MoveableCreature* hero = FindTransportHero(entityId);
    if (hero == nullptr)
        return;
    // The command carries only x and z, so the height is the hero's current one.
    const VInt3 position(posX, hero->GetPosition().y, posZ);
    // The position comes from a player: only a painted walkable cell is a place a unit may stand.
    const GridManager* grid = m_Battle->GetGridManager();
    const auto* cell = grid != nullptr ? grid->GetCell(position) : nullptr;
    if (cell == nullptr || cell->Attr != kWalkableCell)
        return;
    StartTransport(*hero, position);
}

}  // namespace BattleDll
