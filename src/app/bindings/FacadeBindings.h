#pragma once
/// The module's bindings of the facade and of the presentation utilities, under their full names
/// ("RenderAPI.GetTextByLanId", "ZEL.NumberExtension.ToLargeNum", "GameDll.Tool.ParseInts" ...).
namespace Script {
class LuaDomain;
}

class FacadeBindings {
public:
    /// Registers every binding on the domain. Callbacks the module passes are called on this domain, which
    /// must outlive the counters and ad shows they are given to.
    static void Register(Script::LuaDomain& domain);
};
