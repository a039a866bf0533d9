#include "platform/assets/LocalBundleRequest.h"

#include <string_view>

#include "platform/core/FileIO.h"

namespace Engine {

void LocalBundleRequest::Step() {
    constexpr std::string_view filePrefix = "file://";
    std::string_view uri = options().uri;
    if (uri.starts_with(filePrefix)) {
        uri.remove_prefix(filePrefix.size());
    } else if (uri.find("://") != std::string_view::npos) {
        FailNetwork("no transport for \"" + options().uri + "\"");
        return;
    }
    auto bytes = ReadFileBytes(std::string(uri));
    if (!bytes) {
        FailNetwork("cannot read \"" + std::string(uri) + "\"");
        return;
    }
    // A local file is its own cache: keeping a second copy in memory would only grow the process.
    Succeed(std::move(*bytes), 200, false);
}

}  // namespace Engine
