#pragma once
/// The record a stand-in keeps of what it was asked to do, capped so that a long run does not grow it
/// without end.
#include <cstddef>
#include <utility>
#include <vector>

namespace Engine {

/// Most entries a stand-in journal keeps; when full, its older half is dropped.
inline constexpr size_t JournalLimit = 1024;

/// Appends `entry`, first dropping the older half of a full journal.
template <class T>
void AppendToJournal(std::vector<T>& journal, T entry) {
    if (journal.size() >= JournalLimit) {
        journal.erase(journal.begin(), journal.begin() + static_cast<std::ptrdiff_t>(JournalLimit / 2));
    }
    journal.push_back(std::move(entry));
}

}  // namespace Engine
