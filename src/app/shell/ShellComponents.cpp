/*
 * Ties the shell's component classes to the names found in scene data through the engine's
 * component registry. The strings must match the scenes exactly, so a class can be renamed freely
 * but its string cannot.
 */
#include "app/shell/ShellComponents.h"

#include "app/shell/CoroutineCom.h"
#include "app/shell/Logo.h"
#include "app/shell/LogoAnimation.h"
#include "app/shell/Main.h"
#include "framework/patch/UpdateManager.h"
#include "platform/core/ComponentRegistry.h"

void ShellComponents::Register() {
    Engine::ComponentRegistry::Register<Logo>("Logo");
    Engine::ComponentRegistry::Register<LogoAnimation>("LogoAnimation");
    Engine::ComponentRegistry::Register<Main>("Main");
    Engine::ComponentRegistry::Register<ZEL::CoroutineCom>("ZEL.CoroutineCom");
    Engine::ComponentRegistry::Register<ZEL::UpdateManager>("ZEL.UpdateManager");
}
