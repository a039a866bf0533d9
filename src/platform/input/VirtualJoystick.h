#pragma once
/// An on-screen stick: a knob dragged within its base, reporting two axes (each -1..1, the vector's length
/// at most 1). The platform's UI event dispatch (or a test) feeds drags and releases between frames; one
/// listener per event, a new one replacing the old.
#include <functional>

#include "platform/core/Component.h"

namespace Engine {

class VirtualJoystick : public Component {
public:
    using DragListener = std::function<void(float x, float y)>;
    using PointerUpListener = std::function<void()>;

    /// The knob's offset; a vector longer than 1 is shortened to length 1. Raises the drag listener.
    void Drag(float x, float y);
    /// The knob back to the centre; raises the pointer-up listener.
    void PointerUp();

    float Horizontal() const { return m_Horizontal; }
    float Vertical() const { return m_Vertical; }

    void SetDragListener(DragListener listener) { m_OnDrag = std::move(listener); }
    void SetPointerUpListener(PointerUpListener listener) { m_OnPointerUp = std::move(listener); }

    /// Whether the base follows the touch.
    bool GetMoveBase() const { return m_MoveBase; }
    void SetMoveBase(bool moveBase) { m_MoveBase = moveBase; }

private:
    float m_Horizontal = 0.0f;
    float m_Vertical = 0.0f;
    bool m_MoveBase = false;
    DragListener m_OnDrag;
    PointerUpListener m_OnPointerUp;
};

}  // namespace Engine
