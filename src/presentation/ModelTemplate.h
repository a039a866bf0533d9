#pragma once
/// Makes the scene object of a presentation asset until the asset loader arrives: the object template of the
/// bundle path in the built-in resources when there is one, else an empty object named after the asset.
#include <string>
#include <string_view>

namespace Engine {
class GameObject;
}

namespace GameDll {

/// The file name of a bundle path without its extension ("effect/hit_slash.jpg" -> "hit_slash").
std::string AssetNameOf(std::string_view abName);
/// A new inactive root object for the bundle path: an instance of the built-in template "<path without
/// extension>.json" when it exists, else an empty object named after the asset.
Engine::GameObject* MakeModelObject(std::string_view abName);

}  // namespace GameDll
