/*
 * Stands in for Android-side classes with a table of named methods, guarded by one mutex.
 * FindClass looks a class up and hands out a handle, and CallStatic on that handle records the
 * call and runs the method. Tests of the attached flag happen in FindClass alone, so handles
 * already given out keep working after detaching.
 */
#include "platform/sdk/android/AndroidBridge.h"

#include <mutex>

#include "platform/core/BoundedJournal.h"

namespace Engine {

namespace {
struct BridgeState {
    bool attached = true;
    std::map<std::string, std::map<std::string, AndroidStaticMethod>> classes;
    std::vector<AndroidCall> calls;
};

std::map<std::string, AndroidStaticMethod> AppClassMethods() {
    return {
        {"DiskSize",
         [](const std::optional<std::string>&) { return std::optional<std::string>("524288000"); }},
        {"Push", [](const std::optional<std::string>&) { return std::optional<std::string>(""); }},
    };
}

BridgeState MakeDefaultState() {
    BridgeState state;
    state.classes[AndroidBridge::AppClassName] = AppClassMethods();
    return state;
}

// Guards all access to State(). It is not recursive, so code holding it must not call another
// bridge method.
std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}

BridgeState& State() {
    static BridgeState state = MakeDefaultState();
    return state;
}
}  // namespace

std::optional<std::string> AndroidJavaClass::CallStatic(const std::string& method,
                                                        const std::optional<std::string>& argument) const {
    {
        // The lock covers just the recording, so the method called below may itself use the
        // bridge. Calls to unknown methods are recorded too, since the lookup comes afterwards.
        std::lock_guard lock(Mutex());
        AppendToJournal(State().calls, AndroidCall{m_Name, method, argument});
    }
    auto it = m_Methods.find(method);
    if (it == m_Methods.end()) {
        throw AndroidBridgeError(
            "java.lang.NoSuchMethodError: no static method \"" + method + "\" in " + m_Name,
            "  at " + m_Name + "." + method + "(Native Method)");
    }
    return it->second(argument);
}

std::shared_ptr<AndroidJavaClass> AndroidBridge::FindClass(const std::string& name) {
    std::lock_guard lock(Mutex());
    // Tested before the lookup: while detached, even an unknown name gives null rather than an
    // exception.
    if (!State().attached) {
        return nullptr;
    }
    auto it = State().classes.find(name);
    if (it == State().classes.end()) {
        throw AndroidBridgeError("java.lang.ClassNotFoundException: " + name,
                                 "  at java.lang.Class.forName(Native Method)");
    }
    // The handle gets its own copy of the method table, so replacing or removing the class later
    // does not affect it.
    return std::make_shared<AndroidJavaClass>(name, it->second);
}

void AndroidBridge::InstallClass(const std::string& name,
                                 std::map<std::string, AndroidStaticMethod> methods) {
    std::lock_guard lock(Mutex());
    State().classes[name] = std::move(methods);
}

void AndroidBridge::RemoveClass(const std::string& name) {
    std::lock_guard lock(Mutex());
    State().classes.erase(name);
}

void AndroidBridge::SetAttached(bool attached) {
    std::lock_guard lock(Mutex());
    State().attached = attached;
}

// Returns a copy made under the lock, which later calls cannot change.
std::vector<AndroidCall> AndroidBridge::Calls() {
    std::lock_guard lock(Mutex());
    return State().calls;
}

void AndroidBridge::Reset() {
    std::lock_guard lock(Mutex());
    // Rebuilds the default state, so installed classes vanish and a removed or replaced app class
    // comes back.
    State() = MakeDefaultState();
}

}  // namespace Engine
