/*
 * Turns an entity or effect kind into a newly constructed object of the matching concrete class,
 * and plugs that ability into the battle space. Install hands the factory to ObjectManager, which
 * then knows only the interface and not the classes here. The objects come back without a row, id
 * or group from the factory; Hero::NewClone shows these being set afterwards. A kind without a
 * class yields null, so callers have to check.
 */
#include "battle/units/EntityFactory.h"

#include "app/hotfix/HotFixSlot.h"
#include "battle/units/AI.h"
#include "battle/units/Heroes.h"
#include "battle/units/MasterWells.h"
#include "battle/units/Monsters.h"
#include "battle/units/PickableItem.h"
#include "battle/units/PlayableEffectObj.h"
#include "battle/units/PushCamp.h"
#include "battle/units/SealEvilWell.h"
#include "battle/units/Tower.h"
#include "space/registry/ObjectManager.h"
#include "space/tool/BattleTool.h"

namespace BattleDll {

// The factory keeps no pointer to what it makes, so the object's lifetime is up to the receiver. A
// new creature kind needs a case here, otherwise it falls to the default and null is returned.
IEntity* EntityFactory::NewCreature(emEntityType type) {
    TM_HOTFIX_SLOT(BattleDll::EntityFactory, NewCreature, this, type);
    switch (type) {
        case em_EntityType_Actor:
            return new MoveableCreature();
        case em_EntityType_PassTower:
            return new PassTower();
        case em_EntityType_PassMonster:
            return new PassMonster();
        case em_EntityType_PassMonsterHero:
            return new PassMonsterHero();
        case em_EntityType_PassWildMonster:
            return new PassWildMonster();
        case em_EntityType_PushHero:
            return new PushHero();
        case em_EntityType_GuardHero:
            return new GuardHero();
        case em_EntityType_PushMonster:
            return new PushMonster();
        case em_EntityType_GuardTower:
            return new GuardTower();
        case em_EntityType_PushCamp:
            return new PushCamp();
        case em_EntityType_WildMonster:
            return new WildMonster();
        case em_EntityType_Well:
            return new SealEvilWell();
        case em_EntityType_MasterWell:
            return new MasterSealEvilWell();
        case em_EntityType_PassHero:
            return new PassHero();
        case em_EntityType_MasterMainWell:
            return new MasterMainSealEvilWell();
        case em_EntityType_MasterHero:
            return new MasterHero();
        case em_EntityType_MasterMonster:
            return new MasterMonster();
        default:
            return nullptr;
    }
}

IEntity* EntityFactory::NewItem(emEntityType type) {
    TM_HOTFIX_SLOT(BattleDll::EntityFactory, NewItem, this, type);
    // Items have their own entry: NewCreature returns null for the item kind, and this method
    // returns null for the others.
    return type == em_EntityType_Item ? new PickableItem() : nullptr;
}

IEffectObject* EntityFactory::NewEffObject(emEffType type) {
    TM_HOTFIX_SLOT(BattleDll::EntityFactory, NewEffObject, this, type);
    // Effects use a separate scoped enum, so its values cannot be mixed up with the creature kinds
    // despite the similar names.
    switch (type) {
        case emEffType::em_EntityType_Effect:
            return new EffectObj();
        case emEffType::em_EntityType_Bullet:
            return new BulletObj();
        case emEffType::em_EntityType_TriggerObj:
            return new TriggerObj();
        default:
            return nullptr;
    }
}

EntityFactory& EntityFactory::Install() {
    // A function static is built once and lives until the process ends, so the pointer given to
    // ObjectManager stays valid. Calling Install again sets the same pointer again.
    static EntityFactory factory;
    ObjectManager::SetEntityFactory(&factory);
    BattleTool::SetWanderGiver(GiveRandomWander);
    return factory;
}

}  // namespace BattleDll
