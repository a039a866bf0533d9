#include "platform/anim/Animator.h"

namespace Engine {

void Animator::CrossFade(const std::string& stateName, float transitionDuration) {
    m_State = stateName;
    m_Transition = transitionDuration;
}

void Animation::CrossFade(const std::string& animation, float fadeLength) {
    m_State = animation;
    m_Fade = fadeLength;
}

}  // namespace Engine
