#pragma once
/// Copies a live object tree: every object with its name, tag, layer, active flag and local placement,
/// and every registered component with its enabled flag and the field values it was authored with.
/// References between objects of the copied tree point at their copies; references to objects outside
/// it keep pointing at the same objects.
namespace Engine {

class GameObject;
class Transform;

class ObjectCloner {
public:
    /// A copy of `original` and its children under `parent`, keeping the original's local placement;
    /// without a parent the copy is a root at the original's world position and rotation.
    static GameObject* Clone(const GameObject& original, Transform* parent);
};

}  // namespace Engine
