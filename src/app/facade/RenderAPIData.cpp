/*
 * Offers plain data helpers: enum lookups, reading text lines, operations on VariantArray lists,
 * and small geometry conversions. The list methods work on the caller's own array and keep no
 * state between calls, so changes made by one are seen by the next.
 */
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "app/facade/RenderAPI.h"
#include "app/facade/TextFileReader.h"
#include "app/hotfix/HotFixSlot.h"
#include "app/util/EnumNames.h"
#include "platform/physics/Collider.h"

std::vector<int64_t> RenderAPI::GetEnumValues(std::string_view enumType) {
    TM_HOTFIX_SLOT(RenderAPI, GetEnumValues, nullptr, enumType);
    return EnumNames::GetValues(enumType);
}

std::optional<std::string> RenderAPI::GetEnumString(std::string_view enumType, int64_t value) {
    TM_HOTFIX_SLOT(RenderAPI, GetEnumString, nullptr, enumType, value);
    return EnumNames::GetName(enumType, value);
}

// Both layers of optional come straight from ReadTextFileLines, so a caller has to test the result
// as a whole and then each line before using it.
std::optional<std::vector<std::optional<std::string>>> RenderAPI::ReadTxtFile(
    const std::string& fileFullName) {
    return GameDll::ReadTextFileLines(fileFullName);
}

int32_t RenderAPI::GetListCount(const VariantArray& list) {
    TM_HOTFIX_SLOT(RenderAPI, GetListCount, nullptr, list);
    return static_cast<int32_t>(list.size());
}

Variant RenderAPI::GetListItem(const VariantArray& list, int32_t index) {
    TM_HOTFIX_SLOT(RenderAPI, GetListItem, nullptr, list, index);
    // For a list of three items 0, 1 and 2 are accepted, while -1 and 3 throw; on an empty list
    // every index throws.
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        throw std::out_of_range("GetListItem index " + std::to_string(index) + " outside a list of " +
                                std::to_string(list.size()));
    }
    return list[static_cast<size_t>(index)];
}

void RenderAPI::ClearListItem(VariantArray& list) {
    list.clear();
}

VariantArray& RenderAPI::AddListItem(VariantArray& list, const Variant& item) {
    list.push_back(item);
    return list;
}

VariantArray& RenderAPI::AddListItemRange(VariantArray& destList, const VariantArray* srcList) {
    if (srcList != nullptr) {
        // srcList may be destList itself, and inserting a container's own range into it is not
        // allowed because growth can invalidate the iterators. With the copy, appending [1, 2] to
        // itself gives [1, 2, 1, 2].
        const VariantArray copy(*srcList);
        destList.insert(destList.end(), copy.begin(), copy.end());
    }
    return destList;
}

// Sorts in place by exchange: after each pass of i, position i holds the smallest remaining item.
// [3, 1, 2] becomes [1, 3, 2] and then [1, 2, 3]. Equal items may change their order, and the
// comparisons grow with the square of the length. An empty compareFunc leaves the list as it is.
void RenderAPI::ListItemSort(VariantArray& list,
                             const std::function<int32_t(const Variant&, const Variant&)>& compareFunc) {
    if (list.size() < 2 || !compareFunc)
        return;
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        for (size_t j = i + 1; j < list.size(); ++j) {
            if (compareFunc(list[i], list[j]) > 0)
                std::swap(list[i], list[j]);
        }
    }
}

VInt3 RenderAPI::Vec2VInt(Engine::Vector3 pos) {
    return VInt3(Float3{pos.x, pos.y, pos.z});
}

Engine::Vector3 RenderAPI::GetColliderHit(Engine::Vector3 startPos, Engine::Vector3 endPos,
                                          const Engine::Collider* collider) {
    TM_HOTFIX_SLOT(RenderAPI, GetColliderHit, nullptr, startPos, endPos, collider);
    if (IsNull(collider))
        return endPos;
    const Engine::Bounds box = collider->bounds();
    const Engine::Vector3 lo = box.min(), hi = box.max();
    // Clamping each axis gives the point of the box nearest to startPos. With a box from 0 to 2 on
    // each axis, (5, 1, -3) gives (2, 1, 0); a start inside the box comes back unchanged. endPos
    // matters only when the collider is absent.
    return {std::clamp(startPos.x, lo.x, hi.x), std::clamp(startPos.y, lo.y, hi.y),
            std::clamp(startPos.z, lo.z, hi.z)};
}
