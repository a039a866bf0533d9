#pragma once
/// The registry's maker of the concrete entity and effect classes.
#include "app/hotfix/HotFixTypeName.h"
#include "space/entity/IEntity.h"

namespace BattleDll {

/// Makes the class each kind names; installed into the registry once per process.
class EntityFactory : public IEntityFactory {
public:
    IEntity* NewCreature(emEntityType type) override;
    IEntity* NewItem(emEntityType type) override;
    IEffectObject* NewEffObject(emEffType type) override;

    /// The process's factory, installed into the registry on first use.
    static EntityFactory& Install();
};

}  // namespace BattleDll

TM_HOTFIX_TYPE_NAME(BattleDll::EntityFactory, "BattleDll.EntityFactory");
