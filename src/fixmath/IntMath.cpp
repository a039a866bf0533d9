/*
 * Computes sines, cosines and arccosines from lookup tables, and square roots and atan2 through a
 * native library. Angles and ratios come in as a numerator and a denominator, are turned into a
 * table index with integer arithmetic alone, and go out as a VFactor. The native calls look up
 * their entry once and keep its address in a function-local static. If the lookup throws, that
 * static stays uninitialised and the next call tries again.
 */
#include "fixmath/IntMath.h"

#include <string>

#include "fixmath/LookupTables.h"
#include "fixmath/NativeLibrary.h"
#include "platform/core/Debug.h"

namespace {

/// The one native library of the maths set; loaded at the first call of one of its entries.
NativeLibrary& MathLibrary() {
    // Construction stores the name and opens nothing, so code that uses the tables alone never
    // needs the library file.
    static NativeLibrary library(IntMath::INTMATHDLL);
    return library;
}

/// The record of two int64 that the native library returns by address and keeps.
struct NativeRatio {
    // The order and width of the two fields are a binary contract with the native code: swapping
    // them would invert the ratios read.
    std::int64_t nom;
    std::int64_t den;
};

/// The angle nom / den in 4096ths of a turn, truncated toward zero, wrapped into the table.
std::int32_t TableIndex(std::int64_t nom, std::int64_t den) {
    const std::int64_t numerator = Wrap::Mul64(SinCosLookupTable::NOM_MUL, nom);
    // 62832 is twice the 31416 of VFactor::pi, a full turn over 10000.
    const std::int64_t divisor = Wrap::Mul64(62832, den);
    // A zero denominator gives index 0 instead of a division by zero.
    const std::int64_t quotient = divisor == 0 ? 0 : Wrap::Div64(numerator, divisor);
    // The mask also wraps negative angles: a quotient of -1 has all bits set and lands on MASK,
    // the last entry.
    return static_cast<std::int32_t>(quotient) & SinCosLookupTable::MASK;
}

}  // namespace

VFactor IntMath::sin(std::int64_t nom, std::int64_t den) {
    return VFactor(SinCosLookupTable::sin_table[TableIndex(nom, den)], SinCosLookupTable::FACTOR);
}

VFactor IntMath::cos(std::int64_t nom, std::int64_t den) {
    return VFactor(SinCosLookupTable::cos_table[TableIndex(nom, den)], SinCosLookupTable::FACTOR);
}

void IntMath::sincos(VFactor& s, VFactor& c, std::int64_t nom, std::int64_t den) {
    const std::int32_t index = TableIndex(nom, den);
    s = VFactor(SinCosLookupTable::sin_table[index], SinCosLookupTable::FACTOR);
    c = VFactor(SinCosLookupTable::cos_table[index], SinCosLookupTable::FACTOR);
}

// The terms of angle are passed by value before s or c is written, so angle may be the same object
// as either.
void IntMath::sincos(VFactor& s, VFactor& c, const VFactor& angle) {
    sincos(s, c, angle.nom, angle.den);
}

VFactor IntMath::acos(std::int64_t nom, std::int64_t den) {
    // Maps the cosine to a table position: -1 gives index 0, and 0 gives HALF_COUNT.
    const auto q = static_cast<std::int32_t>(Divide(Wrap::Mul64(AcosLookupTable::HALF_COUNT, nom), den));
    std::int32_t index = Wrap::Add32(AcosLookupTable::HALF_COUNT, q);
    if (index < 0) {
        index = 0;
    } else if (index > AcosLookupTable::COUNT) {
        // COUNT itself is a valid index, so the table needs COUNT + 1 entries.
        index = AcosLookupTable::COUNT;
    }
    return VFactor(AcosLookupTable::table[index], SinCosLookupTable::FACTOR);
}

VFactor IntMath::atan2(std::int32_t y, std::int32_t x) {
    using Entry = const NativeRatio* (*)(std::int32_t, std::int32_t);
    static const Entry entry = MathLibrary().EntryAs<Entry>("IntMath_atan2");
    // The native entry takes y before x. The record belongs to the library, so its terms are
    // copied out at once.
    const NativeRatio* record = entry(y, x);
    return VFactor(record->nom, record->den);
}

std::int32_t IntMath::Sqrt(std::int64_t a) {
    using Entry = std::int32_t (*)(std::int64_t);
    static const Entry entry = MathLibrary().EntryAs<Entry>("IntMath_Sqrt");
    return entry(a);
}

std::int64_t IntMath::SqrtLong(std::int64_t a) {
    using Entry = std::int64_t (*)(std::int64_t);
    static const Entry entry = MathLibrary().EntryAs<Entry>("IntMath_SqrtLong");
    return entry(a);
}

std::uint32_t IntMath::Sqrt32(std::uint32_t a) {
    using Entry = std::uint32_t (*)(std::uint32_t);
    static const Entry entry = MathLibrary().EntryAs<Entry>("IntMath_Sqrt32");
    return entry(a);
}

std::uint64_t IntMath::Sqrt64(std::uint64_t a) {
    using Entry = std::uint64_t (*)(std::uint64_t);
    static const Entry entry = MathLibrary().EntryAs<Entry>("IntMath_Sqrt64");
    return entry(a);
}

VFactor IntMath::Sqrt(const VFactor& a) {
    if (a <= 0) {
        return VFactor::zero;
    }
    // A positive ratio may have two negative terms; -4 / -9 continues as 4 / 9.
    std::int64_t n = a.nom < 0 ? Wrap::Neg64(a.nom) : a.nom;
    std::int64_t d = a.den < 0 ? Wrap::Neg64(a.den) : a.den;
    // Scaling both terms keeps the ratio and saves digits in the integer roots: 1 / 2 becomes
    // 10000 / 20000 and gives 100 / 141 instead of 1 / 1.
    if (!(n > 9999 && d > 9999)) {
        n = Wrap::Mul64(n, 10000);
        d = Wrap::Mul64(d, 10000);
    }
    return VFactor(SqrtLong(n), SqrtLong(d));
}

void IntMath::Test_VF_Core(std::int64_t a, std::int64_t b) {
    using Entry = const NativeRatio* (*)(std::int64_t, std::int64_t);
    static const Entry entry = MathLibrary().EntryAs<Entry>("Test_VF");
    const NativeRatio* record = entry(a, b);
    Engine::Debug::Log(std::to_string(record->nom) + " " + std::to_string(record->den));
}
