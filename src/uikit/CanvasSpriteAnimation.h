#pragma once
/// A frame animation on a UI image: the image's sprite cycles through a list at a frame rate on game time,
/// forward or backward, once (stopping on the end frame) or looping.
#include <memory>
#include <vector>

#include "app/hotfix/HotFixTypeName.h"
#include "platform/core/Component.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace ZEL {

class CanvasSpriteAnimation : public Engine::Component {
public:
    Engine::WeakRef<Engine::Image> ImageSource;
    float FPS = 5.0f;
    std::vector<std::shared_ptr<Engine::Sprite>> SpriteFrames;
    bool IsPlaying = false;
    /// True forward, false backward.
    bool Foward = true;
    bool AutoPlay = false;
    bool Loop = false;
    /// Resize the image to each sprite's own size.
    bool UseNativeSize = false;

    void Deserialize(const nlohmann::json& fields) override;
    int32_t FrameCount() const { return static_cast<int32_t>(SpriteFrames.size()); }
    int32_t CurrentFrame() const { return mCurFrame; }
    void Start() override;
    void Update() override;
    /// Plays forward from the current frame.
    void Play();
    void PlayReverse();
    /// Back to frame 0 (shown at the next frame change) and playing forward.
    void Replay();
    void Pause();
    void Resume();
    /// Frame 0 shown, stopped.
    void Stop();
    /// Frame 0 shown, then Play.
    void Rewind();
    /// Shows the sprite at idx; an index outside the list changes nothing.
    void SetSprite(int32_t idx);

private:
    int32_t mCurFrame = 0;
    float mDelta = 0.0f;
};

}  // namespace ZEL

TM_HOTFIX_TYPE_NAME(ZEL::CanvasSpriteAnimation, "ZEL.CanvasSpriteAnimation");
