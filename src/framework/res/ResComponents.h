#pragma once
/// Registers the resource components under the names scenes use ("ZEL.PrefabHolder", "ZEL.ShadersList",
/// "ZEL.TextureDelayLoader", the holders and "TestAssetbundleLoader").
namespace ZEL {

class ResComponents {
public:
    static void Register();
};

}  // namespace ZEL
