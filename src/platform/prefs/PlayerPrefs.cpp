/*
 * Keeps preferences in one process-wide map that is filled from a JSON file on first access and
 * written back on request. Reads, writes and deletions go through the same lazy load, so changes
 * are made on top of the saved values. Changes set a dirty flag, which Save uses to skip needless
 * writes and clears only on success. Each value carries its type, both in memory and in the file,
 * and a read as another type gives the fallback. There is no locking here, so concurrent callers
 * must arrange their own.
 */
#include "platform/prefs/PlayerPrefs.h"

#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/FileIO.h"

namespace Engine {

namespace {
using Value = std::variant<int, float, std::string>;

struct PrefsState {
    bool loaded = false;
    bool dirty = false;
    // The transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, Value, std::less<>> values;
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

bool FitsInt(const nlohmann::json& value) {
    // Unsigned numbers must be tested first, because is_number_integer is true for them too. Read
    // as int64_t, 18446744073709551615 would become -1 and pass the range check.
    if (value.is_number_unsigned()) {
        return value.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
    }
    if (value.is_number_integer()) {
        const int64_t number = value.get<int64_t>();
        return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
    }
    return false;
}

/// File form: {"<key>": {"int": 1} | {"float": 0.5} | {"string": "text"}, ...}
void LoadFile(PrefsState& state) {
    // Set before any reading, so a missing or unreadable file is tried once and not again on each
    // access.
    state.loaded = true;
    if (Application::PersistentDataPath().empty()) {
        return;  // no persistent folder: nothing saved before
    }
    const auto text = ReadFileBytes(PlayerPrefs::FilePath());
    if (!text) {
        return;  // no preferences saved yet
    }
    // With exceptions turned off, bad text gives a discarded value instead of a throw.
    const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Debug::LogError("Preferences file \"" + PlayerPrefs::FilePath() + "\" is unreadable; starting empty");
        return;
    }
    for (const auto& [key, entry] : root.items()) {
        // An entry must hold exactly one type name with a fitting value. Anything else falls
        // through to the warning and costs only that key.
        if (entry.is_object() && entry.size() == 1) {
            if (entry.contains("int") && FitsInt(entry["int"])) {
                state.values[key] = entry["int"].get<int>();
                continue;
            }
            // Whole numbers pass as well, so {"float": 1} loads as 1.0.
            if (entry.contains("float") && entry["float"].is_number()) {
                state.values[key] = entry["float"].get<float>();
                continue;
            }
            if (entry.contains("string") && entry["string"].is_string()) {
                state.values[key] = entry["string"].get<std::string>();
                continue;
            }
        }
        Debug::LogWarning("Preferences file: key \"" + key + "\" has a malformed value and was skipped");
    }
}

PrefsState& Loaded() {
    PrefsState& state = State();
    if (!state.loaded) {
        LoadFile(state);
    }
    return state;
}

// Null stands for both an absent key and a value of another type, so the getters need one check.
// The pointer leads into the map, so it must be used before the key is changed or erased.
template <class T>
const T* Find(std::string_view key) {
    const auto& values = Loaded().values;
    const auto found = values.find(key);
    return found == values.end() ? nullptr : std::get_if<T>(&found->second);
}

void Store(std::string_view key, Value value) {
    // Loading first matters: a later load could overwrite the new value with the one in the file.
    PrefsState& state = Loaded();
    // Replaces the value together with its type, so SetFloat on an int key makes GetInt return its
    // fallback from then on.
    state.values[std::string(key)] = std::move(value);
    state.dirty = true;
}
}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int fallback) {
    const int* value = Find<int>(key);
    return value != nullptr ? *value : fallback;
}

float PlayerPrefs::GetFloat(std::string_view key, float fallback) {
    const float* value = Find<float>(key);
    return value != nullptr ? *value : fallback;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
    const std::string* value = Find<std::string>(key);
    return value != nullptr ? *value : std::string(fallback);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store(key, std::string(value));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    const auto& values = Loaded().values;
    return values.find(key) != values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    PrefsState& state = Loaded();
    const auto found = state.values.find(key);
    // Deleting an absent key leaves the flag alone and causes no write.
    if (found != state.values.end()) {
        state.values.erase(found);
        state.dirty = true;
    }
}

void PlayerPrefs::DeleteAll() {
    PrefsState& state = Loaded();
    state.values.clear();
    state.dirty = true;
}

bool PlayerPrefs::Save() {
    // Uses State and not Loaded, since preferences that were never touched have nothing to save
    // and need no file read.
    PrefsState& state = State();
    if (!state.loaded || !state.dirty) {
        return true;
    }
    if (Application::PersistentDataPath().empty()) {
        Debug::LogError("Preferences not saved: no persistent data folder is set");
        return false;
    }
    nlohmann::json root = nlohmann::json::object();
    for (const auto& [key, value] : state.values) {
        if (const int* number = std::get_if<int>(&value)) {
            // The nested braces make a one-member object, such as {"int": 5}, which is the form
            // LoadFile accepts.
            root[key] = {{"int", *number}};
        } else if (const float* real = std::get_if<float>(&value)) {
            root[key] = {{"float", *real}};
        } else {
            root[key] = {{"string", std::get<std::string>(value)}};
        }
    }
    std::string error;
    if (!WriteFileAtomically(FilePath(), root.dump(1), error)) {
        Debug::LogError("Preferences could not be written: " + error);
        return false;
    }
    // Reached only after a successful write; a failed one stays dirty, so a later Save tries
    // again.
    state.dirty = false;
    return true;
}

std::string PlayerPrefs::FilePath() {
    return (std::filesystem::path(Application::PersistentDataPath()) / "playerprefs.json").string();
}

void PlayerPrefs::Reset() {
    State() = PrefsState{};
}

}  // namespace Engine
