#pragma once
/// The names of HTTP status codes that a failed request reports ("NoContent" for 204).
#include <string>

namespace ZEL {

/// The status's name, or its decimal code when it has none.
std::string HttpStatusName(long status);

}  // namespace ZEL
