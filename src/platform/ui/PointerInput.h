#pragma once
/// The frame loop's input step: the frame's left mouse button and touches become pointer events on the
/// top-most UI hit of the event system's ray casts. A press sends pointer down; moving past the drag
/// threshold while pressed begins a drag (then a drag event per move); the release sends pointer up, then a
/// click when the pointer is still over the pressed object and no drag began, then end drag. A pointer that
/// leaves the object it is over sends it pointer exit (a touch leaves at its release). Clicks on one object
/// within 0.3 s of real time of the last count up. Nothing happens without an event system.
namespace Engine {

class PointerInput {
public:
    /// Real time within which a click follows the last one on the same object as the next of a series.
    static constexpr double kMultiClickSeconds = 0.3;

    /// One input step; the runtime runs it at the start of every frame.
    static void Step();
    /// Forgets every press (tests, shutdown).
    static void Reset();
};

}  // namespace Engine
