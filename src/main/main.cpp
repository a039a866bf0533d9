#include <cstdio>

#include "platform/core/Debug.h"

int main() {
    Engine::Debug::Log("tarnmoor");
    return 0;
}
