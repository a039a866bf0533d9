#pragma once
/// The root of every render object: a plain object that owns at most one scene object, its model, and
/// keeps what it is told until the model is there. The simulation drives it through BattleDll::IRenderObject.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/GameObject.h"
#include "presentation/ShadowType.h"
#include "space/entity/EntityTypes.h"
#include "space/entity/IRenderObject.h"

namespace ZEL {
class EntityAgent;
}

namespace GameDll {

class UResource : public BattleDll::IRenderObject {
public:
    UResource();

    /// Stores the owning entity's id; 0 is kept but logged as an error.
    void SetId(int32_t id);
    int32_t GetId() const { return m_Id; }
    /// Stores the owner's entity type.
    void SetEntityType(BattleDll::emEntityType type);

    /// The loaded model's scene object; none before loading or after destruction.
    virtual Engine::GameObject* GetShowObj();
    /// The model's agent; none in the base render object.
    virtual ZEL::EntityAgent* GetEntityAgent();
    /// How the model shows its shadow; the base render object ignores it.
    virtual void SetShadowType(ShadowType shadowType);

    /// Places a scene object given by its owner as the model; the object stays its giver's. Null is ignored.
    virtual void LoadShowObjFromMemory(Engine::GameObject* obj);
    /// Takes obj as the model; false (and the model dropped) when the render object has been destroyed.
    virtual bool LoadShowObjImp(Engine::GameObject* obj);
    /// True when the model exists and has not been destroyed.
    bool IsObjectLoaded() const override;
    /// Queues a call to run right after the model has been placed; ignored when null or destroyed.
    virtual void AddLoadedCall(std::function<void()> call);
    /// Runs the calls queued when it starts, in order, then empties the queue.
    virtual void OnAfterLoadedCall();
    virtual bool IsDestroy() const { return m_Destroy; }
    /// Drops the model: destroyed only when this render object made it.
    virtual void DestroyImp();

    // What the simulation asks of every render object; the base does nothing unless said.
    /// The destroy sequence: the model is dropped and the render object marked destroyed.
    void Destroy() override;
    void Update() override {}
    void SetActive(bool) override {}
    void SetPosition(const VInt3&) override {}
    void SetForward(const VInt3&) override {}
    void SetHpValue(std::int64_t, std::int64_t) override {}
    void SetBaseForward(const VInt3&) override {}
    void SetScale(const VInt3&) override {}
    void SetExp(std::int64_t, std::int64_t) override {}
    void SetLevel(std::int64_t) override {}
    void SetShowHud(bool) override {}
    void PlayAnimation(std::string_view) override {}
    void SetAnimationSpeed(std::int32_t) override {}
    void SetMoveSpeed(std::int32_t) override {}
    void SetMoveType(std::int32_t) override {}
    void SetRenderSelfPosition(bool) override {}
    void PlayEffect(std::int32_t) override {}
    /// 0: the base render object attaches no effects.
    std::int32_t AttachEffect(std::int32_t, bool) override { return 0; }
    void ReleaseEffect(std::int32_t) override {}
    /// "" in the base render object.
    std::string GetName() const override { return ""; }
    /// SetShadowType with None.
    void SetShadowNone() override { SetShadowType(ShadowType::None); }

protected:
    /// The model was instantiated by this render object; only then is it destroyed with it.
    bool m_bABRes = false;
    bool m_Destroy = false;
    BattleDll::emEntityType m_EntityType{};
    std::string m_GameObjectPrefabName = "UObject";
    std::vector<std::function<void()>> m_LoadedCalls;
    Engine::WeakRef<Engine::GameObject> m_EngineObject;
    int32_t m_Id = 0;
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::UResource, "GameDll.UResource");
