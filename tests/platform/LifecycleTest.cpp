/*
 * Pins the order and moment of component callbacks, destruction and lookups by driving the runtime
 * frame by frame. Recording components append lines to the shared journal; a case takes the
 * journal after a step and compares it with the exact sequence expected, so a missing, extra or
 * moved callback fails it. Because the journal is shared, it is cleared before each fixture case.
 * Weak references and finds show when a destroyed object stops being reachable. The layer lookups
 * at the end use neither the journal nor the runtime.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/FindObjects.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Transform.h"
#include "platform/time/Time.h"

namespace EngineTest {
namespace {

using Engine::GameObject;
using Engine::Object;
using Strings = std::vector<std::string>;

/// Writes "<object>:<callback>" for every callback it gets.
class Recorder : public Engine::Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationQuit() override { Note("OnApplicationQuit"); }

private:
    void Note(const char* callback) { Journal().push_back(gameObject()->name() + ":" + callback); }
};

class LifecycleTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Journal().clear();
    }
    // Moves the lines out and leaves the journal empty, so each call returns only what was
    // recorded since the previous one. Several cases call it just to discard set-up lines.
    Strings Take() { return std::exchange(Journal(), {}); }
};

// Awake and OnEnable run inside AddComponent, before any frame. A frame then finishes one pass
// over both objects before it begins the next, which is why B:Start comes before A:Update. Start
// is absent from the second frame.
TEST_F(LifecycleTest, CallbacksRunInFrameOrderAcrossObjects) {
    GameObject::Create("A")->AddComponent<Recorder>();
    GameObject::Create("B")->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Strings{"A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable"}));
    runtime.Frame();
    EXPECT_EQ(Take(),
              (Strings{"A:Start", "B:Start", "A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate"}));
    runtime.Frame();
    EXPECT_EQ(Take(), (Strings{"A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate"}));
    // Quit reaches both objects first; after that each object gets OnDisable and OnDestroy
    // together before the next one's turn.
    runtime.Shutdown();
    EXPECT_EQ(Take(), (Strings{"A:OnApplicationQuit", "B:OnApplicationQuit", "A:OnDisable", "A:OnDestroy",
                               "B:OnDisable", "B:OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectsAndDisabledComponentsWait) {
    GameObject* sleeper = GameObject::Create("S");
    // Deactivated before the component is added, so Awake is held back until the object is
    // activated.
    sleeper->SetActive(false);
    sleeper->AddComponent<Recorder>();
    runtime.Frame();
    EXPECT_TRUE(Take().empty());

    sleeper->SetActive(true);
    EXPECT_EQ(Take(), (Strings{"S:Awake", "S:OnEnable"}));
    sleeper->GetComponent<Recorder>()->SetEnabled(false);
    EXPECT_EQ(Take(), (Strings{"S:OnDisable"}));
    runtime.Frame();
    EXPECT_TRUE(Take().empty());  // disabled: no Start yet

    sleeper->GetComponent<Recorder>()->SetEnabled(true);
    runtime.Frame();
    EXPECT_EQ(Take(), (Strings{"S:OnEnable", "S:Start", "S:Update", "S:LateUpdate"}));

    // A child follows its parent's activity.
    GameObject* child = GameObject::Create("C");
    child->AddComponent<Recorder>();
    child->transform()->SetParent(sleeper->transform());
    Take();
    // The parent's component is disabled before the child's. The child loses only its effective
    // activity: its own flag stays true.
    sleeper->SetActive(false);
    EXPECT_EQ(Take(), (Strings{"S:OnDisable", "C:OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
}

/// Switches itself off in Awake, as a component that waits to be enabled by its owner would.
class DisablesItselfInAwake : public Recorder {
public:
    void Awake() override {
        Recorder::Awake();
        SetEnabled(false);
    }
};

// SetEnabled(false) inside Awake takes effect before OnEnable would be called, so Awake stays the
// only line, with no OnDisable either.
TEST_F(LifecycleTest, AComponentDisabledInAwakeGetsNoOnEnable) {
    GameObject::Create("Q")->AddComponent<DisablesItselfInAwake>();
    EXPECT_EQ(Take(), (Strings{"Q:Awake"}));
    runtime.Frame();
    EXPECT_TRUE(Take().empty());
}

/// Destroys its own object from Update, either at the end of the frame or at once.
class SelfDestroyer : public Engine::Component {
public:
    bool immediate = false;
    void Update() override {
        if (immediate) {
            Object::DestroyImmediate(gameObject());
        } else {
            Object::Destroy(gameObject());
        }
        // Runs after the destroy call and still reads the object's name: even after
        // DestroyImmediate the memory lasts until later in the frame, while Find already misses
        // the object.
        Journal().push_back(std::string("found after destroy: ") +
                            (GameObject::Find(gameObject()->name()) != nullptr ? "yes" : "no"));
    }
};

TEST_F(LifecycleTest, DestroyWaitsForTheEndOfTheFrameAndTakesChildren) {
    GameObject* doomed = GameObject::Create("D");
    doomed->AddComponent<Recorder>();
    doomed->AddComponent<SelfDestroyer>();
    GameObject* child = GameObject::Create("DC");
    child->AddComponent<Recorder>();
    child->transform()->SetParent(doomed->transform());
    Engine::WeakRef<GameObject> doomedRef(doomed);
    Engine::WeakRef<GameObject> childRef(child);
    Take();

    // Destroy leaves the object in place for now: Find still sees it, and parent and child both
    // get their LateUpdate. The teardown follows that pass, parent before child, and clears both
    // weak references.
    runtime.Frame();
    EXPECT_EQ(Take(), (Strings{"D:Start", "DC:Start", "D:Update", "found after destroy: yes", "DC:Update",
                               "D:LateUpdate", "DC:LateUpdate", "D:OnDisable", "D:OnDestroy", "DC:OnDisable",
                               "DC:OnDestroy"}));
    EXPECT_FALSE(doomedRef);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(GameObject::Find("DC"), nullptr);
}

TEST_F(LifecycleTest, AReferenceToADestroyedObjectStaysNullAfterNewObjectsTakeItsPlace) {
    std::vector<GameObject*> first;
    std::vector<Engine::WeakRef<GameObject>> firstRefs;
    for (int i = 0; i < 8; ++i) {
        first.push_back(GameObject::Create("first"));
        firstRefs.emplace_back(first.back());
    }
    Object::DestroyImmediate(first[2]);
    // Built from the raw pointer after destruction but before the frame releases the memory; it
    // must be null from the start.
    const Engine::WeakRef<GameObject> madeAfterDestroy(first[2]);
    const Engine::WeakRef<GameObject> copied = firstRefs[2];
    EXPECT_FALSE(madeAfterDestroy);
    EXPECT_FALSE(copied);
    runtime.Frame();  // frees it
    std::vector<GameObject*> later;
    // As many new objects as before give the freed storage a chance to be reused. An old reference
    // must not come to life through a newcomer at the same address.
    for (int i = 0; i < 8; ++i) {
        later.push_back(GameObject::Create("later"));
    }
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(firstRefs[i].Get(), i == 2 ? nullptr : first[i]) << i;
    }
    EXPECT_FALSE(copied);
    for (GameObject* object : later) {
        EXPECT_EQ(Engine::WeakRef<GameObject>(object).Get(), object);
    }
    EXPECT_EQ(Engine::WeakRef<GameObject>().Get(), nullptr);
    EXPECT_EQ(Engine::WeakRef<GameObject>(nullptr).Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyImmediateRunsCallbacksAtOnce) {
    GameObject* doomed = GameObject::Create("I");
    doomed->AddComponent<Recorder>();
    doomed->AddComponent<SelfDestroyer>()->immediate = true;
    GameObject::Create("After")->AddComponent<Recorder>();
    Take();
    runtime.Frame();
    EXPECT_EQ(Take(), (Strings{"I:Start", "After:Start", "I:Update", "I:OnDisable", "I:OnDestroy",
                               "found after destroy: no", "After:Update", "After:LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentsAddedDuringAFrameStartInTheNext) {
    class Spawner : public Engine::Component {
    public:
        void Update() override {
            if (!spawned) {
                spawned = true;
                GameObject::Create("New")->AddComponent<Recorder>();
            }
        }
        // Limits the spawning to one object; otherwise the second frame would create another and
        // add its lines to the journal.
        bool spawned = false;
    };
    GameObject::Create("Spawner")->AddComponent<Spawner>();
    runtime.Frame();
    EXPECT_EQ(Take(), (Strings{"New:Awake", "New:OnEnable"}));
    runtime.Frame();
    EXPECT_EQ(Take(), (Strings{"New:Start", "New:Update", "New:LateUpdate"}));
}

TEST_F(LifecycleTest, LookupByNameTagTypeAndRegisteredName) {
    Engine::ComponentRegistry::Register<Recorder>("Recorder");
    GameObject* tagged = GameObject::Create("Tagged");
    tagged->SetTag("Player");
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->AddComponent("Recorder");
    hidden->SetActive(false);
    GameObject* shown = GameObject::Create("Shown");
    Recorder* recorder = shown->AddComponent<Recorder>();

    EXPECT_EQ(GameObject::FindWithTag("Player"), tagged);
    // Only Shown counts: Tagged carries another tag and Hidden is inactive.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Untagged").size(), 1u);
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_EQ(Engine::FindObjectOfType<Recorder>(), recorder);
    // Passing true brings inactive objects in, so Hidden's recorder joins Shown's.
    EXPECT_EQ(Engine::FindObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(shown->GetComponent("Recorder"), recorder);
    EXPECT_EQ(Engine::ComponentRegistry::NameOf(*recorder), "Recorder");

    Engine::LogCapture log;
    EXPECT_EQ(shown->AddComponent("NoSuchType"), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Unknown component type \"NoSuchType\""));
}

TEST_F(LifecycleTest, QuitEndsTheLoopAfterTheFrameAndCallsOnApplicationQuit) {
    class Quitter : public Engine::Component {
    public:
        void Update() override {
            if (Engine::Time::frameCount() == 2) {
                Engine::Application::Quit();
            }
        }
    };
    GameObject::Create("Q")->AddComponent<Quitter>();
    GameObject::Create("R")->AddComponent<Recorder>();
    // Quit is asked for in the second frame's Update, yet R, which comes after Q, still updates in
    // that frame. Run then returns 2, the frames it ran, instead of 10.
    EXPECT_EQ(runtime.Run(10), 2);
    runtime.Shutdown();
    const Strings lines = Take();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "R:Update"), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "R:OnApplicationQuit"), 1);
    EXPECT_EQ(lines.back(), "R:OnDestroy");
}

TEST(LayerMaskTest, ProjectLayersByName) {
    EXPECT_EQ(Engine::LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(Engine::LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(Engine::LayerMask::NameToLayer("ClickAble"), 11);
    EXPECT_EQ(Engine::LayerMask::NameToLayer("Hidden"), 31);
    EXPECT_EQ(Engine::LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(Engine::LayerMask::LayerToName(13), "Tower");
    EXPECT_EQ(Engine::LayerMask::GetMask({"UI"}), 32);
    // Each known name sets the bit of its layer: 1 for layer 0 and 512 for layer 9 give 513. An
    // unknown name adds nothing, although NameToLayer returns -1 for it.
    EXPECT_EQ(Engine::LayerMask::GetMask({"Default", "Floor", "Nope"}), 1 | (1 << 9));
}

}  // namespace
}  // namespace EngineTest
