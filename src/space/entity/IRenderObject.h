#pragma once
/// What the simulation asks of an object's presentation counterpart; implemented by the presentation layer.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "fixmath/VInt3.h"

namespace BattleDll {

/// What a floating number tells: an HP change, a dodged hit or a resource building's income.
enum class NumberKind : std::int32_t { Damage, Heal, Miss, Coins, Gems };

/// The render object of a simulated object. Values are handed over in simulation units (millimetres,
/// milliseconds, thousandths, hit points, experience); the presentation converts them to scene floats. Every
/// call is synchronous and changes no simulation state.
class IRenderObject {
public:
    virtual ~IRenderObject() = default;
    /// The owning entity's id.
    virtual void SetId(std::int32_t id) = 0;
    /// The model's bundle path, its asset name and whether the path is a full path; read by CreateObject.
    virtual void SetResName(const std::string& abName, const std::string& assetName, bool fullPath) = 0;
    /// Starts loading the model.
    virtual bool CreateObject() = 0;
    /// Runs a call once the model has loaded (at once when it has); never after Destroy.
    virtual void AddLoadedCall(std::function<void()> call) = 0;
    /// Ends the render object (its scene object goes away).
    virtual void Destroy() = 0;
    /// One presentation step, once per engine frame.
    virtual void Update() = 0;
    /// Whether the model has finished loading.
    virtual bool IsObjectLoaded() const = 0;
    /// Whether the model's load has ended, well or not: a failed model never calls back, so the campaign
    /// waits on this answer rather than on its loaded calls. A render object that loads at once ends at once.
    virtual bool IsLoadEnded() const { return IsObjectLoaded(); }
    /// Shows or hides the object.
    virtual void SetActive(bool active) = 0;
    /// Moves the object to a position in millimetres.
    virtual void SetPosition(const VInt3& position) = 0;
    /// Turns the object to a direction (length about 1000).
    virtual void SetForward(const VInt3& forward) = 0;
    /// The model's own base facing (length about 1000).
    virtual void SetBaseForward(const VInt3& forward) = 0;
    /// Scale in thousandths.
    virtual void SetScale(const VInt3& scale) = 0;
    /// Hit-point bar: current over maximum, with the bar's standard tween.
    virtual void SetHpValue(std::int64_t hp, std::int64_t maxHp) = 0;
    /// Experience bar: gathered over needed for the current level (a need of 0 or less shows an empty bar).
    virtual void SetExp(std::int64_t exp, std::int64_t need) = 0;
    /// Level shown on the head bar.
    virtual void SetLevel(std::int64_t level) = 0;
    /// Shows or hides the head bar.
    virtual void SetShowHud(bool show) = 0;
    /// Plays an animation with the standard cross-fade (300 ms) and no end animation.
    void PlayAnimation(std::string_view name) { PlayAnimation(name, {}, 300, false); }
    /// Plays an animation, then `endAni` when given, cross-fading over `fadeMs` milliseconds; `useTrigger`
    /// starts it through the animator's trigger.
    virtual void PlayAnimation(std::string_view name, std::string_view endAni, std::int32_t fadeMs,
                               bool useTrigger) = 0;
    /// Animation speed in thousandths (1000 = normal).
    virtual void SetAnimationSpeed(std::int32_t speedPerMille) = 0;
    /// Speed at which the object moves itself between ticks, millimetres per second.
    virtual void SetMoveSpeed(std::int32_t speed) = 0;
    /// How the object moves itself: 0 none, 1 normal, 2 dash.
    virtual void SetMoveType(std::int32_t moveType) = 0;
    /// Lets the object move itself between ticks.
    virtual void SetRenderSelfPosition(bool self) = 0;
    /// Turn rate of the object's rotation smoothing, degrees per second.
    virtual void SetAngularSpeed(std::int32_t speed) = 0;
    /// A dash's length in milliseconds, its start and end points (millimetres), and its start.
    virtual void SetDashTotalTime(std::int32_t ms) = 0;
    virtual void SetDashStartPosition(const VInt3& position) = 0;
    virtual void SetDashTargetPosition(const VInt3& position) = 0;
    virtual void StartDash() = 0;
    /// Launches a bullet at its last move speed.
    virtual void BulletEmit() = 0;
    /// The point a bullet flies to (millimetres), and whether it steers toward it.
    virtual void SetTargetPosition(const VInt3& position) = 0;
    virtual void SetIsFollow(bool follow) = 0;
    /// A bullet's impact on a defender's render object (none: it ends where it is); the bullet reads the
    /// defender's hit point itself.
    virtual void BulletBoom(IRenderObject* defender) = 0;
    /// Plays a visual effect by its effect row id on the object; it returns to its pool by itself.
    virtual void PlayEffect(std::int32_t effectId) = 0;
    /// Attaches a kept effect of an effect row to the object (at the head point or at the local origin);
    /// returns its handle, 0 when none could be made. The caller gives it back with ReleaseEffect.
    virtual std::int32_t AttachEffect(std::int32_t effectId, bool atHeadPoint) = 0;
    /// Shows an effect row in world space at a point (millimetres), left there; it returns to its pool by
    /// itself after its row's duration.
    virtual void PlayEffectAt(std::int32_t effectId, const VInt3& point) = 0;
    /// Shows a skill's hit effect on a defender: where the line from this object's fire point to the
    /// defender's hit point meets the defender's collider, for 2 s.
    virtual void PlayHitEffect(std::int32_t effectId, IRenderObject* defender) = 0;
    /// Keeps an effect row in world space at a point (millimetres) until released; its handle, 0 when none.
    virtual std::int32_t AttachEffectAt(std::int32_t effectId, const VInt3& point) = 0;
    /// Returns an attached effect to its pool; 0 is ignored.
    virtual void ReleaseEffect(std::int32_t handle) = 0;
    /// Stretches an attached chain effect between two world points in millimetres; 0 is ignored.
    virtual void SetEffectEnds(std::int32_t handle, const VInt3& start, const VInt3& end) {
        (void)handle, (void)start, (void)end;
    }
    /// Scene name of the object.
    virtual std::string GetName() const = 0;
    /// Switches the object's ground shadow off.
    virtual void SetShadowNone() = 0;
    /// Shows a floating number of the kind at the object, scaled by a whole-number factor; the presentation
    /// makes its text (a miss shows none, so its amount is only informative).
    virtual void ShowNumber(NumberKind kind, std::int64_t amount, std::int32_t size) {
        (void)kind, (void)amount, (void)size;
    }
    /// Shows or hides the weapon effect of a cast.
    virtual void ShowWeaponEff(bool show) { (void)show; }

    // What the spawners tell a unit's presentation once (none of it reaches back into the battle).
    /// The animation back-end: -1 none, 0 legacy clips, 1 state machine, 2 mixer (the default).
    virtual void SetAnimationType(std::int32_t type) { (void)type; }
    /// The head bar's colour for the entity's group: friend of the local player or enemy.
    virtual void SetCampColor(std::int32_t group) { (void)group; }
    /// 0 no shadow, 1 blob shadow, 2 real shadow where the quality allows.
    virtual void SetShadowType(std::int32_t type) { (void)type; }
    virtual void SetShowExp(bool show) { (void)show; }
    virtual void SetShowLevel(bool show) { (void)show; }
    /// The display name, as the language id of the unit's row.
    virtual void SetLanguageName(const std::string& lanId) { (void)lanId; }
    /// The last part of the model's scene-object name.
    virtual void SetGameObjectName(const std::string& name) { (void)name; }
    /// Borrows the head bar (shown once the model has loaded).
    virtual void EnableHudRender() {}
    virtual void SetShowHudName(bool show) { (void)show; }
};

}  // namespace BattleDll
