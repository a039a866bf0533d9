// The runtime's passes visit only the components with work to do; these cases pin that the order and the
// moment of every call are those of a walk over every object and every component, including components
// enabled, disabled, added, activated and destroyed by the callbacks of the same pass.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/core/GameObject.h"

namespace EngineTest {
namespace {

using Engine::GameObject;
using Strings = std::vector<std::string>;

/// Notes "<label>:<callback>" and runs the test's action for the callback, if any.
class Scripted : public Engine::Component {
public:
    std::string label;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;

    void Start() override { Run("Start", onStart); }
    void Update() override { Run("Update", onUpdate); }
    void LateUpdate() override { Run("LateUpdate", onLateUpdate); }

private:
    void Run(const char* callback, const std::function<void()>& action) {
        Journal().push_back(label + ":" + callback);
        if (action) {
            action();
        }
    }
};

/// A component with no per-frame callbacks of its own.
class Quiet : public Engine::Component {};

/// A component that only updates.
class UpdateOnly : public Engine::Component {
public:
    void Update() override { Journal().push_back("updater:Update"); }
};

class PassOrderTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Journal().clear();
    }
    Scripted* Add(GameObject* object, const std::string& label) {
        auto* scripted = object->AddComponent<Scripted>();
        scripted->label = label;
        return scripted;
    }
    /// Runs one frame and returns the Update calls only.
    Strings UpdatesOfAFrame() {
        Journal().clear();
        runtime.Frame();
        Strings updates;
        for (const std::string& line : Journal()) {
            if (line.ends_with(":Update")) {
                updates.push_back(line);
            }
        }
        return updates;
    }
};

TEST_F(PassOrderTest, ComponentsAddedLaterToAnOlderObjectKeepTheirObjectsPlace) {
    GameObject* first = GameObject::Create("first");
    GameObject* second = GameObject::Create("second");
    Add(first, "a1");
    Add(second, "b1");
    runtime.Frame();
    Add(second, "b2");
    first->AddComponent<Quiet>();
    Add(first, "a2");
    runtime.Frame();  // the new ones start
    EXPECT_EQ(UpdatesOfAFrame(), (Strings{"a1:Update", "a2:Update", "b1:Update", "b2:Update"}));
}

TEST_F(PassOrderTest, ChangesMadeDuringTheUpdatePassActOnWhatLiesAhead) {
    // One scripted component per object; the third acts on the others in its Update.
    std::vector<GameObject*> objects;
    std::vector<Scripted*> components;
    for (const char* label : {"p0", "p1", "actor", "n0", "n1", "n2", "n3"}) {
        objects.push_back(GameObject::Create(label));
        components.push_back(Add(objects.back(), label));
    }
    runtime.Frame();
    components[6]->SetEnabled(false);  // n3: started, then disabled
    objects[5]->SetActive(false);      // n2: started, then its object deactivated
    components[2]->onUpdate = [&] {
        components[0]->SetEnabled(false);  // behind: already updated this frame
        components[1]->SetEnabled(false);
        components[1]->SetEnabled(true);               // behind: back next frame
        components[3]->SetEnabled(false);              // ahead: skipped now
        Engine::Object::DestroyImmediate(objects[4]);  // ahead: gone
        objects[5]->SetActive(true);                   // ahead: updates now
        components[6]->SetEnabled(true);               // ahead: updates now
        components[2]->onUpdate = nullptr;
    };
    EXPECT_EQ(UpdatesOfAFrame(),
              (Strings{"p0:Update", "p1:Update", "actor:Update", "n2:Update", "n3:Update"}));
    EXPECT_EQ(UpdatesOfAFrame(), (Strings{"p1:Update", "actor:Update", "n2:Update", "n3:Update"}));
    components[3]->SetEnabled(true);
    components[0]->SetEnabled(true);
    EXPECT_EQ(UpdatesOfAFrame(),
              (Strings{"p0:Update", "p1:Update", "actor:Update", "n0:Update", "n2:Update", "n3:Update"}));
}

TEST_F(PassOrderTest, AComponentDisabledAndEnabledAgainAheadInTheSamePassStillUpdates) {
    GameObject* object = GameObject::Create("one");
    Scripted* first = Add(object, "first");
    Scripted* second = Add(object, "second");
    runtime.Frame();
    first->onUpdate = [&] {
        second->SetEnabled(false);
        second->SetEnabled(true);
    };
    EXPECT_EQ(UpdatesOfAFrame(), (Strings{"first:Update", "second:Update"}));
    // Disabled for good by its neighbour on the same object: not updated.
    first->onUpdate = [&] { second->SetEnabled(false); };
    EXPECT_EQ(UpdatesOfAFrame(), (Strings{"first:Update"}));
}

TEST_F(PassOrderTest, StartsAddedDuringTheStartPassRunWhenTheirObjectIsStillAhead) {
    GameObject* behind = GameObject::Create("behind");
    GameObject* starter = GameObject::Create("starter");
    GameObject* ahead = GameObject::Create("ahead");
    Add(behind, "behind0");
    Add(ahead, "ahead0");
    Scripted* first = Add(starter, "starter0");
    first->onStart = [&] {
        Add(behind, "behind1");                  // its object was visited already: next frame
        Add(starter, "starter1");                // added to the object being visited: next frame
        Add(ahead, "ahead1");                    // its object lies ahead: this pass
        Add(GameObject::Create("new"), "new0");  // made during the pass: next frame
    };
    Journal().clear();
    runtime.Frame();
    EXPECT_EQ(Journal(),
              (Strings{"behind0:Start", "starter0:Start", "ahead0:Start", "ahead1:Start", "behind0:Update",
                       "starter0:Update", "ahead0:Update", "ahead1:Update", "behind0:LateUpdate",
                       "starter0:LateUpdate", "ahead0:LateUpdate", "ahead1:LateUpdate"}));
    Journal().clear();
    runtime.Frame();
    EXPECT_EQ(Journal(),
              (Strings{"behind1:Start", "starter1:Start", "new0:Start", "behind0:Update", "behind1:Update",
                       "starter0:Update", "starter1:Update", "ahead0:Update", "ahead1:Update", "new0:Update",
                       "behind0:LateUpdate", "behind1:LateUpdate", "starter0:LateUpdate",
                       "starter1:LateUpdate", "ahead0:LateUpdate", "ahead1:LateUpdate", "new0:LateUpdate"}));
}

TEST_F(PassOrderTest, LateUpdatesFollowChangesMadeByTheUpdatesAndRoutines) {
    GameObject* first = GameObject::Create("first");
    GameObject* second = GameObject::Create("second");
    Scripted* a = Add(first, "a");
    Add(second, "b");
    runtime.Frame();
    a->onUpdate = [&] { second->SetActive(false); };
    Journal().clear();
    runtime.Frame();
    EXPECT_EQ(Journal(), (Strings{"a:Update", "a:LateUpdate"}));
    a->onUpdate = nullptr;
    a->onLateUpdate = [&] { second->SetActive(true); };  // ahead in the late pass: runs now
    Journal().clear();
    runtime.Frame();
    EXPECT_EQ(Journal(), (Strings{"a:Update", "a:LateUpdate", "b:LateUpdate"}));
}

TEST_F(PassOrderTest, ComponentsWithoutTheCallbackAndDestroyedOnesAreLeftOut) {
    GameObject* object = GameObject::Create("mixed");
    object->AddComponent<Quiet>();
    object->AddComponent<UpdateOnly>();
    Scripted* doomed = Add(GameObject::Create("doomed"), "doomed");
    runtime.Frame();
    Engine::Object::Destroy(doomed);
    EXPECT_EQ(UpdatesOfAFrame(), (Strings{"updater:Update", "doomed:Update"}));
    EXPECT_EQ(UpdatesOfAFrame(), (Strings{"updater:Update"}));
    // Re-enabling a component whose type has no Update does not bring it back.
    Quiet* quiet = object->GetComponent<Quiet>();
    quiet->SetEnabled(false);
    quiet->SetEnabled(true);
    EXPECT_EQ(UpdatesOfAFrame(), (Strings{"updater:Update"}));
    Engine::Object::DestroyImmediate(object);
    EXPECT_TRUE(UpdatesOfAFrame().empty());
}

}  // namespace
}  // namespace EngineTest
