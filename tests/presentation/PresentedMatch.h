#pragma once
// What the presented-match tests play on: the build's packaged bundles with the main game object and its
// effect root, the UI bundles, and the start-up scene's kept UI tree.
#include <cstdint>
#include <memory>
#include <optional>

#include "MainMatch.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"

namespace PresentedMatch {

inline constexpr std::uint32_t kSeed = HostTest::kGoldenMatchSeed;
inline constexpr std::int64_t kFightId = HostTest::kGoldenMatchFightId;

/// The build's packaged bundle tree with the main game object and its effect root, started before the match.
class PackagedTree {
public:
    PackagedTree();
    ~PackagedTree();
    bool Ready() const { return m_Ready.value_or(false); }

    Engine::GameObject* gameMain = nullptr;

private:
    std::shared_ptr<Engine::ManualClock> m_Clock = std::make_shared<Engine::ManualClock>();
    std::optional<bool> m_Ready;
};

/// The packaged UI tree, started for the windows' and head bars' templates.
class PackagedUiTree {
public:
    PackagedUiTree();
    ~PackagedUiTree();
    bool Ready() const { return m_Ready.value_or(false); }

private:
    std::optional<bool> m_Ready;
};

/// The start-up scene's kept UI tree ("GlobalUI" of the bundled start-up scene), built as the scene builds
/// it; null when the scene has none.
Engine::GameObject* BuildGlobalUi();

}  // namespace PresentedMatch
