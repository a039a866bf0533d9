/*
 * Update adds game time to mDelta, moves mCurFrame by one step once a frame's time has passed,
 * then brings the index back within the list before SetSprite shows it. The play controls work on
 * the same index and flags: Play, PlayReverse, Replay and Resume leave the picture to a later
 * Update, while Stop and Rewind show frame 0 at once. Nothing advances until IsPlaying is set and
 * SpriteFrames holds at least one sprite.
 */
#include "uikit/CanvasSpriteAnimation.h"

#include "app/hotfix/HotFixSlot.h"
#include "platform/core/AuthoredFields.h"
#include "platform/time/Time.h"
#include "uikit/AuthoredRefs.h"

namespace ZEL {

// SpriteFrames is not among the fields read here; while that list is empty, Update returns early.
void CanvasSpriteAnimation::Deserialize(const nlohmann::json& fields) {
    ImageSource = UiKit::Authored::Ref<Engine::Image>(fields, "ImageSource");
    Engine::Authored::Read(fields, "FPS", FPS);
    Engine::Authored::Read(fields, "IsPlaying", IsPlaying);
    Engine::Authored::Read(fields, "Foward", Foward);
    Engine::Authored::Read(fields, "AutoPlay", AutoPlay);
    Engine::Authored::Read(fields, "Loop", Loop);
    Engine::Authored::Read(fields, "UseNativeSize", UseNativeSize);
}

void CanvasSpriteAnimation::Start() {
    TM_HOTFIX_SLOT(ZEL::CanvasSpriteAnimation, Start, this);
    // Without AutoPlay an authored IsPlaying is overruled, and with it Play also turns an authored
    // backward direction to forward.
    if (AutoPlay)
        Play();
    else
        IsPlaying = false;
}

void CanvasSpriteAnimation::Update() {
    TM_HOTFIX_SLOT(ZEL::CanvasSpriteAnimation, Update, this);
    if (!IsPlaying || SpriteFrames.empty())
        return;
    mDelta += Engine::Time::deltaTime();
    // At the default 5 FPS a step needs more than 0.2 s. Time beyond that is dropped, so one
    // Update moves at most one frame however long it took.
    if (mDelta > 1.0f / FPS) {
        mCurFrame += Foward ? 1 : -1;
        mDelta = 0.0f;
    }
    if (mCurFrame >= FrameCount()) {
        if (Loop) {
            mCurFrame = 0;
            SetSprite(mCurFrame);
        } else {
            // The index returns to the last frame without SetSprite because that sprite is already
            // on the image: with 4 frames, 3 steps to 4 and is set back to 3.
            mCurFrame = FrameCount() - 1;
            IsPlaying = false;
        }
    } else if (mCurFrame < 0) {
        if (Loop) {
            mCurFrame = FrameCount() - 1;
            SetSprite(mCurFrame);
        } else {
            mCurFrame = 0;
            IsPlaying = false;
        }
    } else {
        SetSprite(mCurFrame);
    }
}

void CanvasSpriteAnimation::Play() {
    TM_HOTFIX_SLOT(ZEL::CanvasSpriteAnimation, Play, this);
    IsPlaying = true;
    Foward = true;
}

// From frame 0 the first step gives -1, which goes to the last frame when looping and otherwise
// stops at 0.
void CanvasSpriteAnimation::PlayReverse() {
    TM_HOTFIX_SLOT(ZEL::CanvasSpriteAnimation, PlayReverse, this);
    IsPlaying = true;
    Foward = false;
}

void CanvasSpriteAnimation::Replay() {
    TM_HOTFIX_SLOT(ZEL::CanvasSpriteAnimation, Replay, this);
    mCurFrame = 0;
    mDelta = 0.0f;
    IsPlaying = true;
    Foward = true;
}

void CanvasSpriteAnimation::Pause() {
    TM_HOTFIX_SLOT(ZEL::CanvasSpriteAnimation, Pause, this);
    IsPlaying = false;
}

// Keeps the frame, the elapsed time and the direction, so a paused backward run goes on backward,
// unlike with Play.
void CanvasSpriteAnimation::Resume() {
    TM_HOTFIX_SLOT(ZEL::CanvasSpriteAnimation, Resume, this);
    IsPlaying = true;
}

void CanvasSpriteAnimation::Stop() {
    TM_HOTFIX_SLOT(ZEL::CanvasSpriteAnimation, Stop, this);
    mCurFrame = 0;
    SetSprite(0);
    IsPlaying = false;
}

void CanvasSpriteAnimation::Rewind() {
    TM_HOTFIX_SLOT(ZEL::CanvasSpriteAnimation, Rewind, this);
    mCurFrame = 0;
    SetSprite(0);
    Play();
}

void CanvasSpriteAnimation::SetSprite(int32_t idx) {
    TM_HOTFIX_SLOT(ZEL::CanvasSpriteAnimation, SetSprite, this, idx);
    Engine::Image* image = ImageSource.Get();
    if (image == nullptr || idx < 0 || idx >= FrameCount())
        return;
    image->sprite = SpriteFrames[static_cast<size_t>(idx)];
    // Comes after the assignment because the native size is that of the sprite the image now
    // holds.
    if (UseNativeSize)
        image->SetNativeSize();
}

}  // namespace ZEL
