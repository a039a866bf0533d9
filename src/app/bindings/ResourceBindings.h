#pragma once
/// The module's bindings of the resource facades: the two bundle trees ("ZEL.Res.*", "ZEL.UIRes.*"), the
/// shader list ("ShaderManager.*") and pictures on UI images ("ZEL.TextureManager.*").
namespace Script {
class LuaDomain;
}

class ResourceBindings {
public:
    /// Registers the bindings; load callbacks the module passes are called on this domain, which must
    /// outlive them.
    static void Register(Script::LuaDomain& domain);
};
