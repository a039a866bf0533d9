#pragma once
/// The player's campaign heroes: made around the hero anchor, sent into or out of the fight by config id,
/// and pointed at the wave monsters while a fight runs.
#include <cstdint>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "battle/units/MoveableCreature.h"
#include "fixmath/VInt3.h"
#include "levels/campaign/PassDatas.h"

namespace GameDll {

class PassBuildings;

class PassHeroes {
public:
    /// Keeps the anchor and makes one hero per record within 1000 mm of it on x and z.
    void InitActors(const std::vector<PassActorData>& records, const VInt3& anchor,
                    const PassBuildings& buildings);
    /// One hero of the record; null (logged) when its row is missing.
    BattleDll::MoveableCreature* AddActor(const PassActorData& record, const VInt3& position, int32_t id,
                                          const PassBuildings& buildings);
    /// Sends the line-up's hero of the id in at the anchor, or takes the first hero of the id out.
    void SetActorFightState(const PassDatas& datas, int64_t cfgId, bool fight,
                            const PassBuildings& buildings);
    BattleDll::MoveableCreature* GetActor(int64_t cfgId) const;
    const std::vector<BattleDll::MoveableCreature*>& GetActors() const { return m_Actors; }
    VInt3 GetActorSpawerPosition() const { return m_ActorSpawerPosition; }
    /// Target choice for idle heroes among the monsters.
    void UpdateFight(const std::vector<BattleDll::MoveableCreature*>& monsters);
    bool IsAllDead() const;
    void AddHp();
    void Destroy();

private:
    std::vector<BattleDll::MoveableCreature*> m_Actors;
    VInt3 m_ActorSpawerPosition;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::PassHeroes, "GameDll.PassHeroes");
