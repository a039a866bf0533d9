/*
 * Checks how scenes and templates are built from JSON files that the tests write into a temporary
 * folder. SetUp registers the Authored component and points Resources at that folder, which must
 * happen before anything is loaded. A test then loads by scene name, looks objects up by name or
 * path and compares them with the authored text. Authored notes its Awake in the shared journal,
 * which shows that its fields were filled first. Refused input is checked through the captured
 * error log and through objects of the earlier scene that must still be there.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "platform/assets/Resources.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectBuilder.h"
#include "platform/core/ObjectTemplate.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/StandInComponents.h"
#include "support/TempDir.h"

namespace EngineTest {
namespace {

using Engine::GameObject;
using Engine::LogLevel;
using Engine::SceneManager;

/// A component with authored fields: a number, a text and a reference to another object.
class Authored : public Engine::Component {
public:
    void Deserialize(const nlohmann::json& fields) override {
        // Passing the current value as the default leaves a field that the JSON omits unchanged,
        // so Keeper, which has no fields, keeps the delay 1.5.
        delay = fields.value("m_DelayLoadTime", delay);
        label = fields.value("label", label);
        if (fields.contains("target")) {
            // In SecondScene the reference names a child of the very object being filled, so the
            // objects of a scene must exist before component fields are read.
            target = Engine::ObjectBuilder::ResolveReference(fields["target"]);
        }
    }
    void Awake() override {
        // Writes the delay as it stands at this moment: 0.5 appears as "0.500000", while a late
        // Deserialize would show 1.500000.
        Journal().push_back("Awake " + gameObject()->name() + " delay " + std::to_string(delay));
    }
    float delay = 1.5f;
    std::string label;
    // Not owned; stays null when the JSON names no target.
    GameObject* target = nullptr;
};

// The tests mark Keeper to survive loads. Old is never marked, so finding it tells whether this
// scene is still loaded.
constexpr const char* FirstScene = R"({"objects": [
  {"name": "Keeper", "components": [{"type": "Authored"}]},
  {"name": "Old", "tag": "Respawn"}]})";

// Root is turned by 90 degrees and Leaf sits one unit along its local z, so Leaf's world position
// depends on both position and rotation of the parent.
constexpr const char* SecondScene = R"({"objects": [
  {"name": "Root", "id": "root", "layer": "UI", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
   "components": [{"type": "Authored", "fields": {"m_DelayLoadTime": 0.5, "label": "x", "target": {"ref": "leaf"}}}],
   "children": [{"name": "Leaf", "id": "leaf", "active": false, "transform": {"position": [0, 0, 1]}}]}]})";

class SceneTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Journal().clear();
        // Scene files name components by this string, so the type must be known before the first
        // load.
        Engine::ComponentRegistry::Register<Authored>("Authored");
        folder.Write("scenes/first.json", FirstScene);
        folder.Write("scenes/second.json", SecondScene);
        Engine::Resources::SetRoot(folder.String());
    }
    void TearDown() override {
        EngineFixture::TearDown();
        // The root is static state; left alone it would still name this test's folder in later
        // tests.
        Engine::Resources::SetRoot("");
    }
    TestSupport::TempDir folder;
};

TEST_F(SceneTest, SceneBuildsObjectsWithAuthoredValuesBeforeAwake) {
    // The synchronous load has built the whole scene when it returns, so no frame is run before
    // the checks.
    ASSERT_TRUE(SceneManager::LoadScene("second"));
    GameObject* root = GameObject::Find("Root");
    ASSERT_NE(root, nullptr);
    auto* authored = root->GetComponent<Authored>();
    EXPECT_FLOAT_EQ(authored->delay, 0.5f);
    EXPECT_EQ(authored->label, "x");
    ASSERT_NE(authored->target, nullptr);
    EXPECT_EQ(authored->target->name(), "Leaf");
    EXPECT_FALSE(authored->target->activeSelf());
    EXPECT_EQ(root->layer(), 5);
    // A single entry with the authored 0.5 shows that Awake ran once, after the fields were set.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake Root delay 0.500000"}));
    // A turn of 90 degrees about y carries Leaf's local (0, 0, 1) to (1, 0, 0); added to Root's
    // (1, 2, 3) that gives (2, 2, 3). The tolerance absorbs rounding in the rotation.
    const auto leafWorld = authored->target->transform()->position();
    EXPECT_NEAR(leafWorld.x, 2.0f, 1e-4f);
    EXPECT_NEAR(leafWorld.z, 3.0f, 1e-4f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "second");
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 1);
}

TEST_F(SceneTest, SingleLoadKeepsOnlyKeptAliveObjects) {
    ASSERT_TRUE(SceneManager::LoadScene("first"));
    GameObject* keeper = GameObject::Find("Keeper");
    Engine::Object::DontDestroyOnLoad(keeper);
    GameObject* child = GameObject::Create("KeeperChild");
    // The child is made in code and never marked itself; it must survive only because its parent
    // does.
    child->transform()->SetParent(keeper->transform());
    ASSERT_TRUE(SceneManager::LoadScene("second"));
    EXPECT_EQ(GameObject::Find("Old"), nullptr);
    // Comparing pointers shows that the object itself was kept, not destroyed and built again.
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_EQ(GameObject::Find("Keeper/KeeperChild"), child);
    EXPECT_NE(GameObject::Find("Root"), nullptr);
    // Keeper outlives the scene "first", but that scene no longer counts as loaded.
    EXPECT_EQ(SceneManager::sceneCount(), 1);

    // An additive load keeps what is there.
    ASSERT_TRUE(SceneManager::LoadScene("first", Engine::LoadSceneMode::Additive));
    EXPECT_NE(GameObject::Find("Root"), nullptr);
    EXPECT_NE(GameObject::Find("Old"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    // An additive load raises the scene count but leaves the active scene as it was.
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "second");
}

TEST_F(SceneTest, ARootAuthoredAsKeptSurvivesLaterLoadsWithItsTreeAndTheFlagDoesNothingBelowARoot) {
    // HUD carries the flag but is kept through its root Global. Inner carries it under the
    // unflagged root Plain, and there it has no effect.
    folder.Write("scenes/kept.json", R"({"objects": [
      {"name": "Global", "dontDestroyOnLoad": true, "children": [
        {"name": "Canvas", "children": [{"name": "HUD", "dontDestroyOnLoad": true}]}]},
      {"name": "Plain", "children": [{"name": "Inner", "dontDestroyOnLoad": true}]}]})");
    ASSERT_TRUE(SceneManager::LoadScene("kept"));
    GameObject* hud = GameObject::Find("Global/Canvas/HUD");
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(SceneManager::LoadScene("second"));
    // A second load shows that the kept tree is not spared just once.
    ASSERT_TRUE(SceneManager::LoadScene("first"));
    EXPECT_EQ(GameObject::Find("Global/Canvas/HUD"), hud);
    EXPECT_EQ(GameObject::Find("Plain"), nullptr);
    EXPECT_EQ(GameObject::Find("Plain/Inner"), nullptr);
    EXPECT_EQ(GameObject::Find("Root"), nullptr);
}

TEST_F(SceneTest, CanvasCameraAndRendererMaterialsTakeTheirAuthoredValues) {
    Engine::StandInComponents::Register();
    folder.Write("scenes/ui.json", R"({"objects": [
      {"name": "Eye", "id": "eye", "components": [{"type": "Camera", "fields": {"orthographic": true,
        "orthographicSize": 540, "fieldOfView": 40, "nearClipPlane": 1, "farClipPlane": 200}}]},
      {"name": "Screen", "components": [{"type": "Canvas", "fields": {"renderMode": "ScreenSpaceCamera",
        "worldCamera": {"ref": "eye"}, "sortingOrder": 3, "scaleFactor": 2}}]},
      {"name": "Odd", "components": [{"type": "Canvas", "fields": {"renderMode": "Sideways"}}]},
      {"name": "Mark", "components": [{"type": "MeshRenderer", "fields": {"materials": [
        {"name": "tint", "shader": "Mobile/Diffuse", "color": {"_TintColor": [0, 0.5, 1, 0.25]}}]}}]}]})");
    Engine::LogCapture log;
    ASSERT_TRUE(SceneManager::LoadScene("ui"));
    auto* eye = GameObject::Find("Eye")->GetComponent<Engine::Camera>();
    EXPECT_TRUE(eye->orthographic);
    EXPECT_FLOAT_EQ(eye->orthographicSize, 540.0f);
    EXPECT_FLOAT_EQ(eye->fieldOfView, 40.0f);
    EXPECT_FLOAT_EQ(eye->nearClipPlane, 1.0f);
    EXPECT_FLOAT_EQ(eye->farClipPlane, 200.0f);
    auto* canvas = GameObject::Find("Screen")->GetComponent<Engine::Canvas>();
    EXPECT_EQ(canvas->renderMode, Engine::Canvas::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->eventCamera(), eye);
    EXPECT_EQ(canvas->sortingOrder, 3);
    EXPECT_FLOAT_EQ(canvas->scaleFactor, 2.0f);
    // An unknown mode does not refuse the scene: the canvas falls back to the overlay mode and an
    // error names its object and the bad value.
    EXPECT_EQ(GameObject::Find("Odd")->GetComponent<Engine::Canvas>()->renderMode,
              Engine::Canvas::RenderMode::ScreenSpaceOverlay);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Canvas on \"Odd\": unknown render mode Sideways"));
    const auto material = GameObject::Find("Mark")->GetComponent<Engine::MeshRenderer>()->material();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->name(), "tint");
    // The color is stored under the property name given in the JSON, with the four numbers read as
    // red, green, blue and alpha.
    EXPECT_EQ(material->GetColor("_TintColor"), (Engine::Color{0.0f, 0.5f, 1.0f, 0.25f}));
    // The canvas holds its camera weakly: once the camera is gone the canvas sees none.
    Engine::Object::DestroyImmediate(eye);
    EXPECT_EQ(canvas->eventCamera(), nullptr);
}

TEST_F(SceneTest, HeldActivationWaitsAtNineTenths) {
    ASSERT_TRUE(SceneManager::LoadScene("first"));
    Engine::Object::DontDestroyOnLoad(GameObject::Find("Keeper"));
    auto load = SceneManager::LoadSceneAsync("second");
    ASSERT_NE(load, nullptr);
    // Set before any frame runs, since the load makes its first progress in the next frame and
    // could otherwise activate the scene.
    load->SetAllowSceneActivation(false);
    EXPECT_FLOAT_EQ(load->progress(), 0.0f);
    // One frame takes the load from 0 to 0.9, where it stays as long as activation is held. Until
    // then the old scene remains whole and nothing of the new one can be found.
    runtime.Frame();
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    runtime.RunFrames(5);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_NE(GameObject::Find("Old"), nullptr);
    EXPECT_EQ(GameObject::Find("Root"), nullptr);

    load->SetAllowSceneActivation(true);
    EXPECT_EQ(GameObject::Find("Root"), nullptr);  // not inside the call: in the next frame's step
    // This one frame does the whole switch: it removes the old scene, builds the new one, spares
    // the marked Keeper and completes the operation.
    runtime.Frame();
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(GameObject::Find("Old"), nullptr);
    EXPECT_NE(GameObject::Find("Root"), nullptr);
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
}

TEST_F(SceneTest, FaultyOrMissingScenesAreRefusedAndChangeNothing) {
    // Provides the object Old, whose presence after each refusal shows that the loaded scene was
    // not touched.
    ASSERT_TRUE(SceneManager::LoadScene("first"));
    struct Case {
        const char* file;
        const char* text;
        // Only a part of the expected message, since the log is searched for it.
        const char* error;
    };
    // The faults range from unreadable JSON to a wrong type inside a child. Each must be found
    // before the current scene is cleared, so checking has to come ahead of building.
    const Case cases[] = {
        {"broken", "{\"objects\": [", "Scene \"broken\" refused: not valid JSON"},
        {"noobjects", "{\"things\": []}", "with an \"objects\" array"},
        {"badvector", R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
         "object \"A\": \"position\" must be an array of 3 numbers"},
        {"badchild", R"({"objects": [{"name": "A", "children": [{"name": 5}]}]})",
         "\"name\" must be a string"},
        {"badcomponent", R"({"objects": [{"name": "A", "components": [{"fields": {}}]}]})",
         "every component needs a \"type\" string"},
        {"badkeep", R"({"objects": [{"name": "A", "dontDestroyOnLoad": 1}]})",
         "object \"A\": \"dontDestroyOnLoad\" must be true or false"},
    };
    for (const Case& c : cases) {
        folder.Write(std::string("scenes/") + c.file + ".json", c.text);
        // A new capture for each case keeps an earlier case's error from satisfying this one.
        Engine::LogCapture log;
        EXPECT_FALSE(SceneManager::LoadScene(c.file)) << c.file;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.file;
        EXPECT_NE(GameObject::Find("Old"), nullptr) << c.file;
    }
    Engine::LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("absent"));
    EXPECT_EQ(SceneManager::LoadSceneAsync("absent"), nullptr);
    // One error from each of the two calls. The asynchronous load reports a missing scene at once
    // by returning null, not through an operation that fails later.
    EXPECT_EQ(log.Count(LogLevel::Error, "Scene \"absent\" could not be loaded"), 2);
    EXPECT_NE(GameObject::Find("Old"), nullptr);
}

TEST_F(SceneTest, TemplatesInstantiateLikeSceneObjects) {
    folder.Write("templates/unit.json",
                 R"({"name": "Unit", "components": [{"type": "Authored", "fields": {"m_DelayLoadTime": 2}}],
                     "children": [{"name": "Body"}]})");
    auto unit = Engine::Resources::LoadTemplate("templates/unit.json");
    ASSERT_NE(unit, nullptr);
    // The template is named after its file, "unit", not after the "Unit" object inside it.
    EXPECT_EQ(unit->name(), "unit");
    GameObject* holder = GameObject::Create("Holder");
    GameObject* first = unit->Instantiate(holder->transform());
    GameObject* second = unit->Instantiate();
    // Each call builds a tree of its own, so changing one instance leaves the other alone.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->transform()->parent(), holder->transform());
    EXPECT_NE(first->transform()->Find("Body"), nullptr);
    EXPECT_FLOAT_EQ(second->GetComponent<Authored>()->delay, 2.0f);
    // Two instances, two Awake lines: loading the template wakes nothing by itself.
    EXPECT_EQ(Journal().size(), 2u);

    // The fault is "children" given as an object where an array is needed.
    folder.Write("templates/bad.json", R"({"name": "Bad", "children": {}})");
    Engine::LogCapture log;
    EXPECT_EQ(Engine::Resources::LoadTemplate("templates/bad.json"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Template \"bad\" refused"));
}

TEST_F(SceneTest, LayersAreTakenByNumberOrNameAndOthersFallBackToDefault) {
    // Numbers from 0 to 31 are layers, so -1 and 32 fall just outside. 4294967297 is 2^32 + 1 and
    // would turn into layer 1 if it were cut to 32 bits before the range check.
    const std::pair<const char*, int> cases[] = {{R"("UI")", 5}, {"13", 13}, {R"("Nope")", 0},
                                                 {"-1", 0},      {"32", 0},  {"4294967297", 0}};
    for (const auto& [layer, expected] : cases) {
        auto object = Engine::ObjectTemplate::Parse("t", std::string(R"({"layer": )") + layer + "}");
        ASSERT_NE(object, nullptr) << layer;
        // The capture starts after parsing, so the error must come from Instantiate: a bad layer
        // does not refuse the template.
        Engine::LogCapture log;
        EXPECT_EQ(object->Instantiate()->layer(), expected) << layer;
        // An expected 0 also means that an error is expected. This holds only while no case asks
        // for layer 0 itself.
        EXPECT_EQ(log.Contains(LogLevel::Error, "names an unknown layer"), expected == 0) << layer;
    }
}

}  // namespace
}  // namespace EngineTest
