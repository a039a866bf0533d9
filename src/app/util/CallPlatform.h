#pragma once
/// The bridge to the native platform side: named calls that take one text (or none) and answer text.
#include <optional>
#include <string>

#include "app/hotfix/HotFixTypeName.h"

namespace ZEL {

class CallPlatform {
public:
    /// On Android the app's Android-side class answers; elsewhere the desktop stub. Never fails: a missing
    /// class or method is logged as a warning and answers "", as does a null answer.
    static std::string callFunc(std::string methodName, std::optional<std::string> strData);
};

/// The desktop stub of the platform side.
class ZWindowsClass {
public:
    /// "DiskSize" answers DiskSize(); any other name answers null.
    static std::optional<std::string> CallPlatform(std::string methodName,
                                                   std::optional<std::string> strData);
    /// The free disk space the stub reports: "524288000" (500 x 1024 x 1024).
    static std::string DiskSize();
};

/// The iOS stub: the same as the desktop one; only the module calls it.
class ZIOSClass {
public:
    static std::optional<std::string> CallPlatform(std::string methodName,
                                                   std::optional<std::string> strData);
    static std::string DiskSize();
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::CallPlatform, "ZEL.CallPlatform");
TM_HOTFIX_TYPE_NAME(ZEL::ZWindowsClass, "ZEL.ZWindowsClass");
TM_HOTFIX_TYPE_NAME(ZEL::ZIOSClass, "ZEL.ZIOSClass");
