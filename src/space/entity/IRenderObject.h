#pragma once
/// What the simulation asks of an object's presentation counterpart; implemented by the presentation layer.
#include <cstdint>
#include <string>

#include "fixmath/VInt3.h"

namespace BattleDll {

/// The render object of a simulated object. Values are handed over in simulation units (millimetres,
/// hit points, experience); the presentation converts them to scene floats.
class IRenderObject {
public:
    virtual ~IRenderObject() = default;
    /// Ends the render object (its scene object goes away).
    virtual void Destroy() = 0;
    /// One presentation step, once per engine frame.
    virtual void Update() = 0;
    /// Shows or hides the object.
    virtual void SetActive(bool active) = 0;
    /// Moves the object to a position in millimetres.
    virtual void SetPosition(const VInt3& position) = 0;
    /// Turns the object to a direction (length about 1000).
    virtual void SetForward(const VInt3& forward) = 0;
    /// Hit-point bar: current over maximum.
    virtual void SetHpValue(std::int64_t hp, std::int64_t maxHp) = 0;
    /// Experience bar: gathered over needed for the current level.
    virtual void SetExp(std::int64_t exp, std::int64_t need) = 0;
    /// Plays a visual effect by its effect row id on the object.
    virtual void PlayEffect(std::int32_t effectId) = 0;
    /// Scene name of the object.
    virtual std::string GetName() const = 0;
    /// Switches the object's ground shadow off.
    virtual void SetShadowNone() = 0;
};

}  // namespace BattleDll
