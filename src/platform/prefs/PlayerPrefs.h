#pragma once
/// Persistent key-value preferences: int, float and string values in one JSON file in the persistent
/// data folder ("playerprefs.json"), loaded on first use and written atomically (a temporary file
/// renamed over the old one) by Save and when the application ends.
#include <string>
#include <string_view>

namespace Engine {

class PlayerPrefs {
public:
    /// The value of a key, or `fallback` when the key is absent or holds another type.
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    /// Writes the file when something changed; false (and an error, the old file intact) when it could
    /// not be written.
    static bool Save();

    /// The file the preferences live in.
    static std::string FilePath();
    /// Forgets the loaded values without saving, so the next use reads the file again (tests).
    static void Reset();
};

}  // namespace Engine
