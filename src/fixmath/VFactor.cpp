/*
 * Converts a ratio to a float or text, shrinks its terms and hashes them as stored.
 */
#include "fixmath/VFactor.h"

#include "fixmath/NumberText.h"

float VFactor::single() const {
    return static_cast<float>(static_cast<double>(nom) / static_cast<double>(den));
}

void VFactor::strip() {
    while ((nom & mask_) > upper_ && (den & mask_) > upper_) {
        const std::int64_t nextNom = nom >> 1;
        const std::int64_t nextDen = den >> 1;
        // An arithmetic shift leaves -1 at -1, so without this exit two negative terms would loop
        // forever.
        if (nextNom == nom && nextDen == den) {
            return;
        }
        nom = nextNom;
        den = nextDen;
    }
}

std::int32_t VFactor::GetHashCode() const {
    const auto fold = [](std::int64_t v) {
        const auto bits = static_cast<std::uint64_t>(v);
        return static_cast<std::uint32_t>(bits) ^ static_cast<std::uint32_t>(bits >> 32);
    };
    // The factor 31 keeps equal terms from cancelling: otherwise 5/5 and 7/7 would both hash to 0.
    return static_cast<std::int32_t>(fold(nom) ^ (fold(den) * 31u));
}

std::string VFactor::ToString() const {
    return NumberText::FormatSingle(single());
}
