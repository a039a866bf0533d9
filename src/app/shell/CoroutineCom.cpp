/*
 * Starts routines on this component, singly or as a chain in which each routine is awaited before
 * the next one starts.
 */
#include "app/shell/CoroutineCom.h"

#include <string>

#include "platform/core/Debug.h"

namespace ZEL {

Engine::RoutineHandle CoroutineCom::OnStartCoroutine(Engine::Routine func) {
    return StartCoroutine(std::move(func));
}

Engine::Routine CoroutineCom::OnIEnumeratorFunc(std::vector<Engine::Routine> func) {
    for (size_t i = 0; i < func.size(); ++i) {
        const Engine::RoutineHandle handle = OnStartCoroutine(std::move(func[i]));
        // Suspends until routine i ends; index 0 is logged before routine 1 starts.
        co_await handle;
        Engine::Debug::Log("Test Ienumerator" + std::to_string(i));
    }
}

}  // namespace ZEL
