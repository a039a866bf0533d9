#pragma once
/// Holds an object template for the hot-update module: instantiates it when it starts (under `Parent`
/// when set) and fires the loaded calls once the instance exists.
#include <functional>
#include <memory>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/core/ObjectTemplate.h"

namespace ZEL {

class PrefabHolder final : public Engine::Component {
public:
    /// Authored as "Parent": {"ref": id} and "Asset": built-in template path.
    void Deserialize(const nlohmann::json& fields) override;
    void Start() override;
    void Update() override;

    /// The kept instance; null before the holder has started or when it has no template.
    Engine::GameObject* GetPrefab() const;
    /// Replaces the pending manual call; fires the loaded calls now when the instance exists.
    void AddLoadedCall(std::function<void()> call);
    /// Destroys the instance and clears the template and both calls.
    void Destroy();

    Engine::WeakRef<Engine::GameObject> Parent;
    std::shared_ptr<const Engine::ObjectTemplate> Asset;
    /// The call set where the holder is authored.
    std::function<void()> InnerCall;
    /// The call set through AddLoadedCall.
    std::function<void()> MannalCall;
    Engine::WeakRef<Engine::GameObject> AssetInst;

private:
    /// InnerCall then MannalCall, each once.
    void FireLoadedCalls();
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::PrefabHolder, "ZEL.PrefabHolder");
