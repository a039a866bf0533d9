/*
 * Checks the native side of IntMath with fixed values: floor square roots, the arc tangent, a
 * logging call and the loading of entries by name. The tests that expect a message create their
 * LogCapture before the call that logs it. The last test goes past the IntMath wrappers and calls
 * a library entry through a function pointer.
 */
#include <gtest/gtest.h>

#include "fixmath/IntMath.h"
#include "fixmath/NativeLibrary.h"
#include "platform/core/Debug.h"

namespace {

TEST(NativeRoots, FloorRootsAtEveryWidth) {
    EXPECT_EQ(IntMath::Sqrt(std::int64_t{0}), 0);
    EXPECT_EQ(IntMath::Sqrt(std::int64_t{15}), 3);
    EXPECT_EQ(IntMath::Sqrt(std::int64_t{16}), 4);
    EXPECT_EQ(IntMath::Sqrt(std::int64_t{-16}), 0);
    EXPECT_EQ(IntMath::SqrtLong(INT64_MAX), 3037000499LL);
    EXPECT_EQ(IntMath::Sqrt32(UINT32_MAX), 65535u);
    EXPECT_EQ(IntMath::Sqrt64(UINT64_MAX), 4294967295ull);
    // A double cannot hold this square exactly, so a root guessed in floating point needs an
    // integer correction; one less must already drop to the next lower root.
    EXPECT_EQ(IntMath::Sqrt64(18446744065119617025ull), 4294967295ull);  // (2^32 − 1)²
    EXPECT_EQ(IntMath::Sqrt64(18446744065119617024ull), 4294967294ull);
    // The int32 root saturates from 2^62 on; just below, it is exact.
    EXPECT_EQ(IntMath::Sqrt(INT64_MAX), INT32_MAX);
    // The true root is 2^31, one more than an int32 can hold.
    EXPECT_EQ(IntMath::Sqrt(std::int64_t{1} << 62), INT32_MAX);
    EXPECT_EQ(IntMath::Sqrt((std::int64_t{1} << 62) - 1), INT32_MAX);
    EXPECT_EQ(IntMath::Sqrt(std::int64_t{2147483646} * 2147483646), 2147483646);
}

TEST(NativeArcTangent, RadiansOverTenThousand) {
    // The numerator is the angle in radians times 10000, rounded: atan(3 / 4) = 0.6435 gives 6435,
    // and 0.000001 gives 0. The INT32_MIN pair is there because its magnitude has no int32 form.
    const struct {
        std::int32_t y;
        std::int32_t x;
        std::int64_t nom;
    } cases[] = {{0, 1, 0},
                 {1, 1, 7854},
                 {1, 0, 15708},
                 {0, -1, 31416},
                 {-1, 0, -15708},
                 {-1, -1, -23562},
                 {1, -1, 23562},
                 {0, 0, 0},
                 {1, 1000000, 0},
                 {3, 4, 6435},
                 {INT32_MIN, INT32_MIN, -23562},
                 {INT32_MAX, 1, 15708}};
    for (const auto& c : cases) {
        const VFactor angle = IntMath::atan2(c.y, c.x);
        EXPECT_EQ(angle.nom, c.nom) << c.y << "," << c.x;
        EXPECT_EQ(angle.den, 10000);
    }
}

TEST(NativeDiagnostics, TestVfLogsBothTerms) {
    Engine::LogCapture log;
    IntMath::Test_VF_Core(12, -34);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "12 -34"));
}

TEST(NativeLibraryLoading, MissingLibraryOrEntryIsALoggedLoadFailure) {
    Engine::LogCapture log;
    // Construction must not throw for a missing library; the failure surfaces when an entry is
    // asked for.
    NativeLibrary missing("no_such_native_library");
    EXPECT_THROW(missing.Entry("IntMath_Sqrt"), NativeLibraryError);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "no_such_native_library"));
    NativeLibrary roots(IntMath::INTMATHDLL);
    EXPECT_NE(roots.Entry("IntMath_Divide"), nullptr);
    EXPECT_THROW(roots.Entry("IntMath_Cbrt"), NativeLibraryError);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "IntMath_Cbrt"));
    using Divide = std::int64_t (*)(std::int64_t, std::int64_t);
    EXPECT_EQ(roots.EntryAs<Divide>("IntMath_Divide")(-5, 2), -3);
    EXPECT_EQ(roots.EntryAs<Divide>("IntMath_Divide")(9, 0), 9);
}

}  // namespace
