/*
 * Loads a canvas's authored settings from JSON, turning the render mode's name into its enum value
 * and the camera reference into a camera component.
 */
#include "platform/ui/Canvas.h"

#include <string>

#include "platform/core/AuthoredFields.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObjectBuilder.h"
#include "platform/render/Camera.h"

namespace Engine {

void Canvas::Deserialize(const nlohmann::json& fields) {
    // A missing or non-string mode is passed over silently; an unknown name is logged, and
    // renderMode then keeps the value it had.
    if (const nlohmann::json* mode = Authored::Find(fields, "renderMode");
        mode != nullptr && mode->is_string()) {
        const std::string name = mode->get<std::string>();
        if (name == "ScreenSpaceOverlay")
            renderMode = RenderMode::ScreenSpaceOverlay;
        else if (name == "ScreenSpaceCamera")
            renderMode = RenderMode::ScreenSpaceCamera;
        else if (name == "WorldSpace")
            renderMode = RenderMode::WorldSpace;
        else
            Debug::LogError("Canvas on \"" + gameObject()->name() + "\": unknown render mode " + name);
    }
    // The reference leads to an object, so the camera is looked up on that object. When it does
    // not resolve, worldCamera stays as it was.
    if (const nlohmann::json* camera = Authored::Find(fields, "worldCamera"))
        if (GameObject* holder = ObjectBuilder::ResolveReference(*camera))
            worldCamera = holder->GetComponent<Camera>();
    Authored::Read(fields, "sortingOrder", sortingOrder);
    Authored::Read(fields, "scaleFactor", scaleFactor);
}

}  // namespace Engine
