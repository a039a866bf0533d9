#pragma once
/// Per owner (a window of the module, by its id), the resource ids it has loaded, so that it can hand them
/// all back when it closes. Owner id 0 stands for no owner.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace ZEL {

class ResourceIdCollector {
public:
    /// Appends the id to the owner's list (the same id may be collected twice).
    void Collect(int64_t owner, int64_t id);
    /// Removes the first occurrence of the id and calls back with it; nothing when the owner lacks it.
    void Return(int64_t owner, int64_t id, const std::function<void(int64_t)>& callback);
    /// Calls back with every id in collection order and empties the owner's list.
    void ReturnAll(int64_t owner, const std::function<void(int64_t)>& callback);
    /// The owner's ids in collection order.
    std::vector<int64_t> Ids(int64_t owner) const;

private:
    std::map<int64_t, std::vector<int64_t>> m_Collectors;
};

}  // namespace ZEL
