/*
 * Gives access to a VariantDictionary through free-standing calls that take the dictionary as a
 * pointer. Each call passes that pointer through Required, so a null dictionary throws
 * std::invalid_argument instead of being treated as empty.
 */
#include <stdexcept>

#include "app/facade/RenderAPI.h"
#include "app/facade/VariantDictionary.h"
#include "app/hotfix/HotFixSlot.h"

namespace {

// A template so that one check serves both const and mutable dictionaries: the constness of the
// pointer carries over to the reference.
template <class Dictionary>
Dictionary& Required(Dictionary* dic) {
    if (dic == nullptr)
        throw std::invalid_argument("a dictionary is required");
    return *dic;
}

}  // namespace

int32_t RenderAPI::DicGetCount(const VariantDictionary* dic) {
    TM_HOTFIX_SLOT(RenderAPI, DicGetCount, nullptr, dic);
    return Required(dic).Count();
}

void RenderAPI::DicForeach(const VariantDictionary* dic,
                           const std::function<bool(const Variant&, const Variant&)>& call) {
    // The callback may change the dictionary: walk a copy of the entries.
    const std::vector<std::pair<Variant, Variant>> entries = Required(dic).Entries();
    // Returning false from the callback ends the walk. Entries the callback adds are not visited,
    // and ones it removes still are.
    for (const auto& [key, value] : entries) {
        if (!call(key, value))
            return;
    }
}

void RenderAPI::DicAdd(VariantDictionary* dic, const Variant& key, const Variant& value) {
    TM_HOTFIX_SLOT(RenderAPI, DicAdd, nullptr, dic, key, value);
    Required(dic).Add(key, value);
}

void RenderAPI::DicRemove(VariantDictionary* dic, const Variant& key) {
    TM_HOTFIX_SLOT(RenderAPI, DicRemove, nullptr, dic, key);
    Required(dic).Remove(key);
}

Variant RenderAPI::DicGetValue(const VariantDictionary* dic, const Variant& key) {
    TM_HOTFIX_SLOT(RenderAPI, DicGetValue, nullptr, dic, key);
    // A missing key gives a default Variant, which looks the same as a stored default one; use
    // DicContainsKey to tell them apart.
    return Required(dic).Find(key).value_or(Variant{});
}

bool RenderAPI::DicContainsKey(const VariantDictionary* dic, const Variant& key) {
    TM_HOTFIX_SLOT(RenderAPI, DicContainsKey, nullptr, dic, key);
    return Required(dic).ContainsKey(key);
}
