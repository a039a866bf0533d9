/*
 * Pairs component names with their C++ types in ComponentRegistry, one call per type, so that what
 * a scene names can be matched to a class.
 */
#include "platform/ui/StandInComponents.h"

#include "platform/anim/AnimationMixer.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RecyclingListView.h"
#include "platform/ui/SliderTween.h"

namespace Engine {

// The string is the name scenes carry and the template argument is the type behind it. Renaming a
// class leaves scenes alone, while changing a string breaks the scenes that use it. A new
// component type needs its own line here to be known by name.
void StandInComponents::Register() {
    ComponentRegistry::Register<Animation>("Animation");
    ComponentRegistry::Register<AnimationMixer>("AnimationMixer");
    ComponentRegistry::Register<Animator>("Animator");
    ComponentRegistry::Register<AudioListener>("AudioListener");
    ComponentRegistry::Register<AudioSource>("AudioSource");
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<BoxCollider>("BoxCollider");
    ComponentRegistry::Register<SphereCollider>("SphereCollider");
    ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<MeshFilter>("MeshFilter");
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
    ComponentRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
    ComponentRegistry::Register<EventSystem>("EventSystem");
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<RawImage>("RawImage");
    ComponentRegistry::Register<Button>("Button");
    ComponentRegistry::Register<Toggle>("Toggle");
    ComponentRegistry::Register<Slider>("Slider");
    // It looks for its Slider when it first applies a value, not here, so the order of these two
    // lines does not matter.
    ComponentRegistry::Register<SliderTween>("SliderTween");
    ComponentRegistry::Register<ScrollRect>("ScrollRect");
    ComponentRegistry::Register<Dropdown>("Dropdown");
    ComponentRegistry::Register<InputField>("InputField");
    // The class is empty, but it needs an entry for objects in a scene to carry it by name.
    ComponentRegistry::Register<RecyclingListView>("RecyclingListView");
    // The LayoutGroup base has no entry here: its set passes are empty, so by itself it would
    // place nothing.
    ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
}

}  // namespace Engine
