/*
 * Keeps three replaceable hooks between the battle units and the presentation in one
 * function-local static, built on first use. Each reader checks its hook at every call and falls
 * back to the process's table, id 0 or no action while it is empty.
 */
#include "battle/units/BattleUiLink.h"

namespace BattleDll {

namespace {
struct Link {
    std::shared_ptr<GameDll::RenderEvent> events;
    std::function<std::int32_t()> uiUnitId;
    std::function<void(Entity*)> cameraFollow;
};

Link& TheLink() {
    static Link link;
    return link;
}

}  // namespace

GameDll::RenderEvent& BattleUiLink::Events() {
    return TheLink().events ? *TheLink().events : *GameDll::GRenderEvent;
}

// Replacing the table can destroy the previous one, so references from Events() must not be kept
// across this call.
void BattleUiLink::SetEvents(std::shared_ptr<GameDll::RenderEvent> table) {
    TheLink().events = std::move(table);
}

std::int32_t BattleUiLink::GetUIUnitId() {
    return TheLink().uiUnitId ? TheLink().uiUnitId() : 0;
}

void BattleUiLink::SetUIUnitIdSource(std::function<std::int32_t()> source) {
    TheLink().uiUnitId = std::move(source);
}

void BattleUiLink::FollowWithCamera(Entity* entity) {
    if (TheLink().cameraFollow)
        TheLink().cameraFollow(entity);
}

void BattleUiLink::SetCameraFollow(std::function<void(Entity*)> follow) {
    TheLink().cameraFollow = std::move(follow);
}

}  // namespace BattleDll
