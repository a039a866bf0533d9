#pragma once
/// The root of every render object: a plain object that owns at most one scene object, its model, and
/// keeps what it is told until the model is there. The simulation drives it through BattleDll::IRenderObject.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "framework/res/ResTypes.h"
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

    /// Called with true and the render object once a loaded model has been placed.
    using LoadedCall = std::function<void(bool, UResource*)>;
    /// The model's bundle path of the main tree, its asset name and whether the path is a full path; read by
    /// the next load.
    virtual void SetResName(const std::string& abName, const std::string& assetName, bool fullPath);
    /// Starts loading the model through the asset loader; the handle is held until Destroy, so the model's
    /// bundle stays loaded while the render object lives.
    virtual void LoadShowObjFromFileAsync(LoadedCall call);
    /// The model's template has arrived: instantiated, placed, the deferred calls run, the callback called.
    /// Nothing happens once the handle has been given back; a result without a template leaves no model.
    virtual void OnAsyncLoaded(const ZEL::ResData& uol, const Variant& userData);
    const std::string& GetABName() const { return m_ABName; }
    /// The outstanding model load; none before a load and after its release.
    const ABRequestPtr& GetLoadHandle() const { return m_ABId; }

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
    /// The destroy sequence: the load handle is given back, the model dropped and the render object marked
    /// destroyed.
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
    std::string m_ABName;
    std::string m_AssetName;
    /// Honoured by the loads of the classes that move themselves; the base load ignores it.
    bool m_FullPath = false;
    ABRequestPtr m_ABId;
    /// The model was instantiated by this render object; only then is it destroyed with it.
    bool m_bABRes = false;
    bool m_Destroy = false;
    BattleDll::emEntityType m_EntityType{};
    std::string m_GameObjectPrefabName = "UObject";
    std::vector<std::function<void()>> m_LoadedCalls;
    LoadedCall m_UserLoadedCall;
    Engine::WeakRef<Engine::GameObject> m_EngineObject;
    int32_t m_Id = 0;

private:
    /// Lets a load completion tell whether this render object still exists.
    std::shared_ptr<int> m_Life = std::make_shared<int>(0);
};

}  // namespace GameDll

TM_HOTFIX_TYPE_NAME(GameDll::UResource, "GameDll.UResource");
