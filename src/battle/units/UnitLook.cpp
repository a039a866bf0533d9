/*
 * Pushes the look of a spawned entity to its render object and finishes with the head bar. Group
 * and id are read from the entity at that moment, so both must be set before Present is called.
 */
#include "battle/units/UnitLook.h"

#include "battle/units/Entity.h"

namespace BattleDll::UnitLook {

void ShowHud(Entity& entity) {
    if (IRenderObject* render = entity.GetRender()) {
        render->EnableHudRender();
        render->SetShowHud(true);
        render->SetShowHudName(true);
    }
}

void Present(Entity& entity, const std::string& lanName, const Look& look) {
    IRenderObject* render = entity.GetRender();
    if (render == nullptr)
        return;
    // Only units without animation get a type pushed; animated ones keep the type their render
    // object already has.
    if (!look.animated)
        render->SetAnimationType(-1);
    render->SetCampColor(entity.GetGroup());
    render->SetShadowType(look.shadow);
    render->SetShowExp(look.showExp);
    render->SetShowLevel(look.showLevel);
    render->SetLanguageName(lanName);
    render->SetGameObjectName(look.objectName + std::to_string(entity.GetId()));
    ShowHud(entity);
}

}  // namespace BattleDll::UnitLook
