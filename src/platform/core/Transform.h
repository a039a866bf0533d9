#pragma once
/// Position, rotation and scale of a game object relative to its parent, with the world values and
/// conversions between world and local space. Every game object has exactly one.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Quaternion.h"
#include "platform/core/SameBits.h"
#include "platform/core/Vector3.h"

namespace Engine {

class Transform final : public Component {
public:
    Transform() = default;

    Vector3 localPosition() const { return m_LocalPosition; }
    void SetLocalPosition(Vector3 position) {
        if (!SameBits(position, m_LocalPosition)) {
            m_LocalPosition = position;
            ForgetWorldValues();
        }
    }
    Quaternion localRotation() const { return m_LocalRotation; }
    void SetLocalRotation(Quaternion rotation) {
        const Quaternion unit = rotation.normalized();
        if (!SameBits(unit, m_LocalRotation)) {
            m_LocalRotation = unit;
            ForgetWorldValues();
        }
    }
    Vector3 localScale() const { return m_LocalScale; }
    void SetLocalScale(Vector3 scale) {
        if (!SameBits(scale, m_LocalScale)) {
            m_LocalScale = scale;
            ForgetWorldValues();
        }
    }
    /// Both at once, forgetting the kept world values below once: a moving UI element sets both every frame.
    void SetLocalPositionAndScale(Vector3 position, Vector3 scale) {
        if (!SameBits(position, m_LocalPosition) || !SameBits(scale, m_LocalScale)) {
            m_LocalPosition = position;
            m_LocalScale = scale;
            ForgetWorldValues();
        }
    }
    /// Asks for the lines a change of the local values reads, for a caller with other work to do first.
    void PrefetchLocalValues() const {
        __builtin_prefetch(&m_LocalPosition);
        __builtin_prefetch(&m_WorldKnown);
    }
    Vector3 localEulerAngles() const { return m_LocalRotation.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    // The kept values are read inline: far more reads than changes, and most in the per-frame passes.
    /// World position.
    Vector3 position() const { return (m_WorldKnown & kPosition) != 0 ? m_WorldPosition : KeepPosition(); }
    void SetPosition(Vector3 position);
    /// World rotation.
    Quaternion rotation() const { return (m_WorldKnown & kRotation) != 0 ? m_WorldRotation : KeepRotation(); }
    void SetRotation(Quaternion rotation);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    /// World scale as the product of the scales up the hierarchy (exact without skew).
    Vector3 lossyScale() const;

    /// Kept with the world values: cameras and canvases ask for it for every projected point.
    Vector3 forward() const;
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    /// Names the world pose (position and rotation) or matrix kept now, and 0 while it is not kept: a kept
    /// value is forgotten whenever this transform or one above it moves, turns, scales or changes parent,
    /// and each forgetting gives a stamp no transform had before. A reader that keeps something computed
    /// from the pose can tell it is still right by the stamp alone.
    uint64_t PoseStamp() const {
        return (m_WorldKnown & (kPosition | kRotation)) == (kPosition | kRotation) ? m_WorldStamp : 0;
    }
    uint64_t MatrixStamp() const { return (m_WorldKnown & kMatrix) != 0 ? m_WorldStamp : 0; }

    Matrix4x4 localToWorldMatrix() const {
        return (m_WorldKnown & kMatrix) != 0 ? m_LocalToWorld : KeepLocalToWorldMatrix();
    }
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    /// Local point to world point.
    Vector3 TransformPoint(Vector3 point) const { return localToWorldMatrix().MultiplyPoint3x4(point); }
    /// World point to local point.
    Vector3 InverseTransformPoint(Vector3 point) const;
    /// Local direction to world direction (rotation only).
    Vector3 TransformDirection(Vector3 direction) const { return rotation() * direction; }
    Vector3 InverseTransformDirection(Vector3 direction) const {
        return Quaternion::Inverse(rotation()) * direction;
    }

    /// Moves by a vector in world space.
    void Translate(Vector3 offset) { SetPosition(position() + offset); }
    /// Rotates by Euler angles in local space.
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(m_LocalRotation * Quaternion::Euler(eulerDegrees)); }
    /// Turns the forward axis toward a world point.
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());

    Transform* parent() const { return m_Parent; }
    /// The top of the hierarchy (itself when it has no parent).
    Transform* root() const;
    /// Re-parents (null makes it a root); with `worldPositionStays` the world pose is kept, else the
    /// local values. Parenting under itself, its own descendant or a destroyed object is refused with an
    /// error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform* ancestor) const;
    /// Changes whenever a parent link changes anywhere, or an object's rectangle transform comes or goes: a
    /// link cached beside a transform (a rectangle's parent rectangle) is looked up again when it moved on.
    static uint64_t HierarchyEpoch() { return s_HierarchyEpoch; }
    static void NoteHierarchyChanged() { ++s_HierarchyEpoch; }

    int childCount() const { return static_cast<int>(m_Children.size()); }
    /// Child by index, null when out of range.
    Transform* GetChild(int index) const;
    /// Descendant by name or by a path of names joined with '/'; null when there is none.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();

private:
    friend class GameObject;
    void DetachFromParent();
    std::vector<Transform*>* SiblingList() const;
    /// Drops the kept world values of this transform and of every one below it. A transform with none
    /// kept has none kept below it either (a child's world values are computed from its parent's), so
    /// the walk stops there and a run of changes to one transform costs one walk.
    void ForgetWorldValues() {
        if (m_WorldKnown != 0)
            ForgetWorldValuesBelow();
    }
    void ForgetWorldValuesBelow();
    /// Compute a world value from the parent's, keep it and answer it.
    Vector3 KeepPosition() const;
    Quaternion KeepRotation() const;
    Matrix4x4 KeepLocalToWorldMatrix() const;
    /// The object's rectangle is computed from its parent's: a new parent makes it stale.
    void ForgetOwnRect() const;

    /// Which of the kept world values are current (bits of `WorldValue`).
    enum WorldValue : uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kMatrix = 8, kForward = 16 };

    Vector3 m_LocalPosition;
    Quaternion m_LocalRotation;
    Vector3 m_LocalScale = Vector3::one();
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    /// World values kept since they were last computed: reads are far more frequent than changes, and
    /// each read would otherwise walk up to the root.
    mutable uint8_t m_WorldKnown = 0;
    uint64_t m_WorldStamp = ++s_WorldStamps;
    mutable Vector3 m_WorldPosition;
    mutable Quaternion m_WorldRotation;
    mutable Vector3 m_WorldForward;
    mutable Vector3 m_WorldScale;
    mutable Matrix4x4 m_LocalToWorld;
    /// The last stamp given to a transform's world values (the first is 1: 0 names nothing kept).
    static inline uint64_t s_WorldStamps = 0;
    /// From 1, so that a link cached at 0 is never current.
    static inline uint64_t s_HierarchyEpoch = 1;
};

}  // namespace Engine
