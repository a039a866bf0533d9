/*
 * Passes a named call with optional text to platform code and hands the answer back as plain text.
 * callFunc chooses the route at run time: the Java class through AndroidBridge on Android,
 * ZWindowsClass otherwise. The stubs match the method name and answer nullopt for names they do
 * not know, which callFunc turns into "".
 */
#include "app/util/CallPlatform.h"

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/sdk/android/AndroidBridge.h"

namespace ZEL {

std::string CallPlatform::callFunc(std::string methodName, std::optional<std::string> strData) {
    TM_HOTFIX_SLOT(ZEL::CallPlatform, callFunc, nullptr, methodName, strData);
    std::optional<std::string> answer;
    try {
        if (Engine::Application::Platform() == Engine::RuntimePlatform::Android) {
            auto androidClass = Engine::AndroidBridge::FindClass(Engine::AndroidBridge::AppClassName);
            if (!androidClass) {
                Engine::Debug::LogWarning("没有找到平台代码");
                return "";
            }
            answer = androidClass->CallStatic(methodName, strData);
        } else {
            // Taken on every platform that is not Android; ZIOSClass is not consulted here.
            answer = ZWindowsClass::CallPlatform(methodName, strData);
        }
    } catch (const Engine::AndroidBridgeError& error) {
        Engine::Debug::LogWarning(
            "没有找到com.ostrevan.test."
            "ZAndroidClass，注意可能是android平台代码没有，但是这几乎不影响游戏，测试期间不会用到该代码" +
            std::string(error.what()) + "\n" + error.StackTrace());
        return "";
    }
    return answer.value_or("");
}

std::optional<std::string> ZWindowsClass::CallPlatform(std::string methodName,
                                                       std::optional<std::string> strData) {
    TM_HOTFIX_SLOT(ZEL::ZWindowsClass, CallPlatform, nullptr, methodName, strData);
    // The match is exact and case-sensitive, so "disksize" yields nullopt.
    if (methodName == "DiskSize") {
        return DiskSize();
    }
    return std::nullopt;
}

std::string ZWindowsClass::DiskSize() {
    TM_HOTFIX_SLOT(ZEL::ZWindowsClass, DiskSize, nullptr);
    // The product is computed in int: 524288000 fits below 2147483647, but a factor of 2048 or
    // more in place of 500 would overflow unless a wider type is used.
    return std::to_string(500 * 1024 * 1024);
}

std::optional<std::string> ZIOSClass::CallPlatform(std::string methodName,
                                                   std::optional<std::string> strData) {
    TM_HOTFIX_SLOT(ZEL::ZIOSClass, CallPlatform, nullptr, methodName, strData);
    if (methodName == "DiskSize") {
        return DiskSize();
    }
    return std::nullopt;
}

std::string ZIOSClass::DiskSize() {
    TM_HOTFIX_SLOT(ZEL::ZIOSClass, DiskSize, nullptr);
    // Also an int product, with the same upper limit as in ZWindowsClass.
    return std::to_string(500 * 1024 * 1024);
}

}  // namespace ZEL
