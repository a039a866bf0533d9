#pragma once
/// Scenes by name, from a loaded bundle (its scene entry of that name) or else from the built-in
/// resources ("scenes/<name>.json"). A scene description is {"objects": [...]} (see ObjectBuilder.h).
/// A single-mode load destroys the objects of every loaded scene except those kept across loads.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AsyncOperation.h"

namespace Engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

/// A loaded scene by handle; an invalid scene has handle 0.
struct Scene {
    int handle = 0;

    bool IsValid() const;
    std::string name() const;
    bool isLoaded() const;
    /// The scene's live root objects in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }
    bool operator==(const Scene&) const = default;
};

class SceneManager {
public:
    /// Loads a scene now. A scene that cannot be found or whose description is faulty is refused with an
    /// error, and the loaded scenes stay as they are; returns whether the scene was loaded.
    static bool LoadScene(std::string_view sceneName, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads a scene over the next frames: progress reaches 0.9 when the description is read, then the
    /// scene activates in the first frame step in which `allowSceneActivation` is true. Null (and an
    /// error) when no scene has that name.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view sceneName,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    /// True when a loaded bundle or the built-in resources hold a scene of that name.
    static bool SceneExists(std::string_view sceneName);

    /// The scene that new objects join.
    static Scene GetActiveScene();
    /// Makes a loaded scene the active one; false for an invalid or unloaded scene.
    static bool SetActiveScene(Scene scene);
    /// The first loaded scene of that name, or an invalid scene.
    static Scene GetSceneByName(std::string_view sceneName);
    static int sceneCount();
    static Scene GetSceneAt(int index);

    /// Back to the one empty start scene (application end and tests).
    static void Reset();
};

}  // namespace Engine
