#pragma once
/// A development component that exercises the asset loader's batch hooks with two loads of one model.
#include <string>

#include "app/hotfix/HotFixTypeName.h"
#include "framework/res/ResTypes.h"
#include "platform/core/Component.h"

class TestAssetbundleLoader final : public Engine::Component {
public:
    void Awake() override;
    void Update() override;

    /// Loads the model as m_Actor0 / m_Actor1 under the given instance name.
    void LoadActor(const std::string& name);
    void LoadActor1(const std::string& name);
    /// Loads actor 0, cancels it (destroying it and releasing its handle) during the batch's first wait,
    /// then loads actor 1.
    void Test0();
    /// Loads both actors and releases both at the end of the batch.
    void Test1();
    /// Destroys both instances and releases both handles.
    void Del();

    bool m_Toggle = false;
    bool m_ToggleDel = false;
    Engine::WeakRef<Engine::GameObject> m_Actor0;
    Engine::WeakRef<Engine::GameObject> m_Actor1;
    ABRequestPtr m_ActorReq0;
    ABRequestPtr m_ActorReq1;

private:
    ABRequestPtr Load(const std::string& name, Engine::WeakRef<Engine::GameObject>& slot);
};

TM_HOTFIX_TYPE_NAME(TestAssetbundleLoader, "TestAssetbundleLoader");
