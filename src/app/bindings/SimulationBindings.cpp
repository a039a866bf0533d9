/*
 * Hands the simulation's random generator and geometry tests to Lua under names starting with
 * "BattleDll.". Each operation is a small free function with plain parameter types, which Bind
 * wraps so that its arguments are read through the Parameter specializations defined first. Those
 * specializations must stay above the first Bind that uses a vector type, because a template
 * cannot be specialized after it has been instantiated. No generator object is held here: seeding
 * and drawing both go through ZRandom's static functions, so the order of the module's calls
 * matters.
 */
#include "app/bindings/SimulationBindings.h"

#include "app/bindings/Binder.h"
#include "fixmath/VFactor.h"
#include "fixmath/VGeometry.h"
#include "fixmath/VInt2.h"
#include "fixmath/VInt3.h"
#include "fixmath/ZRandom.h"

/// Fixed-point vectors cross as lists of integer components in millimetres, every one an int32.
template <class Vector, std::size_t Size>
struct FixedPointParameter {
    using Stored = Vector;
    // Tests the kind before the size, since AsArray is meant for lists. The length must match
    // exactly, so {x, y} is refused for a VInt3 and {x, y, z} for a VInt2.
    static bool Accepts(const Variant& value) {
        if (!value.IsArray() || value.AsArray().size() != Size)
            return false;
        for (const Variant& component : value.AsArray())
            if (!Binding::AcceptsConverted<int32_t>(component))
                return false;
        return true;
    }
    // Makes no checks of its own: the indexing and the narrowing casts rely on Accepts having
    // passed for the same value. For example {1000, 0, -500} becomes VInt3(1000, 0, -500), that is
    // 1 m, 0 and -0.5 m.
    static Stored From(Script::LuaDomain&, const Variant& value) {
        const VariantArray& c = value.AsArray();
        // Chosen at compile time, so a vector type needs just the constructor of its own size. A
        // Size other than 3 takes the two-component branch.
        if constexpr (Size == 3)
            return Vector(static_cast<int32_t>(c[0].AsInt()), static_cast<int32_t>(c[1].AsInt()),
                          static_cast<int32_t>(c[2].AsInt()));
        else
            return Vector(static_cast<int32_t>(c[0].AsInt()), static_cast<int32_t>(c[1].AsInt()));
    }
};

template <>
struct Binding::Parameter<VInt3> : FixedPointParameter<VInt3, 3> {
    static std::string Text() { return "VInt3"; }
};
template <>
struct Binding::Parameter<VInt2> : FixedPointParameter<VInt2, 2> {
    static std::string Text() { return "VInt2"; }
};

namespace {
using BattleDll::VGeometry;
using Binding::Bind;
using Script::RegisterFunction;

Variant Components(const VInt3& v) {
    return Variant(VariantArray{Variant(v.x), Variant(v.y), Variant(v.z)});
}
// Keeps the two parts separate so that no precision is lost: one half held as 1 over 2 crosses as
// {1, 2}, and the module does the division.
Variant Ratio(const VFactor& f) {
    return Variant(VariantArray{Variant(f.nom), Variant(f.den)});
}

/// Seeds with the magnitude of the seed, as the battle does.
void Seed(int32_t seed) {
    BattleDll::ZRandom::Seed(seed);
}
// ZRandom::Random has a form with a range and one without, so each gets a wrapper whose address
// names exactly one function for Bind.
int64_t Random() {
    return BattleDll::ZRandom::Random();
}
int32_t RandomBetween(int32_t min, int32_t max) {
    return BattleDll::ZRandom::Random(min, max);
}

bool PointInTriangle_2(VInt3 p, VInt3 a, VInt3 b, VInt3 c) {
    return VGeometry::PointInTriangle_2(p, a, b, c);
}
bool PointInTriangle(VInt3 p, VInt3 a, VInt3 b, VInt3 c) {
    return VGeometry::PointInTriangle(p, a, b, c);
}
// The offset is wrapped as a VInt and the result unwrapped again, so the module sees plain
// integers on both sides.
int32_t PointDistancePlane(VInt3 x, VInt3 planeN, int32_t planeD) {
    return VGeometry::PointDistancePlane(x, planeN, VInt{planeD}).i;
}
/// On a hit {t, normal, hitPoint}; nil on a miss.
Variant IntersectSegmentCylinderUnBottom(VInt3 sa, VInt3 sb, VInt3 p, VInt3 q, int32_t r) {
    VFactor t;
    VInt3 normal;
    VInt3 hitPoint;
    // The three outputs are read only after a true result; a miss returns before they are looked
    // at.
    if (!VGeometry::IntersectSegmentCylinderUnBottom(sa, sb, p, q, VInt{r}, t, normal, hitPoint))
        return Variant{};
    return Variant(VariantArray{Ratio(t), Components(normal), Components(hitPoint)});
}
/// On a hit the fraction t along the segment; nil on a miss.
Variant IntersectSegmentTriangle(VInt3 sp, VInt3 sq, VInt3 a, VInt3 b, VInt3 c) {
    VFactor t;
    return VGeometry::IntersectSegmentTriangle(sp, sq, a, b, c, t) ? Ratio(t) : Variant{};
}
int64_t TriArea2D(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3) {
    return VGeometry::TriArea2D(x1, y1, x2, y2, x3, y3);
}
bool LineOverlapsBox(VInt2 p, VInt2 q, VInt2 bmin, VInt2 bmax) {
    return VGeometry::checkOverlapSegment(p, q, bmin, bmax);
}
bool SegmentOverlapsGrownBox(VInt2 p, VInt2 q, int32_t r, VInt2 bmin, VInt2 bmax) {
    return VGeometry::checkOverlapSegment(p, q, r, bmin, bmax);
}

/// With four arguments the line test, with five (a radius third) the grown-box segment test.
Script::Operation CheckOverlapSegment(Script::LuaDomain& domain) {
    // Both forms are bound once at registration; the returned lambda owns copies of the two calls
    // and only picks between them.
    auto line = Bind<&LineOverlapsBox>(domain);
    auto grown = Bind<&SegmentOverlapsGrownBox>(domain);
    return {[line = line.call, grown = grown.call](const VariantArray& arguments) {
                // Looks at the third argument's kind (index 2), not at the count: a radius such as
                // 50 is a number, whereas a box corner such as {0, 0} is a list. Anything but a
                // number goes to the line form.
                return Binding::ArgumentAt(arguments, 2).IsNumber() ? grown(arguments) : line(arguments);
            },
            line.signature + " | " + grown.signature};
}

}  // namespace

void SimulationBindings::Register(Script::LuaDomain& domain) {
    lua_State* state = domain.State();
    RegisterFunction(state, "BattleDll.ZRandom.Seed", Bind<&Seed>(domain));
    RegisterFunction(state, "BattleDll.ZRandom.Random", Bind<&Random>(domain));
    RegisterFunction(state, "BattleDll.ZRandom.RandomBetween", Bind<&RandomBetween>(domain));

    RegisterFunction(state, "BattleDll.VGeometry.PointInTriangle_2", Bind<&PointInTriangle_2>(domain));
    RegisterFunction(state, "BattleDll.VGeometry.PointInTriangle", Bind<&PointInTriangle>(domain));
    RegisterFunction(state, "BattleDll.VGeometry.PointDistancePlane", Bind<&PointDistancePlane>(domain));
    RegisterFunction(state, "BattleDll.VGeometry.IntersectSegmentCylinderUnBottom",
                     Bind<&IntersectSegmentCylinderUnBottom>(domain));
    RegisterFunction(state, "BattleDll.VGeometry.IntersectSegmentTriangle",
                     Bind<&IntersectSegmentTriangle>(domain));
    RegisterFunction(state, "BattleDll.VGeometry.TriArea2D", Bind<&TriArea2D>(domain));
    // Registered without Bind because CheckOverlapSegment already returns a finished operation.
    RegisterFunction(state, "BattleDll.VGeometry.checkOverlapSegment", CheckOverlapSegment(domain));
}
