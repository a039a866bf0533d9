#pragma once
/// The bridge to the app's Android-side classes. Off the phone this is a recording stand-in: classes and
/// their static methods are installed by name, the latest calls are recorded, and a missing class or method
/// fails the way the platform does (an AndroidBridgeError carrying the platform's stack trace).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

/// A failure on the platform side; `what()` is the platform's message, StackTrace() its trace.
class AndroidBridgeError : public std::runtime_error {
public:
    AndroidBridgeError(const std::string& message, std::string stackTrace)
        : std::runtime_error(message), m_StackTrace(std::move(stackTrace)) {}
    const std::string& StackTrace() const { return m_StackTrace; }

private:
    std::string m_StackTrace;
};

/// A static method of an Android-side class: takes one text or none, returns text or null.
using AndroidStaticMethod =
    std::function<std::optional<std::string>(const std::optional<std::string>& argument)>;

/// A handle on one Android-side class.
class AndroidJavaClass {
public:
    AndroidJavaClass(std::string name, std::map<std::string, AndroidStaticMethod> methods)
        : m_Name(std::move(name)), m_Methods(std::move(methods)) {}
    const std::string& Name() const { return m_Name; }
    /// Calls a static method with one text argument, or with none when `argument` is empty. Throws
    /// AndroidBridgeError when the class has no such method.
    std::optional<std::string> CallStatic(const std::string& method,
                                          const std::optional<std::string>& argument) const;

private:
    std::string m_Name;
    std::map<std::string, AndroidStaticMethod> m_Methods;
};

/// One recorded call.
struct AndroidCall {
    std::string className;
    std::string method;
    std::optional<std::string> argument;
};

class AndroidBridge {
public:
    /// The app's own class, installed by default with "DiskSize" (free kilobytes) and "Push".
    static constexpr const char* AppClassName = "com.ostrevan.tarnmoor.ZAndroidClass";

    /// A handle on the named class; null when the bridge is detached; throws AndroidBridgeError when no
    /// class of that name exists.
    static std::shared_ptr<AndroidJavaClass> FindClass(const std::string& name);

    /// Installs or replaces a class (stand-in control).
    static void InstallClass(const std::string& name, std::map<std::string, AndroidStaticMethod> methods);
    static void RemoveClass(const std::string& name);
    /// Detached: FindClass hands out no handle at all.
    static void SetAttached(bool attached);
    /// The calls made since the last Reset, in order (the latest `JournalLimit` at most).
    static std::vector<AndroidCall> Calls();
    /// Back to the default classes, attached, no recorded calls.
    static void Reset();
};

}  // namespace Engine
