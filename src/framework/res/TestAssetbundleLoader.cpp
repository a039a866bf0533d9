/*
 * Drives the asset loader by hand: two loads of the same model, with a hook on the loader that
 * releases handles at a chosen moment. Setting a toggle runs Test1 or Del on the next Update, and
 * Del cleans up what the loads left behind. Each load stores its handle at once and its instance
 * only when the model arrives.
 */
#include "framework/res/TestAssetbundleLoader.h"

#include "framework/res/AssetbundleLoader.h"
#include "framework/res/Res.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectTemplate.h"

void TestAssetbundleLoader::Awake() {
    Engine::Object::DontDestroyOnLoad(gameObject());
}

void TestAssetbundleLoader::Update() {
    // The exchange clears the flag before the test runs, so setting it once gives one run.
    if (std::exchange(m_Toggle, false)) {
        Test1();
    }
    if (std::exchange(m_ToggleDel, false)) {
        Del();
    }
}

ABRequestPtr TestAssetbundleLoader::Load(const std::string& name, Engine::WeakRef<Engine::GameObject>& slot) {
    const Engine::WeakRef<TestAssetbundleLoader> self(this);
    // Points at a member of this component, so it may be followed only after the weak self
    // reference has been checked.
    Engine::WeakRef<Engine::GameObject>* target = &slot;
    // Bundle and asset are fixed; the name passed in only labels the instance.
    return ZEL::Res::LoadPrefabAsync(ZEL::AssetType::ObjectTemplate, "char/avelyn.jpg", "avelyn",
                                     [self, target, name](const ZEL::ResData& data, const Variant&) {
                                         const auto model =
                                             std::dynamic_pointer_cast<Engine::ObjectTemplate>(data.m_Obj);
                                         if (!self || !model) {
                                             return;
                                         }
                                         Engine::GameObject* instance = model->Instantiate();
                                         instance->SetName(name);
                                         *target = instance;
                                     });
}

void TestAssetbundleLoader::LoadActor(const std::string& name) {
    m_ActorReq0 = Load(name, m_Actor0);
}

void TestAssetbundleLoader::LoadActor1(const std::string& name) {
    m_ActorReq1 = Load(name, m_Actor1);
}

void TestAssetbundleLoader::Test0() {
    LoadActor("load0");
    const Engine::WeakRef<TestAssetbundleLoader> self(this);
    // The hook is a static of the loader and can outlive this component, hence the weak reference.
    AssetbundleLoader::OnLoadYieldReturnNullInsert = [self] {
        if (TestAssetbundleLoader* test = self.Get()) {
            Engine::Object::Destroy(test->m_Actor0.Get());
            ZEL::Res::UnloadPrefab(test->m_ActorReq0);
        }
    };
    LoadActor1("load1");
}

void TestAssetbundleLoader::Test1() {
    LoadActor("load0");
    const Engine::WeakRef<TestAssetbundleLoader> self(this);
    // The handles are read when the hook runs, not when it is set, so it also sees the second
    // handle, which is assigned further down.
    AssetbundleLoader::OnLoadFinishInsert = [self] {
        if (TestAssetbundleLoader* test = self.Get()) {
            ZEL::Res::UnloadPrefab(test->m_ActorReq0);
            ZEL::Res::UnloadPrefab(test->m_ActorReq1);
        }
    };
    LoadActor1("load1");
}

// Instances go first and the handles after them, so the model's bundle is not released while its
// copies are still wanted.
void TestAssetbundleLoader::Del() {
    Engine::Object::Destroy(m_Actor0.Get());
    Engine::Object::Destroy(m_Actor1.Get());
    ZEL::Res::UnloadPrefab(m_ActorReq0);
    ZEL::Res::UnloadPrefab(m_ActorReq1);
}
