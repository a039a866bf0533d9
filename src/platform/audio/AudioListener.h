#pragma once
/// The ear of the scene: the stand-in records every switch of a listener (on or off, by object name), so a
/// test can tell which one the battle is heard through.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace Engine {

class AudioListener final : public Component {
public:
    struct Switch {
        std::string object;
        bool enabled = false;
    };

    /// Enables or disables the listener and records the switch.
    void SetListening(bool enabled);

    /// The enabled listener on an active object that was enabled last; null when there is none.
    static AudioListener* Current();
    /// Switches made since the last ClearJournal (the latest `JournalLimit` at most).
    static const std::vector<Switch>& Journal();
    static void ClearJournal();

    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace Engine
