/*
 * Loads scenes from JSON descriptions and keeps the list of loaded ones. A load finds the text,
 * parses and checks it, and then Activate changes the world; LoadScene does this in one call,
 * while LoadSceneAsync leaves it to an operation on the queue. Scenes are known by integer
 * handles: SceneState holds the handle and name records, the World holds the active handle, and
 * each object carries its scene's handle. Objects in World::KeptAliveScene stay through a Single
 * load and have no record here.
 */
#include "platform/core/SceneManager.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/Resources.h"
#include "platform/core/Debug.h"
#include "platform/core/ObjectBuilder.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/time/Time.h"

namespace Engine {

namespace {
struct SceneRecord {
    int handle;
    std::string name;
};

struct SceneState {
    // One unnamed scene with handle 1 exists from the start; loads take 2, 3 and so on, and
    // handles are not reused until Reset.
    std::vector<SceneRecord> scenes{{1, ""}};
    int nextHandle = 2;
};

SceneState& State() {
    static SceneState state;
    return state;
}

const SceneRecord* FindRecord(int handle) {
    for (const auto& record : State().scenes) {
        if (record.handle == handle) {
            return &record;
        }
    }
    return nullptr;
}

std::optional<std::string> FindDescription(std::string_view sceneName) {
    // A loaded bundle wins over a built-in resource of the same name; for "menu" the resource path
    // is scenes/menu.json.
    if (auto fromBundle = AssetBundle::FindLoadedScene(sceneName)) {
        return fromBundle;
    }
    return Resources::LoadBytes("scenes/" + std::string(sceneName) + ".json");
}

/// Reads and checks a scene; logs and gives nothing when it is faulty.
std::optional<nlohmann::json> ReadScene(std::string_view sceneName, const std::string& text) {
    // With exceptions turned off, the parser returns a discarded value for malformed text instead
    // of throwing.
    nlohmann::json scene = nlohmann::json::parse(text, nullptr, false);
    if (scene.is_discarded()) {
        Debug::LogError("Scene \"" + std::string(sceneName) + "\" refused: not valid JSON");
        return std::nullopt;
    }
    const std::string fault = ObjectBuilder::CheckScene(scene);
    if (!fault.empty()) {
        Debug::LogError("Scene \"" + std::string(sceneName) + "\" refused: " + fault);
        return std::nullopt;
    }
    return scene;
}

void LogMissing(std::string_view sceneName) {
    Debug::LogError("Scene \"" + std::string(sceneName) +
                    "\" could not be loaded: no loaded bundle and no built-in resource holds it");
}

void Activate(std::string_view sceneName, const nlohmann::json& scene, LoadSceneMode mode) {
    World& world = World::Get();
    SceneState& state = State();
    if (mode == LoadSceneMode::Single) {
        for (GameObject* object : world.LiveObjects()) {
            // Roots suffice, since children go with their parent; IsDestroyed skips objects
            // already destroyed when the loop reaches them.
            if (!object->IsDestroyed() && object->transform()->parent() == nullptr &&
                object->scene() != World::KeptAliveScene) {
                Object::DestroyImmediate(object);
            }
        }
        // Cleared after the destroys, so destroy callbacks can still look up the old scenes.
        state.scenes.clear();
        Time::MarkLevelLoaded();
    }
    const int handle = state.nextHandle++;
    state.scenes.push_back({handle, std::string(sceneName)});
    const int previous = world.ActiveScene();
    // The new scene is active during the build so that the built objects belong to it.
    world.SetActiveScene(handle);
    std::vector<const nlohmann::json*> objects;
    for (const auto& object : scene["objects"]) {
        objects.push_back(&object);
    }
    ObjectBuilder::Build(objects, nullptr);
    // An additive load gives the active role back, unless the previous scene has no record any
    // more.
    if (mode == LoadSceneMode::Additive && FindRecord(previous) != nullptr) {
        world.SetActiveScene(previous);
    }
}

/// Reads the description in its first step, then waits at 0.9 until activation is allowed.
class SceneLoadOperation final : public AsyncOperation {
public:
    SceneLoadOperation(std::string sceneName, LoadSceneMode mode)
        : m_SceneName(std::move(sceneName)), m_Mode(mode) {}

protected:
    void Step() override {
        if (!m_Scene) {
            auto text = FindDescription(m_SceneName);
            if (!text) {
                LogMissing(m_SceneName);
                // Ends the operation on failure too, so routines waiting on it are not held
                // forever; a done operation may have loaded nothing.
                Finish();
                return;
            }
            m_Scene = ReadScene(m_SceneName, *text);
            if (!m_Scene) {
                Finish();
                return;
            }
            SetProgress(0.9f);
        }
        // Tested in the same step as the read, so a load already allowed completes at once;
        // otherwise later steps find m_Scene set and come straight here.
        if (allowSceneActivation()) {
            Activate(m_SceneName, *m_Scene, m_Mode);
            Finish();
        }
    }

private:
    std::string m_SceneName;
    LoadSceneMode m_Mode;
    std::optional<nlohmann::json> m_Scene;
};
}  // namespace

bool Scene::IsValid() const {
    return FindRecord(handle) != nullptr || handle == World::KeptAliveScene;
}

std::string Scene::name() const {
    if (handle == World::KeptAliveScene) {
        return "DontDestroyOnLoad";
    }
    const SceneRecord* record = FindRecord(handle);
    return record != nullptr ? record->name : std::string();
}

bool Scene::isLoaded() const {
    // A record is added in Activate, so a load still pending counts as not loaded.
    return IsValid();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (GameObject* object : World::Get().LiveObjects()) {
        if (object->scene() == handle && object->transform()->parent() == nullptr) {
            roots.push_back(object);
        }
    }
    return roots;
}

bool SceneManager::LoadScene(std::string_view sceneName, LoadSceneMode mode) {
    auto text = FindDescription(sceneName);
    if (!text) {
        LogMissing(sceneName);
        return false;
    }
    // Reading and checking come before Activate, so a refused scene leaves the world as it was.
    auto scene = ReadScene(sceneName, *text);
    if (!scene) {
        return false;
    }
    Activate(sceneName, *scene, mode);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view sceneName, LoadSceneMode mode) {
    // A missing scene gives null here; Step looks again, as its bundle may be gone by then.
    if (!SceneExists(sceneName)) {
        LogMissing(sceneName);
        return nullptr;
    }
    auto operation = std::make_shared<SceneLoadOperation>(std::string(sceneName), mode);
    AsyncOperationQueue::Add(operation);
    return operation;
}

bool SceneManager::SceneExists(std::string_view sceneName) {
    return AssetBundle::FindLoadedScene(sceneName).has_value() ||
           Resources::Exists("scenes/" + std::string(sceneName) + ".json");
}

Scene SceneManager::GetActiveScene() {
    return Scene{World::Get().ActiveScene()};
}

bool SceneManager::SetActiveScene(Scene scene) {
    if (FindRecord(scene.handle) == nullptr) {
        return false;
    }
    World::Get().SetActiveScene(scene.handle);
    return true;
}

Scene SceneManager::GetSceneByName(std::string_view sceneName) {
    for (const auto& record : State().scenes) {
        // With the same scene loaded twice, the one loaded first is found.
        if (record.name == sceneName) {
            return Scene{record.handle};
        }
    }
    return Scene{};
}

int SceneManager::sceneCount() {
    return static_cast<int>(State().scenes.size());
}

Scene SceneManager::GetSceneAt(int index) {
    const auto& scenes = State().scenes;
    return index >= 0 && index < static_cast<int>(scenes.size())
               ? Scene{scenes[static_cast<size_t>(index)].handle}
               : Scene{};
}

void SceneManager::Reset() {
    // Back to the single unnamed scene 1, so the World's active handle must be set to match.
    State() = SceneState{};
    World::Get().SetActiveScene(1);
}

}  // namespace Engine
