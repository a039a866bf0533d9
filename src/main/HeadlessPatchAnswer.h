#pragma once
/// In headless runs nobody sits at the patch window: this plays the person who accepts the update. Each
/// frame it clicks the first button of the window's shown dialog ("更新" for an update), and once the
/// patcher waits in its exit dialog (an error, or a newer application needed) it ends the run, as that
/// person would after reading the error; the patcher's failure notice has set the status by then. Once the
/// patcher has handed over and gone, there is nothing more to answer and it switches itself off.
#include "platform/core/Component.h"

namespace ZEL {
class UpdateManager;
}

namespace Launcher {

class HeadlessPatchAnswer : public Engine::Component {
public:
    void Update() override;

private:
    Engine::WeakRef<ZEL::UpdateManager> m_Patcher;
    bool m_PatcherSeen = false;
};

}  // namespace Launcher
