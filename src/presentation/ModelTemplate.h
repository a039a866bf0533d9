#pragma once
/// The scene objects of presentation assets: every model, effect and sound template comes out of a bundle of
/// the main tree through the asset loader, and is instantiated here once it has arrived.
#include <string_view>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace ZEL {
struct ResData;
}

namespace GameDll {

/// A new instance of the load result's object template (under parent when given, else a root). None when
/// the load failed or the bundle holds no such template: "资源加载失败" + the bundle path is logged.
Engine::GameObject* InstantiateLoaded(const ZEL::ResData& result, std::string_view abName,
                                      Engine::Transform* parent = nullptr);

}  // namespace GameDll
