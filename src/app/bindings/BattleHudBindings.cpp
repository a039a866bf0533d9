// Each operation takes its component first (an absent one is a logged error and nothing happens); callback
// fields are set with "set_" operations, nil clearing them.
#include "app/bindings/BattleHudBindings.h"

#include <functional>
#include <optional>
#include <string>

#include "app/bindings/Binder.h"
#include "battle/host/BattleAPI.h"
#include "battle/units/Entity.h"
#include "battle/units/SkillManager.h"
#include "battle/units/skills/Skill.h"
#include "levels/CBattleLogic.h"
#include "levels/ChessLevel.h"
#include "platform/core/Debug.h"
#include "presentation/BattleHudWidgets.h"
#include "presentation/CoinFlights.h"
#include "presentation/MiniMap.h"
#include "presentation/SceneRoot.h"

namespace {

using Binding::Bind;
using Script::RegisterFunction;

// The binder lets nil, and the handle of a destroyed engine object, through as a null pointer, so
// this check is what keeps the wrappers below from dereferencing it. The operation text is written
// by hand and has to match the name given in Register, or the error line will point to the wrong
// operation.
template <class T>
bool Present(const T* component, const char* operation) {
    if (component != nullptr)
        return true;
    Engine::Debug::LogError(std::string(operation) + ": the component is required");
    return false;
}

/// The current level's scene root; nil without a battle level or before its scene is entered.
SceneRoot* GetSceneRoot() {
    // The cast gives null both when no scene is running and when the scene is another kind of
    // level, so one test covers the two cases.
    const auto level =
        std::dynamic_pointer_cast<GameDll::ChessLevel>(GameDll::CBattleLogic::GetInstance()->GetScene());
    return level != nullptr ? level->GetSceneRoot() : nullptr;
}

/// The running battle's unit of that id; nil when there is none.
BattleDll::Entity* GetEntity(int32_t id) {
    // BattleAPI's result is narrowed by a checked cast: an object that isn't an Entity comes back
    // as nil, just like an unknown id.
    return dynamic_cast<BattleDll::Entity*>(BattleDll::BattleAPI::GetEntity(id));
}

/// The skill in a slot of a unit of the running battle, looked up at every call: the module keeps unit id and
/// slot, never the skill.
const BattleDll::Skill* SkillIn(int32_t entityId, int32_t slot) {
    // Either step can end in null: the unit may have no skill manager, or the slot no skill.
    // Callers test the final pointer alone.
    const BattleDll::SkillManager* skills = BattleDll::BattleAPI::GetSkillManager(entityId);
    return skills != nullptr ? skills->GetSkillBySlot(slot) : nullptr;
}
/// Remaining cooldown in ms (0 or less once ready); 0 without such a unit or skill.
int32_t GetSkillCooldownLeftTime(int32_t entityId, int32_t slot) {
    const BattleDll::Skill* skill = SkillIn(entityId, slot);
    // A missing skill answers the same 0 as a skill that has just become ready, so the module
    // can't tell the two apart from this number.
    return skill != nullptr ? skill->GetCooldownLeftTime() : 0;
}
/// The skill's whole cooldown in ms; 0 without such a unit or skill.
int32_t GetSkillCooldownTime(int32_t entityId, int32_t slot) {
    const BattleDll::Skill* skill = SkillIn(entityId, slot);
    return skill != nullptr ? skill->GetCooldownTime() : 0;
}

void MiniMapInit(ZEL::MiniMap* map) {
    if (Present(map, "ZEL.MiniMap.Init"))
        map->Init();
}
void MiniMapUnInit(ZEL::MiniMap* map) {
    if (Present(map, "ZEL.MiniMap.UnInit"))
        map->UnInit();
}
void MiniMapSetSceneNode(ZEL::MiniMap* map, Engine::Transform* lb, Engine::Transform* rt) {
    if (Present(map, "ZEL.MiniMap.SetSceneNode"))
        map->SetSceneNode(lb, rt);
}
/// Icons in use: one per unit shown, the main well's included.
int32_t MiniMapIconsInUse(ZEL::MiniMap* map) {
    if (!Present(map, "ZEL.MiniMap.GetIconsInUse"))
        return 0;
    // The main well has a single node outside the lists, so it is added separately, and counts
    // only while it isn't free. Lists of 3, 5, 2, 0 and 1 nodes make 11; with the main well's node
    // in use the answer is 12.
    const size_t lists = map->m_HeroNodes.size() + map->m_MonsterNodes.size() + map->m_TowerNodes.size() +
                         map->m_WellNodes.size() + map->m_CampNodes.size();
    return static_cast<int32_t>(lists) + (map->m_MainWellNode.IsFree() ? 0 : 1);
}

// For nil the binder supplies an empty function, and storing it clears the field; value_or covers
// an optional without a value in the same way. A stored callback refers to the Lua domain, so it
// must not be called after the domain is gone.
void SkillCDSetUpdate(ZEL::SkillCDCtrl* ctrl, std::optional<std::function<int32_t()>> call) {
    if (Present(ctrl, "ZEL.SkillCDCtrl.set_OnUpdateCDCall"))
        ctrl->OnUpdateCDCall = call.value_or(nullptr);
}
void SkillCDSetFinish(ZEL::SkillCDCtrl* ctrl, std::optional<std::function<void(int32_t)>> call) {
    if (Present(ctrl, "ZEL.SkillCDCtrl.set_OnCDFinishCall"))
        ctrl->OnCDFinishCall = call.value_or(nullptr);
}
// Total and slot are set by one operation, so a control moved to another skill gets both together.
void SkillCDSetTotal(ZEL::SkillCDCtrl* ctrl, int32_t totalMs, int32_t slot) {
    if (!Present(ctrl, "ZEL.SkillCDCtrl.SetTotalTime"))
        return;
    ctrl->m_TotalTime = totalMs;
    ctrl->m_Slot = slot;
}

void CooldownSetUpdate(ZEL::CooldownCtrl* ctrl, std::optional<std::function<int32_t()>> call) {
    if (Present(ctrl, "ZEL.CooldownCtrl.set_OnUpdateCDCall"))
        ctrl->OnUpdateCDCall = call.value_or(nullptr);
}
// This finish callback takes no argument, while the one of SkillCDCtrl receives an integer.
void CooldownSetFinish(ZEL::CooldownCtrl* ctrl, std::optional<std::function<void()>> call) {
    if (Present(ctrl, "ZEL.CooldownCtrl.set_OnCDFinishCall"))
        ctrl->OnCDFinishCall = call.value_or(nullptr);
}
// Only stores the total; playing is started by the separate StartPlay operation.
void CooldownSetTotal(ZEL::CooldownCtrl* ctrl, int32_t totalMs) {
    if (Present(ctrl, "ZEL.CooldownCtrl.set_m_TotalCDMs"))
        ctrl->m_TotalCDMs = totalMs;
}
void CooldownStartPlay(ZEL::CooldownCtrl* ctrl) {
    if (Present(ctrl, "ZEL.CooldownCtrl.StartPlay"))
        ctrl->StartPlay();
}

void WellStartRotation(ZEL::UIWellCircle* circle, float target, float big, float small) {
    if (Present(circle, "ZEL.UIWellCircle.StartRotation"))
        circle->StartRotation(target, big, small);
}
// An absent circle answers 0, the same neutral value the binder gives when it refuses an argument.
float WellStopRotate(ZEL::UIWellCircle* circle) {
    return Present(circle, "ZEL.UIWellCircle.StopRotate") ? circle->StopRotate() : 0.0f;
}

// Goes through the control's setter although the module-side name reads like a field write; the
// text format below is assigned to its field directly.
void MoneySetHeroId(ChessMoneyCtrl* ctrl, int32_t heroId) {
    if (Present(ctrl, "ChessMoneyCtrl.set_m_HeroId"))
        ctrl->SetHeroId(heroId);
}
void MoneySetFormat(ChessMoneyCtrl* ctrl, const std::string& format) {
    if (Present(ctrl, "ChessMoneyCtrl.set_m_TextFormat"))
        ctrl->m_TextFormat = format;
}

void TipAdd(TipCtrl* tips, const std::string& content) {
    if (Present(tips, "TipCtrl.AddTips"))
        tips->AddTips(content);
}

// Only the component is checked here. A nil parent or camera passes the binder's rule for objects
// and is handed on as null.
void FlyCoinPlay(ZEL::FlyCoinCtrl* fly, Engine::RectTransform* uiParent, Engine::Vector3 worldPos,
                 Engine::Camera* worldCamera, Engine::Camera* uiCamera, Engine::Vector2 target) {
    if (Present(fly, "ZEL.FlyCoinCtrl.Play"))
        fly->Play(uiParent, worldPos, worldCamera, uiCamera, target);
}

}  // namespace

// Bind works out the argument checks and the signature text from each function's type, so changing
// a wrapper's parameters changes what the module must pass. The names are the module's side of the
// contract and have to stay as its scripts call them.
void BattleHudBindings::Register(Script::LuaDomain& domain) {
    lua_State* state = domain.State();
    RegisterFunction(state, "GameDll.ChessLevel.GetSceneRoot", Bind<&GetSceneRoot>(domain));
    // The unit crosses as a handle, which reads as nil in later calls once its battle no longer
    // holds the unit.
    RegisterFunction(state, "BattleDll.BattleAPI.GetEntity", Bind<&GetEntity>(domain));
    RegisterFunction(state, "BattleDll.BattleAPI.GetSkillCooldownLeftTime",
                     Bind<&GetSkillCooldownLeftTime>(domain));
    RegisterFunction(state, "BattleDll.BattleAPI.GetSkillCooldownTime", Bind<&GetSkillCooldownTime>(domain));
    RegisterFunction(state, "ZEL.MiniMap.Init", Bind<&MiniMapInit>(domain));
    RegisterFunction(state, "ZEL.MiniMap.UnInit", Bind<&MiniMapUnInit>(domain));
    RegisterFunction(state, "ZEL.MiniMap.SetSceneNode", Bind<&MiniMapSetSceneNode>(domain));
    RegisterFunction(state, "ZEL.MiniMap.GetIconsInUse", Bind<&MiniMapIconsInUse>(domain));
    RegisterFunction(state, "ZEL.SkillCDCtrl.set_OnUpdateCDCall", Bind<&SkillCDSetUpdate>(domain));
    RegisterFunction(state, "ZEL.SkillCDCtrl.set_OnCDFinishCall", Bind<&SkillCDSetFinish>(domain));
    RegisterFunction(state, "ZEL.SkillCDCtrl.SetTotalTime", Bind<&SkillCDSetTotal>(domain));
    RegisterFunction(state, "ZEL.CooldownCtrl.set_OnUpdateCDCall", Bind<&CooldownSetUpdate>(domain));
    RegisterFunction(state, "ZEL.CooldownCtrl.set_OnCDFinishCall", Bind<&CooldownSetFinish>(domain));
    RegisterFunction(state, "ZEL.CooldownCtrl.set_m_TotalCDMs", Bind<&CooldownSetTotal>(domain));
    RegisterFunction(state, "ZEL.CooldownCtrl.StartPlay", Bind<&CooldownStartPlay>(domain));
    RegisterFunction(state, "ZEL.UIWellCircle.StartRotation", Bind<&WellStartRotation>(domain));
    RegisterFunction(state, "ZEL.UIWellCircle.StopRotate", Bind<&WellStopRotate>(domain));
    RegisterFunction(state, "ChessMoneyCtrl.set_m_HeroId", Bind<&MoneySetHeroId>(domain));
    RegisterFunction(state, "ChessMoneyCtrl.set_m_TextFormat", Bind<&MoneySetFormat>(domain));
    RegisterFunction(state, "TipCtrl.AddTips", Bind<&TipAdd>(domain));
    // Bound without a wrapper, which works because Bind accepts plain function pointers and so
    // static members; no Present check runs before it.
    RegisterFunction(state, "CoinsAnimation.Play", Bind<&CoinsAnimation::Play>(domain));
    RegisterFunction(state, "ZEL.FlyCoinCtrl.Play", Bind<&FlyCoinPlay>(domain));
}
