#pragma once
/// Registers the resource components under the names scenes use: "ZEL.PrefabHolder", "ZEL.ShadersList".
namespace ZEL {

class ResComponents {
public:
    static void Register();
};

}  // namespace ZEL
