/*
 * Takes buffer objects from the class pool and gives them back, and wipes one in place without
 * replacing its array.
 */
#include "framework/net/BufferData.h"

#include <algorithm>

#include "app/pool/PooledClassManager.h"

BufferData* BufferData::CreateClass() {
    return PooledClassManager<BufferData>::CreateClass(nullptr);
}

void BufferData::DestroyClass() {
    PooledClassManager<BufferData>::DeleteClass(this);
}

void BufferData::Reset() {
    offset = 0;
    length = 0;
    type = 0;
    std::fill(buffer.begin(), buffer.end(), uint8_t{0});
}
