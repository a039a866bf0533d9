#pragma once
/// Runs routines for the module on its own object.
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"

namespace ZEL {

class CoroutineCom : public Engine::Component {
public:
    /// Starts the routine on this component and returns its handle.
    Engine::RoutineHandle OnStartCoroutine(Engine::Routine func);
    /// A routine that runs the routines strictly one after another, logging "Test Ienumerator" + index
    /// after each has finished. The caller starts it.
    Engine::Routine OnIEnumeratorFunc(std::vector<Engine::Routine> func);
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::CoroutineCom, "ZEL.CoroutineCom");
