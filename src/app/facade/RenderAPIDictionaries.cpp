#include "app/facade/RenderAPI.h"
#include "app/facade/VariantDictionary.h"
#include "app/hotfix/HotFixSlot.h"

int32_t RenderAPI::DicGetCount(const VariantDictionary& dic) {
    return dic.Count();
}

void RenderAPI::DicForeach(const VariantDictionary& dic,
                           const std::function<bool(const Variant&, const Variant&)>& call) {
    // The callback may change the dictionary: walk a copy of the entries.
    const std::vector<std::pair<Variant, Variant>> entries = dic.Entries();
    for (const auto& [key, value] : entries) {
        if (!call(key, value))
            return;
    }
}

void RenderAPI::DicAdd(VariantDictionary& dic, const Variant& key, const Variant& value) {
    dic.Add(key, value);
}

void RenderAPI::DicRemove(VariantDictionary& dic, const Variant& key) {
    dic.Remove(key);
}

Variant RenderAPI::DicGetValue(const VariantDictionary& dic, const Variant& key) {
    return dic.Find(key).value_or(Variant{});
}

bool RenderAPI::DicContainsKey(const VariantDictionary& dic, const Variant& key) {
    return dic.ContainsKey(key);
}
