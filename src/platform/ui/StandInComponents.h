#pragma once
/// Registers the component types of the camera, physics, renderer and UI stand-ins under the names scenes
/// use ("Camera", "BoxCollider", "RectTransform", "Text", ...).
namespace Engine {

class StandInComponents {
public:
    static void Register();
};

}  // namespace Engine
