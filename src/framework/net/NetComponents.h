#pragma once
/// Makes the networking components known to scenes and templates by name.
namespace ZEL {
struct NetComponents {
    static void Register();
};
}  // namespace ZEL
