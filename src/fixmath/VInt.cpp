/*
 * Formats a VInt through its single-precision value in whole units.
 */
#include "fixmath/VInt.h"

#include "fixmath/NumberText.h"

std::string VInt::ToString() const {
    return NumberText::FormatSingle(scalar());
}
