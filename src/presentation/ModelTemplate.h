#pragma once
/// The scene objects of presentation assets: every model, effect and sound template comes out of a bundle of
/// the main tree through the asset loader, and is instantiated here once it has arrived.
#include <string_view>

#include "framework/res/ResTypes.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace GameDll {

/// A new instance of the load result's object template (under parent when given, else a root). None when
/// the load failed or the bundle holds no such template: "资源加载失败" + the bundle path is logged.
Engine::GameObject* InstantiateLoaded(const ZEL::ResData& result, std::string_view abName,
                                      Engine::Transform* parent = nullptr);

/// Gives a load handle of the main tree back, cancelling a load still pending, and clears it; nothing for
/// none.
void ReleaseLoad(ABRequestPtr& handle);

}  // namespace GameDll
