/*
 * Turns drags into two axes bounded by the unit circle, storing them before the listener runs so
 * that a listener reading them sees the new values.
 */
#include "platform/input/VirtualJoystick.h"

#include <cmath>

namespace Engine {

void VirtualJoystick::Drag(float x, float y) {
    const float length = std::sqrt(x * x + y * y);
    // (3, 4) has length 5 and becomes (0.6, 0.8).
    if (length > 1.0f) {
        x /= length;
        y /= length;
    }
    m_Horizontal = x;
    m_Vertical = y;
    if (m_OnDrag)
        m_OnDrag(x, y);
}

void VirtualJoystick::PointerUp() {
    m_Horizontal = 0.0f;
    m_Vertical = 0.0f;
    if (m_OnPointerUp)
        m_OnPointerUp();
}

}  // namespace Engine
