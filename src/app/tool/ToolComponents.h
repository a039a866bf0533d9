#pragma once
/// Registers the tool components under the names scenes use: "ZEL.SetLayer".
class ToolComponents {
public:
    static void Register();
};
