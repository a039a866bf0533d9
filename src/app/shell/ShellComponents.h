#pragma once
/// Registers the shell's component types under the names scenes use: "Logo", "LogoAnimation", "Main",
/// "ZEL.CoroutineCom" and "ZEL.UpdateManager".
class ShellComponents {
public:
    static void Register();
};
