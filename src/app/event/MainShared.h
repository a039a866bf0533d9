#pragma once
/// What the main component shares with the layers below the shell, which may not include it: the object that
/// carries it and the bundle-mode switch. Main writes both during its start-up and forgets the object at its
/// teardown; the object is held weakly, so a destroyed "GameMain" reads as null.
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace GameDll {

class MainShared {
public:
    /// The scene object "GameMain" that carries Main; null before Main starts and once it is gone.
    static Engine::GameObject* GameMainObject() { return s_GameMainObject.Get(); }
    static void SetGameMainObject(Engine::GameObject* object) {
        s_GameMainObject = Engine::WeakRef<Engine::GameObject>(object);
    }
    /// The application's bundle-mode switch (`Main::m_UseAB`): false until Main's start-up turns it on.
    static bool UseAB() { return s_UseAB; }
    static void SetUseAB(bool useAB) { s_UseAB = useAB; }

private:
    static inline Engine::WeakRef<Engine::GameObject> s_GameMainObject;
    static inline bool s_UseAB = false;
};

}  // namespace GameDll
