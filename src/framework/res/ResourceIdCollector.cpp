/*
 * Keeps a list of resource ids for each owner and gives them back through a callback, which does
 * the actual release. Ids are removed from the list before the callback sees them, so a callback
 * may call into the collector again. Owner 0 is logged and ignored by the changing methods, while
 * Ids just finds no list for it.
 */
#include "framework/res/ResourceIdCollector.h"

#include <algorithm>
#include <utility>

#include "platform/core/Debug.h"

namespace ZEL {

namespace {
bool CheckOwner(int64_t owner) {
    if (owner == 0) {
        Engine::Debug::LogError("wnd is null");
        return false;
    }
    return true;
}
}  // namespace

void ResourceIdCollector::Collect(int64_t owner, int64_t id) {
    if (CheckOwner(owner)) {
        m_Collectors[owner].push_back(id);
    }
}

void ResourceIdCollector::Return(int64_t owner, int64_t id, const std::function<void(int64_t)>& callback) {
    if (!CheckOwner(owner)) {
        return;
    }
    const auto list = m_Collectors.find(owner);
    if (list == m_Collectors.end()) {
        return;
    }
    const auto found = std::ranges::find(list->second, id);
    if (found == list->second.end()) {
        return;
    }
    // One occurrence goes per call: returning 7 from {7, 9, 7} leaves {9, 7}.
    list->second.erase(found);
    if (callback) {
        callback(id);
    }
}

void ResourceIdCollector::ReturnAll(int64_t owner, const std::function<void(int64_t)>& callback) {
    if (!CheckOwner(owner)) {
        return;
    }
    const auto list = m_Collectors.find(owner);
    if (list == m_Collectors.end()) {
        return;
    }
    // Moves the list out first, so ids collected during the callbacks land in a fresh list and do
    // not disturb the loop.
    const std::vector<int64_t> ids = std::exchange(list->second, {});
    if (callback) {
        for (const int64_t id : ids) {
            callback(id);
        }
    }
}

std::vector<int64_t> ResourceIdCollector::Ids(int64_t owner) const {
    const auto list = m_Collectors.find(owner);
    return list == m_Collectors.end() ? std::vector<int64_t>{} : list->second;
}

}  // namespace ZEL
