/*
 * Creates one instance of an authored template and tells waiting callbacks about it. Deserialize
 * resolves the parent and the template, Start makes the instance, and Update then fires whatever
 * calls are pending, which costs little once both are empty. AddLoadedCall skips the wait for
 * Update when the instance already exists.
 */
#include "framework/res/PrefabHolder.h"

#include <nlohmann/json.hpp>

#include "app/hotfix/EngineTypes.h"
#include "app/hotfix/HotFixSlot.h"
#include "platform/assets/Resources.h"
#include "platform/core/Debug.h"
#include "platform/core/ObjectBuilder.h"
#include "platform/core/Transform.h"

namespace ZEL {

void PrefabHolder::Deserialize(const nlohmann::json& fields) {
    if (fields.contains("Parent"))
        Parent = Engine::ObjectBuilder::ResolveReference(fields["Parent"]);
    if (fields.contains("Asset") && fields["Asset"].is_string()) {
        Asset = Engine::Resources::LoadTemplate(fields["Asset"].get<std::string>());
        if (!Asset)
            Engine::Debug::LogError("PrefabHolder on \"" + gameObject()->name() + "\": no template " +
                                    fields["Asset"].dump());
    }
}

void PrefabHolder::Start() {
    TM_HOTFIX_SLOT(ZEL::PrefabHolder, Start, this);
    // Without a template no instance appears, and the calls stay pending because Update tests the
    // template too.
    if (!Asset)
        return;
    Engine::GameObject* instance = Asset->Instantiate();
    AssetInst = instance;
    // With no parent, the instance stays where Instantiate put it.
    if (Engine::GameObject* parent = Parent.Get())
        instance->transform()->SetParent(parent->transform(), false);
}

void PrefabHolder::Update() {
    TM_HOTFIX_SLOT(ZEL::PrefabHolder, Update, this);
    if (Asset)
        FireLoadedCalls();
}

Engine::GameObject* PrefabHolder::GetPrefab() const {
    TM_HOTFIX_SLOT(ZEL::PrefabHolder, GetPrefab, this);
    return AssetInst.Get();
}

void PrefabHolder::AddLoadedCall(std::function<void()> call) {
    // A call still pending is dropped without running: of two calls added before Start, just the
    // second one fires.
    MannalCall = std::move(call);
    if (AssetInst)
        FireLoadedCalls();
}

void PrefabHolder::Destroy() {
    TM_HOTFIX_SLOT(ZEL::PrefabHolder, Destroy, this);
    Engine::Object::Destroy(AssetInst.Get());
    // Cleared at once, so GetPrefab answers null from here on, whenever the engine removes the
    // object. Resetting the template below also stops Update from firing calls.
    AssetInst = {};
    Asset.reset();
    InnerCall = nullptr;
    MannalCall = nullptr;
}

void PrefabHolder::FireLoadedCalls() {
    TM_HOTFIX_SLOT(ZEL::PrefabHolder, FireLoadedCalls, this);
    // Cleared before running, so a call that adds another does not run itself again.
    if (auto inner = std::exchange(InnerCall, nullptr))
        inner();
    if (auto manual = std::exchange(MannalCall, nullptr))
        manual();
}

}  // namespace ZEL
