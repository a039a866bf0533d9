#pragma once
/// Stand-in of the second ad network's SDK: placements that are ready or not, and shows that finish with
/// a result. No traffic: readiness and results are set by whoever drives the stand-in.
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Engine::Sdk {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

class PlacementAdNetwork {
public:
    /// The placement used when none is named.
    static constexpr const char* DefaultPlacement = "defaultZone";

    static bool IsSupported();
    static void SetSupported(bool supported);
    static void Initialize(const std::string& gameId, bool testMode);
    static bool IsInitialized();
    static bool IsReady(const std::string& placementId);
    static void SetReady(const std::string& placementId, bool ready);
    /// Shows an ad; onFinished runs when the SDK reports the end of the show.
    static void Show(const std::string& placementId, std::function<void(ShowResult)> onFinished);
    /// Placements shown so far, in order (the latest `JournalLimit` at most).
    static const std::vector<std::string>& Shown();
    /// The SDK reports the end of the last show.
    static void DeliverShowResult(ShowResult result);
    static void Reset();
};

}  // namespace Engine::Sdk
