/*
 * Works out a transform's world values on demand from its parent chain and keeps them until
 * something they depend on changes. A world-space setter converts its argument into the parent's
 * space and hands it to the matching local setter, which drops the kept values here and below.
 * Changing the parent link drops them too, moves the hierarchy epoch on and marks the object's
 * rectangle stale. Parent and child links are raw pointers held on both sides, so an edit has to
 * update `m_Parent` and the parent's `m_Children` together.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

namespace Engine {

namespace {
// A divisor within 1e-12 of zero gives 0 instead of infinity or NaN, so an axis flattened by zero
// scale stays finite: 6 by 2 gives 3, 6 by 0 gives 0.
float SafeDivide(float value, float by) {
    return std::fabs(by) > 1e-12f ? value / by : 0.0f;
}
}  // namespace

// Going through the parent's matrix makes every ancestor keep its own matrix as well. That upholds
// the rule `ForgetWorldValues` relies on: where a child has something kept, its parent has too.
Vector3 Transform::KeepPosition() const {
    m_WorldPosition = m_Parent != nullptr ? m_Parent->TransformPoint(m_LocalPosition) : m_LocalPosition;
    m_WorldKnown |= kPosition;
    return m_WorldPosition;
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(m_Parent != nullptr ? m_Parent->InverseTransformPoint(position) : position);
}

Quaternion Transform::KeepRotation() const {
    // Normalizing at each level keeps rounding errors from building up down a deep hierarchy.
    m_WorldRotation =
        m_Parent != nullptr ? (m_Parent->rotation() * m_LocalRotation).normalized() : m_LocalRotation;
    m_WorldKnown |= kRotation;
    return m_WorldRotation;
}

Vector3 Transform::forward() const {
    if ((m_WorldKnown & kForward) == 0) {
        // Calling `rotation()` also keeps the rotation, so the two are forgotten together.
        m_WorldForward = rotation() * Vector3::forward();
        m_WorldKnown |= kForward;
    }
    return m_WorldForward;
}

void Transform::SetRotation(Quaternion rotation) {
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // world one. The order matters, as quaternion products do not commute.
    SetLocalRotation(m_Parent != nullptr ? Quaternion::Inverse(m_Parent->rotation()) * rotation : rotation);
}

Vector3 Transform::lossyScale() const {
    if ((m_WorldKnown & kScale) == 0) {
        // Multiplies axis by axis and ignores rotation: a parent of (2, 2, 2) over a local (1, 3,
        // 1) gives (2, 6, 2).
        m_WorldScale =
            m_Parent != nullptr ? Vector3::Scale(m_Parent->lossyScale(), m_LocalScale) : m_LocalScale;
        m_WorldKnown |= kScale;
    }
    return m_WorldScale;
}

Matrix4x4 Transform::KeepLocalToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    // The parent's matrix stands on the left, so a point goes through the local transform first
    // and the ancestors after it.
    m_LocalToWorld = m_Parent != nullptr ? m_Parent->localToWorldMatrix() * local : local;
    m_WorldKnown |= kMatrix;
    return m_LocalToWorld;
}

void Transform::ForgetOwnRect() const {
    if (RectTransform* rect = gameObject()->GetComponent<RectTransform>()) {
        rect->ForgetRect();
    }
}

void Transform::ForgetWorldValuesBelow() {
    m_WorldKnown = 0;
    // The new stamp lets a reader tell values computed after this change from those it saw before,
    // even when they are kept again by the time it looks.
    m_WorldStamp = ++s_WorldStamps;
    for (Transform* child : m_Children) {
        child->ForgetWorldValues();
    }
}

Vector3 Transform::InverseTransformPoint(Vector3 point) const {
    // Undo translation, rotation and scale level by level; exact for any non-zero scale.
    const Vector3 inParent = m_Parent != nullptr ? m_Parent->InverseTransformPoint(point) : point;
    // Undoes the steps in reverse order: position, then rotation, then scale. With position (1, 0,
    // 0), scale 2 and no rotation, (5, 0, 0) becomes (4, 0, 0) and then (2, 0, 0).
    const Vector3 unrotated = Quaternion::Inverse(m_LocalRotation) * (inParent - m_LocalPosition);
    return {SafeDivide(unrotated.x, m_LocalScale.x), SafeDivide(unrotated.y, m_LocalScale.y),
            SafeDivide(unrotated.z, m_LocalScale.z)};
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    const Vector3 direction = worldPoint - position();
    // A target at the transform's own position gives no direction to face, so the rotation stays
    // as it is.
    if (direction.sqrMagnitude() > 0.0f) {
        SetRotation(Quaternion::LookRotation(direction, worldUp));
    }
}

Transform* Transform::root() const {
    const Transform* at = this;
    while (at->m_Parent != nullptr) {
        at = at->m_Parent;
    }
    return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this transform, so it counts as its own child; `SetParent` needs that to
    // refuse parenting under itself. A null ancestor gives false.
    for (const Transform* at = this; at != nullptr; at = at->m_Parent) {
        if (at == ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_Parent) {
        return;
    }
    if (parent != nullptr && (parent->IsDestroyed() || parent->gameObject()->IsDestroyed())) {
        // The engine frees a destroyed parent at the end of the frame; the child would keep a dangling link.
        Debug::LogError("Cannot parent \"" + gameObject()->name() + "\" under a destroyed object");
        return;
    }
    if (parent != nullptr && parent->IsChildOf(this)) {
        Debug::LogError("Cannot parent \"" + gameObject()->name() + "\" under itself or one of its children");
        return;
    }
    // Read before the link changes, because afterwards these would be computed from the new
    // parent.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    DetachFromParent();
    m_Parent = parent;
    // `DetachFromParent` does nothing for a root, so the epoch, world values and rectangle have to
    // be dealt with here as well.
    NoteHierarchyChanged();
    ForgetWorldValues();
    ForgetOwnRect();
    if (parent != nullptr) {
        parent->m_Children.push_back(this);
        // The object takes the new parent's scene; one that becomes a root stays in the scene it
        // had.
        gameObject()->SetSceneRecursive(parent->gameObject()->scene());
    }
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vector3 parentScale = parent != nullptr ? parent->lossyScale() : Vector3::one();
        // Divides out the new parent's scale per axis: world scale 6 under a parent scale of 2
        // becomes local 3, and an axis the parent scales by 0 becomes 0.
        SetLocalScale({SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                       SafeDivide(worldScale.z, parentScale.z)});
    }
    // Comes last, so the activation state is worked out with the new link and pose in place.
    gameObject()->RefreshActivation();
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < childCount() ? m_Children[static_cast<size_t>(index)] : nullptr;
}

// Follows the path one level at a time, looking only at direct children and taking the first match
// in sibling order without going back. If two children are named "Arm" and only the second has a
// "Hand", "Arm/Hand" gives null. Empty parts are skipped, so "Arm//Hand" equals "Arm/Hand", and an
// empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty()) {
            const auto found =
                std::find_if(at->m_Children.begin(), at->m_Children.end(),
                             [part](const Transform* child) { return child->gameObject()->name() == part; });
            if (found == at->m_Children.end()) {
                return nullptr;
            }
            at = *found;
        }
        if (slash == std::string_view::npos) {
            break;
        }
        path.remove_prefix(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

std::vector<Transform*>* Transform::SiblingList() const {
    return m_Parent != nullptr ? &m_Parent->m_Children : nullptr;
}

int Transform::GetSiblingIndex() const {
    if (const auto* siblings = SiblingList()) {
        return static_cast<int>(std::find(siblings->begin(), siblings->end(), this) - siblings->begin());
    }
    // Roots are ordered by creation within their scene.
    int index = 0;
    for (GameObject* object : World::Get().LiveObjects()) {
        if (object == gameObject()) {
            return index;
        }
        if (object->transform()->m_Parent == nullptr && object->scene() == gameObject()->scene()) {
            ++index;
        }
    }
    // Reached when this object is not among the live ones; the result is then the number of live
    // roots in its scene.
    return index;
}

void Transform::SetSiblingIndex(int index) {
    auto* siblings = SiblingList();
    if (siblings == nullptr) {
        return;  // roots keep their creation order
    }
    // Taken out first, so the index counts places among the other siblings: moving A to 2 in A B C
    // D gives B C A D. `SetAsLastSibling` passes the full size, 4 here, which the clamp brings
    // down to 3, the end.
    siblings->erase(std::find(siblings->begin(), siblings->end(), this));
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings->size()));
    siblings->insert(siblings->begin() + clamped, this);
}

void Transform::SetAsLastSibling() {
    if (auto* siblings = SiblingList()) {
        SetSiblingIndex(static_cast<int>(siblings->size()));
    }
}

// Leaves the local values alone, so the world pose changes unless the caller restores it as
// `SetParent` does.
void Transform::DetachFromParent() {
    if (m_Parent != nullptr) {
        std::erase(m_Parent->m_Children, this);
        m_Parent = nullptr;
        NoteHierarchyChanged();
        ForgetWorldValues();
        ForgetOwnRect();
    }
}

}  // namespace Engine
