#pragma once
/// Builds the bundle or manifest bundle the options describe and writes it atomically (a temporary file
/// renamed over the output), so a failed run never leaves a partial bundle.
#include <string>

#include "PackOptions.h"

namespace BundlePack {

/// True when the output was written; otherwise `error` says why and the output is untouched.
bool Pack(const PackOptions& options, std::string& error);

}  // namespace BundlePack
