/* Native integer maths: exact floor square roots at every width, a rounding division, and an integer-only
 * arc tangent. Every result is an exact integer function of the arguments, so every machine gives the same
 * results. */
#include <stdint.h>

#define TEST_C_DLL_EXPORT __attribute__((visibility("default")))

typedef struct {
    int64_t nom;
    int64_t den;
} Ratio;

/* The largest r with r * r <= a. The hardware's double root is only a first guess: converting a rounds it to
 * 53 bits and the root rounds again, which leaves the guess within one of the floor root; the integer steps
 * below then settle on the exact floor, so the result never depends on how the guess was rounded. The floor
 * root of a 64-bit value is below 2^32, so (r + 1)^2 is formed only when r + 1 < 2^32 and never wraps. */
static uint64_t FloorRoot64(uint64_t a) {
    uint64_t root = (uint64_t)__builtin_sqrt((double)a);
    if (root > UINT32_MAX) {
        root = UINT32_MAX;
    }
    while (root * root > a) {
        --root;
    }
    while (root < UINT32_MAX && (root + 1) * (root + 1) <= a) {
        ++root;
    }
    return root;
}

/* Roots of 2^62 and above exceed int32: they saturate, so huge lengths stay huge instead of negative. */
TEST_C_DLL_EXPORT int32_t IntMath_Sqrt(int64_t a) {
    if (a <= 0) {
        return 0;
    }
    const uint64_t root = FloorRoot64((uint64_t)a);
    return root > (uint64_t)INT32_MAX ? INT32_MAX : (int32_t)root;
}

TEST_C_DLL_EXPORT int64_t IntMath_SqrtLong(int64_t a) {
    return a <= 0 ? 0 : (int64_t)FloorRoot64((uint64_t)a);
}

TEST_C_DLL_EXPORT uint32_t IntMath_Sqrt32(uint32_t a) {
    return (uint32_t)FloorRoot64(a);
}

TEST_C_DLL_EXPORT uint64_t IntMath_Sqrt64(uint64_t a) {
    return FloorRoot64(a);
}

/* Rounding division, halves away from zero; a zero divisor counts as 1. */
TEST_C_DLL_EXPORT int64_t IntMath_Divide(int64_t a, int64_t b) {
    const int64_t divisor = b == 0 ? 1 : b;
    const int64_t half = divisor / 2;
    const int64_t bias = (a ^ divisor) < 0 ? -half : half;
    const int64_t sum = (int64_t)((uint64_t)a + (uint64_t)bias);
    if (divisor == -1) {
        return (int64_t)(0 - (uint64_t)sum);
    }
    return sum / divisor;
}

/* atan(2^-i) in 10^-15 radians. */
static const int64_t kAtanPow2[40] = {785398163397448,
                                      463647609000806,
                                      244978663126864,
                                      124354994546761,
                                      62418809995957,
                                      31239833430268,
                                      15623728620477,
                                      7812341060101,
                                      3906230131967,
                                      1953122516479,
                                      976562189559,
                                      488281211195,
                                      244140620149,
                                      122070311894,
                                      61035156174,
                                      30517578116,
                                      15258789061,
                                      7629394531,
                                      3814697266,
                                      1907348633,
                                      953674316,
                                      476837158,
                                      238418579,
                                      119209290,
                                      59604645,
                                      29802322,
                                      14901161,
                                      7450581,
                                      3725290,
                                      1862645,
                                      931323,
                                      465661,
                                      232831,
                                      116415,
                                      58208,
                                      29104,
                                      14552,
                                      7276,
                                      3638,
                                      1819};
static const int64_t kPi = 3141592653589793; /* 10^-15 radians */

/* Rotates (x, y) onto the positive x axis by the CORDIC vectoring steps; the sum of the turns is the angle.
 */
static int64_t CordicAngle(int64_t x, int64_t y) {
    int64_t angle = 0;
    for (int i = 0; i < 40; ++i) {
        const int64_t dx = y >> i;
        const int64_t dy = x >> i;
        if (y > 0) {
            x += dx;
            y -= dy;
            angle += kAtanPow2[i];
        } else if (y < 0) {
            x -= dx;
            y += dy;
            angle -= kAtanPow2[i];
        } else {
            break;
        }
    }
    return angle;
}

static int64_t RoundedQuotient(int64_t a, int64_t b) {
    return (a + (a < 0 ? -b / 2 : b / 2)) / b;
}

/* The angle of (x, y) in radians over 10000, in (-pi, pi]; atan2(0, 0) is 0. */
TEST_C_DLL_EXPORT const Ratio* IntMath_atan2(int32_t y, int32_t x) {
    static _Thread_local Ratio result;
    int64_t angle = 0;
    if (x != 0 || y != 0) {
        /* Scale so the larger magnitude sits near 2^40: room for the CORDIC gain, enough digits for 1e-15. */
        int64_t px = x;
        int64_t py = y;
        int64_t ax = px < 0 ? -px : px;
        int64_t ay = py < 0 ? -py : py;
        int64_t larger = ax > ay ? ax : ay;
        int shift = 0;
        while ((larger << shift) < ((int64_t)1 << 40)) {
            ++shift;
        }
        px *= (int64_t)1 << shift; /* a product, not a shift: negative values shift undefined in C */
        py *= (int64_t)1 << shift;
        if (px < 0) {
            /* Turn by a half turn first so the vector lies in the right half plane. */
            angle = py >= 0 ? kPi : -kPi;
            px = -px;
            py = -py;
        }
        angle += CordicAngle(px, py);
    }
    result.nom = RoundedQuotient(angle, 100000000000);
    result.den = 10000;
    return &result;
}

/* Diagnostic echo of a ratio: the two terms as given. */
TEST_C_DLL_EXPORT const Ratio* Test_VF(int64_t a, int64_t b) {
    static _Thread_local Ratio result;
    result.nom = a;
    result.den = b;
    return &result;
}

/* Entries of the development check that native calls and callbacks cross in both directions. */

typedef struct {
    int32_t a;
    int32_t b;
} TestRecord;

typedef void (*TestRecordCallback)(const TestRecord* record);
typedef void (*TestLogCallback)(const char* text, int32_t length);

static TestLogCallback g_LogCallback = 0;

/* Hands the two integers back to the caller as a record. */
TEST_C_DLL_EXPORT void test_call_c_func(int32_t a, int32_t b, TestRecordCallback callback) {
    if (callback == 0) {
        return;
    }
    TestRecord record;
    record.a = a;
    record.b = b;
    callback(&record);
}

/* Keeps the caller's log callback for test_log. */
TEST_C_DLL_EXPORT void reg_log_func(TestLogCallback callback) {
    g_LogCallback = callback;
}

/* Writes one line through the registered log callback; nothing without one. */
TEST_C_DLL_EXPORT void test_log(void) {
    static const char kText[] = "test_log from test_c_dll";
    if (g_LogCallback != 0) {
        g_LogCallback(kText, (int32_t)(sizeof kText - 1));
    }
}
