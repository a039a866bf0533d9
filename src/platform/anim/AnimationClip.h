#pragma once
/// An animation clip stand-in: a named take with a length; nothing is sampled.
#include <string>

namespace Engine {

struct AnimationClip {
    std::string name;
    /// Length in seconds.
    float length = 0.0f;
    /// Starts over by itself at its end.
    bool isLooping = false;
};

}  // namespace Engine
