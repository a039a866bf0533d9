#pragma once
/// The module's bindings of the render objects: the factory ("GameDll.UResourceFactory.New_EntityObject")
/// and the operations of the render-object classes ("GameDll.UResource.*", "GameDll.UEntity.*",
/// "GameDll.UEffect.*", "GameDll.UBullet.*", "GameDll.USimpleEff.*"). The module holds a render object as the
/// id the factory gave, looked up on every call; after "GameDll.UResource.Destroy" the id finds nothing.
namespace Script {
class LuaDomain;
}

class RenderObjectBindings {
public:
    /// Registers the operations; render objects a previous module left are destroyed first.
    static void Register(Script::LuaDomain& domain);
    /// Destroys every render object the module made (the module's teardown).
    static void Clear();
};
