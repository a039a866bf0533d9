// Render objects the module makes live here, owned by their ids: the module passes the id to every
// operation, and an id that finds nothing (never made, or destroyed) is a logged error after which the
// operation answers its neutral value. An id of another class than the operation's is refused likewise.
#include "app/bindings/RenderObjectBindings.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/bindings/Binder.h"
#include "app/bindings/FashionBinding.h"
#include "platform/core/Debug.h"
#include "presentation/AnimationController.h"
#include "presentation/UActor.h"
#include "presentation/UBullet.h"
#include "presentation/UEffect.h"
#include "presentation/UEntity.h"
#include "presentation/UPlayerActor.h"
#include "presentation/UResourceFactory.h"
#include "presentation/USimpleEff.h"

namespace {

using Binding::ArgumentAt;
using Binding::Bind;
using Engine::Vector3;
using GameDll::UResource;
using Script::RegisterFunction;

/// The divisor of every actor's position smoothing, which the module may tune.
float GetActorSpeedFix() {
    // The divisor is one static value shared by all actors, so reading it takes no object id and
    // needs no lookup in the registry.
    return GameDll::UActor::m_SpeedFix;
}
// Takes effect for all actors at once, those already live included, because the value belongs to
// the class and not to an object. The number is stored exactly as the module gives it.
void SetActorSpeedFix(float divisor) {
    GameDll::UActor::m_SpeedFix = divisor;
}

/// The module's render objects by id. Destroyed ones wait in `retired` until no callback of the module's
/// runs, so that a callback of a render object that destroys it never frees it under itself.
struct Registry {
    // The sole owner of each live object. Membership here is what makes an id valid: taking an
    // entry out ends the id at once, even if the object itself lives on for a while in `retired`.
    std::map<int32_t, std::unique_ptr<UResource>> live;
    // Objects whose destroy sequence has run but whose memory is kept. They have no id any more,
    // so no operation can reach them; only FreeRetired empties this list.
    std::vector<std::unique_ptr<UResource>> retired;
    // The next id to hand out. It starts at 1 because 0 is the factory's answer for failure, and
    // it only grows: Clear leaves it alone, so an id kept from before a Clear cannot come to mean
    // a newer object.
    int32_t nextId = 1;
    // How many RunCallback calls are on the stack. It is a count and not a flag because a module
    // callback can call an operation that leads to another callback.
    int32_t callbackDepth = 0;
};

// The one registry that all operations here share. It is built on first use, so it does not depend
// on the order of static initialisation. It has no lock, so the operations must all run on the
// same thread.
Registry& Objects() {
    // Never destroyed: render objects left at exit are not torn down after the engine has gone.
    static auto* registry = new Registry();
    return *registry;
}

// Called wherever the retired list may have become free to drop: after a destroy, after a callback
// and after Clear. Calling it too early is harmless, since it does nothing while the depth is
// above 0.
void FreeRetired() {
    Registry& registry = Objects();
    // With two nested callbacks the depth is 2; when the inner one returns it is 1 and nothing is
    // freed, and when the outer one returns it is 0 and the whole list goes.
    if (registry.callbackDepth == 0)
        registry.retired.clear();
}

/// The render object of an id as the operation's class; null, logged, when there is none or it is another.
template <class T = UResource>
T* Find(int32_t id) {
    // The pointer returned is borrowed from the registry. Use it within the current operation and
    // do not store it; keep the id instead and look it up again, as the loading callback below
    // does.
    const auto& live = Objects().live;
    const auto found = live.find(id);
    if (found == live.end()) {
        Engine::Debug::LogError(Script::CurrentOperation() + ": no render object " + std::to_string(id));
        return nullptr;
    }
    // The runtime cast accepts the class itself and classes derived from it, so an operation of a
    // base class works on ids of its subclasses. With the default UResource any live object
    // passes. The second log therefore means that the id is live but belongs to an unrelated
    // class, while the first means that it is not live at all.
    auto* object = dynamic_cast<T*>(found->second.get());
    if (object == nullptr)
        Engine::Debug::LogError(Script::CurrentOperation() + ": render object " + std::to_string(id) +
                                " is not a " + std::string(HotFix::TypeName<T>::value));
    return object;
}

/// A module callback run with the registry told, so nothing destroyed meanwhile is freed under it.
template <class... A>
void RunCallback(const std::function<void(A...)>& call, A... arguments) {
    // The count must go up before the module's function runs and come down after it, before
    // FreeRetired looks at it. If a callback destroys object 5, Destroy sees depth 1 and only
    // retires it; once the count is back at 0, the call at the end releases it. Any new path from
    // a render object into the module should go through here.
    Registry& registry = Objects();
    ++registry.callbackDepth;
    call(arguments...);
    --registry.callbackDepth;
    FreeRetired();
}

// The factory: the id of a new render object of a resource-type code; 0, logged, for a code without class.
int32_t NewEntityObject(int32_t type, int32_t entityType) {
    // The type code chooses the class, and the factory answers null for a code it has no class
    // for. That is checked before an id is taken, so a refused code uses up no number.
    std::unique_ptr<UResource> made = GameDll::UResourceFactory::New_EntityObject(type, entityType);
    if (made == nullptr) {
        Engine::Debug::LogError(Script::CurrentOperation() + ": no render-object class for code " +
                                std::to_string(type));
        return 0;
    }
    Registry& registry = Objects();
    // The first object gets 1, the next 2, and so on. Destroying object 2 does not bring its
    // number back: the object made after it gets 3.
    const int32_t id = registry.nextId++;
    // Ownership moves into the registry here. From now on the module controls the lifetime through
    // the id, and an object it never destroys stays until Clear.
    registry.live.emplace(id, std::move(made));
    return id;
}

// Every render object.
int32_t GetEntityType(int32_t id) {
    // The enum is cast to a plain number for the module. The 0 for an id that finds nothing comes
    // with the error logged by Find.
    const UResource* object = Find(id);
    return object != nullptr ? static_cast<int32_t>(object->GetEntityType()) : 0;
}
bool CreateObject(int32_t id) {
    // False has two meanings here: the id found nothing, which is logged, or the object's own
    // CreateObject refused.
    UResource* object = Find(id);
    return object != nullptr && object->CreateObject();
}
void SetResName(int32_t id, const std::string& abName, const std::string& assetName, bool fullPath) {
    if (UResource* object = Find(id))
        object->SetResName(abName, assetName, fullPath);
}
std::string GetABName(int32_t id) {
    // An id that finds nothing gives an empty string, so the module gets a string in either case.
    const UResource* object = Find(id);
    return object != nullptr ? object->GetABName() : std::string();
}
void SetAnimationType(int32_t id, int32_t aniType) {
    if (UResource* object = Find(id))
        object->SetAnimationType(aniType);
}
void PlayAnimation(int32_t id, const std::string& ani, const std::string& endAni, float time,
                   bool useTrigger) {
    if (UResource* object = Find(id))
        object->PlayAnimation(ani, endAni, time, useTrigger);
}
/// The destroy sequence; the id finds nothing afterwards.
void Destroy(int32_t id) {
    // Checked first because the extraction below needs an existing entry: a missing id would give
    // an empty node, and using its value is undefined behaviour. A second destroy of the same id
    // ends here with a logged error.
    if (Find(id) == nullptr)
        return;
    Registry& registry = Objects();
    // The entry leaves the map before the destroy sequence runs, so anything that sequence
    // triggers and that looks the id up already finds nothing and cannot destroy the object a
    // second time. Extracting, unlike erasing, keeps the object alive in the node.
    auto node = registry.live.extract(id);
    node.mapped()->Destroy();
    // Retired only after its Destroy has returned. While that runs, the node is the owner, so a
    // FreeRetired reached from inside the sequence cannot release this object.
    registry.retired.push_back(std::move(node.mapped()));
    // Outside any module callback the depth is 0 and the object is freed right here; inside one it
    // waits for the outermost RunCallback to end.
    FreeRetired();
}
void SetRenderSelfPosition(int32_t id, bool renderSelfPosition) {
    if (UResource* object = Find(id))
        object->SetRenderSelfPosition(renderSelfPosition);
}
/// Runs right after the model has been placed.
void AddLoadedCall(int32_t id, std::function<void()> call) {
    // The module's function is moved into a closure that runs it through RunCallback, so a Destroy
    // made from inside it is deferred. If the id finds nothing, the function is dropped and will
    // not run.
    if (UResource* object = Find(id))
        object->AddLoadedCall([call = std::move(call)] { RunCallback(call); });
}
/// Loads the model; the callback gets the success flag and the render object's id.
void LoadShowObjFromFileAsync(int32_t id, std::function<void(bool, int32_t)> call) {
    // The closure keeps the id and ignores the object pointer it is given, since the module knows
    // render objects by number only. The id may have ended by the time the callback uses it, and
    // an operation on it is then a logged error. If the id finds nothing now, no load starts and
    // the callback does not run.
    if (UResource* object = Find(id))
        object->LoadShowObjFromFileAsync(
            [id, call = std::move(call)](bool ok, UResource*) { RunCallback<bool, int32_t>(call, ok, id); });
}
void LoadShowObjFromMemory(int32_t id, Engine::GameObject* obj) {
    if (UResource* object = Find(id))
        object->LoadShowObjFromMemory(obj);
}
Engine::GameObject* GetShowObj(int32_t id) {
    // Null stands for an id that finds nothing as well as for whatever the object answers when it
    // has no model to give; the log tells the first case apart.
    UResource* object = Find(id);
    return object != nullptr ? object->GetShowObj() : nullptr;
}
bool IsObjectLoaded(int32_t id) {
    const UResource* object = Find(id);
    return object != nullptr && object->IsObjectLoaded();
}
void SetLevel(int32_t id, int64_t level) {
    if (UResource* object = Find(id))
        object->SetLevel(level);
}
void SetShowLevel(int32_t id, bool show) {
    if (UResource* object = Find(id))
        object->SetShowLevel(show);
}
void SetExp(int32_t id, float exp) {
    if (UResource* object = Find(id))
        object->SetExp(exp);
}
void SetShowExp(int32_t id, bool show) {
    if (UResource* object = Find(id))
        object->SetShowExp(show);
}
void SetHeadPos(int32_t id, Vector3 pos) {
    if (UResource* object = Find(id))
        object->SetHeadPos(pos);
}
void SetForward(int32_t id, Vector3 value) {
    if (UResource* object = Find(id))
        object->SetForward(value);
}
void SetBaseForward(int32_t id, Vector3 value) {
    if (UResource* object = Find(id))
        object->SetBaseForward(value);
}
Vector3 GetForward(int32_t id) {
    // The vector getters answer a default-constructed Vector3 when the id finds nothing, so a
    // caller that needs a usable direction or place should make sure that the id is live first.
    const UResource* object = Find(id);
    return object != nullptr ? object->GetForward() : Vector3{};
}
void SetPosition(int32_t id, Vector3 value) {
    if (UResource* object = Find(id))
        object->SetPosition(value);
}
Vector3 GetPosition(int32_t id) {
    const UResource* object = Find(id);
    return object != nullptr ? object->GetPosition() : Vector3{};
}
void SetScale(int32_t id, Vector3 value) {
    if (UResource* object = Find(id))
        object->SetScale(value);
}
Vector3 GetEulerAngles(int32_t id) {
    const UResource* object = Find(id);
    return object != nullptr ? object->GetEulerAngles() : Vector3{};
}
Vector3 GetHitPoint(int32_t id) {
    const UResource* object = Find(id);
    return object != nullptr ? object->GetHitPoint() : Vector3{};
}
Vector3 GetHeadPoint(int32_t id) {
    const UResource* object = Find(id);
    return object != nullptr ? object->GetHeadPoint() : Vector3{};
}
void ShowNumber(int32_t id, GameDll::HpTextType type, const std::string& num, float size) {
    // The number arrives as text and is passed on as it is, so the formatting, such as a sign, is
    // up to the module.
    if (UResource* object = Find(id))
        object->ShowNumber(type, num, size);
}
void SetName(int32_t id, const std::string& name) {
    if (UResource* object = Find(id))
        object->SetName(name);
}
std::string GetName(int32_t id) {
    const UResource* object = Find(id);
    return object != nullptr ? object->GetName() : std::string();
}
void SetGameObjectName(int32_t id, const std::string& name) {
    if (UResource* object = Find(id))
        object->SetGameObjectName(name);
}
void SetActive(int32_t id, bool show) {
    if (UResource* object = Find(id))
        object->SetActive(show);
}
bool GetActive(int32_t id) {
    const UResource* object = Find(id);
    return object != nullptr && object->GetActive();
}
void SetShowHud(int32_t id, bool show) {
    if (UResource* object = Find(id))
        object->SetShowHud(show);
}
void SetShowHudName(int32_t id, bool show) {
    if (UResource* object = Find(id))
        object->SetShowHudName(show);
}
void SetLayer(int32_t id, int32_t layer) {
    if (UResource* object = Find(id))
        object->SetLayer(layer);
}
int32_t GetLayer(int32_t id) {
    const UResource* object = Find(id);
    return object != nullptr ? object->GetLayer() : 0;
}
void SetHpValue(int32_t id, float cur, float tweenTime) {
    if (UResource* object = Find(id))
        object->SetHpValue(cur, tweenTime);
}
void SetAnimationSpeed(int32_t id, float speed) {
    if (UResource* object = Find(id))
        object->SetAnimationSpeed(speed);
}
void SetCampColor(int32_t id, const std::string& color) {
    if (UResource* object = Find(id))
        object->SetCampColor(color);
}
void ShowWeaponEff(int32_t id, bool show) {
    if (UResource* object = Find(id))
        object->ShowWeaponEff(show);
}
void SetShadowType(int32_t id, GameDll::ShadowType type) {
    if (UResource* object = Find(id))
        object->SetShadowType(type);
}
void SetMoveType(int32_t id, GameDll::MoveType type) {
    if (UResource* object = Find(id))
        object->SetMoveType(type);
}
void SetMoveSpeed(int32_t id, float speed) {
    if (UResource* object = Find(id))
        object->SetMoveSpeed(speed);
}
void SetTargetPosition(int32_t id, Vector3 pos) {
    if (UResource* object = Find(id))
        object->SetTargetPosition(pos);
}
void SetIsFollow(int32_t id, bool isFollow) {
    if (UResource* object = Find(id))
        object->SetIsFollow(isFollow);
}
/// An attached pooled effect of an effect row for a duration in ms (0: the row's).
void AddRenderEffect(int32_t id, int32_t effCfgId, int32_t duringTimeMM) {
    if (UResource* object = Find(id))
        object->AddRenderEffect(effCfgId, duringTimeMM);
}

// Entities and simple effects: the parts they share beside the base.
template <class T>
Vector3 GetRight(int32_t id) {
    // T is the class the operation is registered for, and Find checks it at run time. One body can
    // thus serve UEntity and USimpleEff, while an id of an unrelated class is still refused with
    // the name of T in the log.
    const T* object = Find<T>(id);
    return object != nullptr ? object->GetRight() : Vector3{};
}
template <class T>
Vector3 GetScale(int32_t id) {
    const T* object = Find<T>(id);
    return object != nullptr ? object->GetScale() : Vector3{};
}
template <class T>
void SetOpacity(int32_t id, float alpha) {
    if (T* object = Find<T>(id))
        object->SetOpacity(alpha);
}
template <class T>
float GetOpacity(int32_t id) {
    // 0 is also the answer for a refused id, so 0 alone does not prove that an object is fully
    // transparent.
    const T* object = Find<T>(id);
    return object != nullptr ? object->GetOpacity() : 0.0f;
}
/// Under another render object's model (its id) once both are placed.
template <class T>
void SetParentObject(int32_t id, int32_t parentId, const std::string& path, bool worldPositionStays) {
    // The child is looked up first and a failure ends the call, so a bad child id logs one error
    // and the parent is not looked up.
    T* object = Find<T>(id);
    if (object == nullptr)
        return;
    // A parent id that finds nothing leaves the child where it is. It does not fall back to the
    // top level; for that the module passes nil, which goes to the scene form below.
    if (UResource* parent = Find(parentId))
        object->SetParent(parent, path, worldPositionStays);
}
/// Under a scene object (nil: the top level).
template <class T>
void SetParentScene(int32_t id, Engine::GameObject* parent, const std::string& path,
                    bool worldPositionStays) {
    if (T* object = Find<T>(id))
        object->SetParent(parent, path, worldPositionStays);
}
/// A number as the parent is a render object's id; otherwise a scene object or nil.
template <class T>
Script::Operation SetParentBinding(Script::LuaDomain& domain) {
    // The module calls one SetParent with two kinds of parent, so both typed forms are bound and
    // the choice is made per call. Each bound form then converts the arguments by its own
    // parameter types.
    auto ofObject = Bind<&SetParentObject<T>>(domain);
    auto ofScene = Bind<&SetParentScene<T>>(domain);
    // Index 0 is the child's id and index 1 the parent. A call with (7, 3, path, false) has a
    // number there and puts object 7 under render object 3; (7, nil, path, false) has none and
    // takes the scene form, which puts it at the top level. Both signatures are joined with a bar
    // so that the listing shows either use.
    return {[ofObject = ofObject.call, ofScene = ofScene.call](const VariantArray& arguments) {
                return ArgumentAt(arguments, 1).IsNumber() ? ofObject(arguments) : ofScene(arguments);
            },
            ofObject.signature + " | " + ofScene.signature};
}

// Effects.
void Play(int32_t id) {
    // The four effect operations ask for UEffect, so an id of an unrelated class is logged and
    // nothing is played or changed.
    if (auto* effect = Find<GameDll::UEffect>(id))
        effect->Play();
}
void Pause(int32_t id) {
    if (auto* effect = Find<GameDll::UEffect>(id))
        effect->Pause();
}
void SetLoop(int32_t id, bool loop) {
    if (auto* effect = Find<GameDll::UEffect>(id))
        effect->SetLoop(loop);
}
void SetWithChildren(int32_t id, bool withChildren) {
    if (auto* effect = Find<GameDll::UEffect>(id))
        effect->SetWithChildren(withChildren);
}

// Bullets.
void BulletEmit(int32_t id) {
    if (auto* bullet = Find<GameDll::UBullet>(id))
        bullet->BulletEmit();
}
void BulletBoom(int32_t id, Vector3 pos, Vector3 dir) {
    if (auto* bullet = Find<GameDll::UBullet>(id))
        bullet->BulletBoom(pos, dir);
}

// Simple effects.
void Replay(int32_t id) {
    if (auto* effect = Find<GameDll::USimpleEff>(id))
        effect->Replay();
}

/// The player hero's outfit: the parts are loaded once its skeleton is placed and merged onto it.
void CreateFashions(int32_t id, std::vector<GameDll::FashionMesh> parts) {
    // The whole list is passed in one call. Only a UPlayerActor takes an outfit, so an id of any
    // other kind of actor is refused by the lookup.
    if (auto* hero = Find<GameDll::UPlayerActor>(id))
        hero->CreateFashions(parts);
}
void SetCombine(int32_t id, bool combine, bool clearab) {
    if (auto* hero = Find<GameDll::UPlayerActor>(id))
        hero->SetCombine(combine, clearab);
}

/// A scene object's node chain, reached as the component itself.
void PlayAnim(ZEL::AnimationController* controller, const std::string& name) {
    // This operation takes a component and not an id, so it does not pass through Find and has to
    // check for null itself. The log text spells out the operation's name for the same reason.
    if (controller == nullptr) {
        Engine::Debug::LogError("ZEL.AnimationController.PlayAnim: the controller is required");
        return;
    }
    controller->PlayAnim(name);
}

}  // namespace

// Runs the destroy sequence on all live objects in ascending order of id, the order of the map.
// Register calls it too, so calling it with nothing live must stay harmless, and it is: the loop
// has nothing to visit.
void RenderObjectBindings::Clear() {
    Registry& registry = Objects();
    // The map is moved to a local before anything is destroyed. Destroy may lead back into
    // operations that look up or change the registry, and that would disturb the loop if it walked
    // the registry's own map. They find no old ids instead.
    std::map<int32_t, std::unique_ptr<UResource>> live = std::move(registry.live);
    // A moved-from map is valid but its content is unspecified, so it is emptied explicitly.
    registry.live.clear();
    for (auto& [id, object] : live) object->Destroy();
    live.clear();
    // Also releases objects that were destroyed earlier and are still waiting in the retired list,
    // provided that no callback is running.
    FreeRetired();
}

// The part of each name before the last dot is the class the module calls the operation on, and
// the C++ function bound to it does the class check. A new operation needs both: a function that
// goes through Find and a line here.
void RenderObjectBindings::Register(Script::LuaDomain& domain) {
    // Comes before the registrations so that the new module starts with no live objects; ids left
    // over from an earlier one find nothing.
    Clear();
    lua_State* state = domain.State();
    RegisterFunction(state, "GameDll.UResourceFactory.New_EntityObject", Bind<&NewEntityObject>(domain));

    // These operations use Find with its default class, so they work on ids of every render-object
    // class, including those that have a group of their own below.
    const std::string base = "GameDll.UResource.";
    RegisterFunction(state, base + "GetEntityType", Bind<&GetEntityType>(domain));
    RegisterFunction(state, base + "CreateObject", Bind<&CreateObject>(domain));
    RegisterFunction(state, base + "SetResName", Bind<&SetResName>(domain));
    RegisterFunction(state, base + "GetABName", Bind<&GetABName>(domain));
    RegisterFunction(state, base + "SetAnimationType", Bind<&SetAnimationType>(domain));
    RegisterFunction(state, base + "PlayAnimation", Bind<&PlayAnimation>(domain));
    RegisterFunction(state, base + "Destroy", Bind<&Destroy>(domain));
    RegisterFunction(state, base + "SetRenderSelfPosition", Bind<&SetRenderSelfPosition>(domain));
    RegisterFunction(state, base + "AddLoadedCall", Bind<&AddLoadedCall>(domain));
    RegisterFunction(state, base + "LoadShowObjFromFileAsync", Bind<&LoadShowObjFromFileAsync>(domain));
    RegisterFunction(state, base + "LoadShowObjFromMemory", Bind<&LoadShowObjFromMemory>(domain));
    RegisterFunction(state, base + "GetShowObj", Bind<&GetShowObj>(domain));
    RegisterFunction(state, base + "IsObjectLoaded", Bind<&IsObjectLoaded>(domain));
    RegisterFunction(state, base + "SetLevel", Bind<&SetLevel>(domain));
    RegisterFunction(state, base + "SetShowLevel", Bind<&SetShowLevel>(domain));
    RegisterFunction(state, base + "SetExp", Bind<&SetExp>(domain));
    RegisterFunction(state, base + "SetShowExp", Bind<&SetShowExp>(domain));
    RegisterFunction(state, base + "SetHeadPos", Bind<&SetHeadPos>(domain));
    RegisterFunction(state, base + "SetForward", Bind<&SetForward>(domain));
    RegisterFunction(state, base + "SetBaseForward", Bind<&SetBaseForward>(domain));
    RegisterFunction(state, base + "GetForward", Bind<&GetForward>(domain));
    RegisterFunction(state, base + "SetPosition", Bind<&SetPosition>(domain));
    RegisterFunction(state, base + "GetPosition", Bind<&GetPosition>(domain));
    RegisterFunction(state, base + "SetScale", Bind<&SetScale>(domain));
    RegisterFunction(state, base + "GetEulerAngles", Bind<&GetEulerAngles>(domain));
    RegisterFunction(state, base + "GetHitPoint", Bind<&GetHitPoint>(domain));
    RegisterFunction(state, base + "GetHeadPoint", Bind<&GetHeadPoint>(domain));
    RegisterFunction(state, base + "ShowNumber", Bind<&ShowNumber>(domain));
    RegisterFunction(state, base + "SetName", Bind<&SetName>(domain));
    RegisterFunction(state, base + "GetName", Bind<&GetName>(domain));
    RegisterFunction(state, base + "SetGameObjectName", Bind<&SetGameObjectName>(domain));
    RegisterFunction(state, base + "SetActive", Bind<&SetActive>(domain));
    RegisterFunction(state, base + "GetActive", Bind<&GetActive>(domain));
    RegisterFunction(state, base + "SetShowHud", Bind<&SetShowHud>(domain));
    RegisterFunction(state, base + "SetShowHudName", Bind<&SetShowHudName>(domain));
    RegisterFunction(state, base + "SetLayer", Bind<&SetLayer>(domain));
    RegisterFunction(state, base + "GetLayer", Bind<&GetLayer>(domain));
    RegisterFunction(state, base + "SetHpValue", Bind<&SetHpValue>(domain));
    RegisterFunction(state, base + "SetAnimationSpeed", Bind<&SetAnimationSpeed>(domain));
    RegisterFunction(state, base + "SetCampColor", Bind<&SetCampColor>(domain));
    RegisterFunction(state, base + "ShowWeaponEff", Bind<&ShowWeaponEff>(domain));
    RegisterFunction(state, base + "SetShadowType", Bind<&SetShadowType>(domain));
    RegisterFunction(state, base + "SetMoveType", Bind<&SetMoveType>(domain));
    RegisterFunction(state, base + "SetMoveSpeed", Bind<&SetMoveSpeed>(domain));
    RegisterFunction(state, base + "SetTargetPosition", Bind<&SetTargetPosition>(domain));
    RegisterFunction(state, base + "SetIsFollow", Bind<&SetIsFollow>(domain));
    RegisterFunction(state, base + "AddRenderEffect", Bind<&AddRenderEffect>(domain));

    using GameDll::UEntity;
    using GameDll::USimpleEff;
    // GetScale is registered here and for simple effects but not in the base group, although
    // SetScale is in the base group and serves all classes.
    const std::string entity = "GameDll.UEntity.";
    RegisterFunction(state, entity + "GetRight", Bind<&GetRight<UEntity>>(domain));
    RegisterFunction(state, entity + "GetScale", Bind<&GetScale<UEntity>>(domain));
    RegisterFunction(state, entity + "SetOpacity", Bind<&SetOpacity<UEntity>>(domain));
    RegisterFunction(state, entity + "GetOpacity", Bind<&GetOpacity<UEntity>>(domain));
    // SetParentBinding already returns a finished operation that covers both forms, so it is not
    // wrapped in Bind like its neighbours.
    RegisterFunction(state, entity + "SetParent", SetParentBinding<UEntity>(domain));

    const std::string effect = "GameDll.UEffect.";
    RegisterFunction(state, effect + "Play", Bind<&Play>(domain));
    RegisterFunction(state, effect + "Pause", Bind<&Pause>(domain));
    RegisterFunction(state, effect + "SetLoop", Bind<&SetLoop>(domain));
    RegisterFunction(state, effect + "SetWithChildren", Bind<&SetWithChildren>(domain));

    // The get_ and set_ names stand for reading and writing a static field, so these two take no
    // object id.
    RegisterFunction(state, "GameDll.UActor.get_m_SpeedFix", Bind<&GetActorSpeedFix>(domain));
    RegisterFunction(state, "GameDll.UActor.set_m_SpeedFix", Bind<&SetActorSpeedFix>(domain));

    RegisterFunction(state, "GameDll.UPlayerActor.CreateFashions", Bind<&CreateFashions>(domain));
    RegisterFunction(state, "GameDll.UPlayerActor.SetCombine", Bind<&SetCombine>(domain));

    // Takes the controller component itself, so it is independent of the registry and is not
    // affected by Clear.
    RegisterFunction(state, "ZEL.AnimationController.PlayAnim", Bind<&PlayAnim>(domain));

    RegisterFunction(state, "GameDll.UBullet.BulletEmit", Bind<&BulletEmit>(domain));
    RegisterFunction(state, "GameDll.UBullet.BulletBoom", Bind<&BulletBoom>(domain));

    // The same templates as for UEntity, instantiated for USimpleEff: each prefix has its own
    // class check, and only Replay is particular to this group.
    const std::string simple = "GameDll.USimpleEff.";
    RegisterFunction(state, simple + "Replay", Bind<&Replay>(domain));
    RegisterFunction(state, simple + "GetRight", Bind<&GetRight<USimpleEff>>(domain));
    RegisterFunction(state, simple + "GetScale", Bind<&GetScale<USimpleEff>>(domain));
    RegisterFunction(state, simple + "SetOpacity", Bind<&SetOpacity<USimpleEff>>(domain));
    RegisterFunction(state, simple + "GetOpacity", Bind<&GetOpacity<USimpleEff>>(domain));
    RegisterFunction(state, simple + "SetParent", SetParentBinding<USimpleEff>(domain));
}
