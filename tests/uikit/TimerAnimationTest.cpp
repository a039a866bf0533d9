// The timer text on real time and the sprite frame animation on game time.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"
#include "uikit/CanvasSpriteAnimation.h"
#include "uikit/GameTimeCtrl.h"
#include "uikit/UiFixture.h"

namespace {

class TimerTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Engine::GameObject* object = Widget("timer", 100, 100);
        text = object->AddComponent<Engine::Text>();
        timer = object->AddComponent<GameTimeCtrl>();
        timer->m_Text = text;
        // The getter returns the fixture's own field, so a test sets the game time by writing to
        // "reading".
        timer->m_TextGetter = [this] { return reading; };
        // One frame at reading 0 gets the component running before a test looks at its text.
        Frames(1);
    }
    /// One reading after the interval has passed (steps of real time exact in binary).
    std::string Read(int32_t value) {
        reading = value;
        // The clock moves before the frame, since the timer can notice the passed time only while
        // a frame runs.
        AdvanceReal(0.125);
        Frames(1);
        return text->text();
    }
    Engine::Text* text = nullptr;
    GameTimeCtrl* timer = nullptr;
    int32_t reading = 0;
};

TEST_F(TimerTest, CountdownTruncatesTowardZeroIn64Bits) {
    timer->m_Countdown = true;
    timer->m_TotalTime = 10000;
    struct Case {
        int32_t total;
        int32_t reading;
        const char* shown;
    };
    // The text shows (total - reading) / 1000 with the fraction cut off: 7500 gives 7, -800 gives
    // 0 and not -1, and -1200 gives -1. In the last case the difference is 4294967295, which does
    // not fit in 32 bits, so the subtraction has to be done in a wider type.
    const Case cases[] = {{10000, 2500, "7"},
                          {10000, 10800, "0"},
                          {10000, 11200, "-1"},
                          {2147483647, -2147483647 - 1, "4294967"}};
    for (const Case& c : cases) {
        timer->m_TotalTime = c.total;
        EXPECT_EQ(Read(c.reading), c.shown) << c.reading;
    }
}

TEST_F(TimerTest, TextChangesOnlyOnANewSecondAfterTheIntervalThroughTheTemplate) {
    timer->m_TextFormat = "{0} s {1} {";
    // Only "{0}" is filled in; another placeholder and a lone brace pass through unchanged.
    EXPECT_EQ(Read(3400), "3 s {1} {");
    // A text the timer would not write itself, so any later write by it shows up.
    text->SetText("touched");
    EXPECT_EQ(Read(3900), "touched") << "same second: no change";
    reading = 5000;
    // Half of the interval. The second half below completes it, and then the new second appears.
    AdvanceReal(0.0625);
    Frames(1);
    EXPECT_EQ(text->text(), "touched") << "within the interval";
    AdvanceReal(0.0625);
    Frames(1);
    EXPECT_EQ(text->text(), "5 s {1} {");
    timer->m_TextFormat = std::string();
    // With an empty template the bare number is shown.
    EXPECT_EQ(Read(6000), "6");
}

class SpriteAnimationTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Engine::GameObject* object = Widget("anim", 100, 100);
        image = object->GetComponent<Engine::Image>();
        animation = object->AddComponent<ZEL::CanvasSpriteAnimation>();
        animation->ImageSource = image;
        // The sprites are 10, 20 and 30 wide, so with the native size in use the rectangle's width
        // tells which frame set it.
        for (int i = 0; i < 3; ++i)
            frames.push_back(std::make_shared<Engine::Sprite>(
                std::to_string(i), nullptr, Engine::Rect{0, 0, 10.0f * (i + 1), 8}, Engine::Vector2{}));
        animation->SpriteFrames = frames;
        animation->UseNativeSize = true;
    }
    // Finds the shown frame by comparing sprite pointers, and gives -1 when the image holds none
    // of the fixture's sprites.
    int Shown() const {
        for (size_t i = 0; i < frames.size(); ++i)
            if (image->sprite == frames[i])
                return static_cast<int>(i);
        return -1;
    }
    Engine::Image* image = nullptr;
    ZEL::CanvasSpriteAnimation* animation = nullptr;
    std::vector<std::shared_ptr<Engine::Sprite>> frames;
};

TEST_F(SpriteAnimationTest, OneShotForwardStopsOnTheLastFrameAndBackwardOnTheFirst) {
    // 5 frames per second and frames of 0.125 s: the gathered time passes 0.2 s every second frame and the
    // rest is dropped.
    animation->AutoPlay = true;
    Frames(1);
    std::vector<int> shown;
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        shown.push_back(Shown());
    }
    // Two steps of 0.125 s make 0.25 s, which passes 0.2 s, so the index moves on every second
    // frame. On reaching 2 there is no next frame, and the picture stays.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 1, 2, 2, 2, 2, 2}));
    EXPECT_FALSE(animation->IsPlaying);
    EXPECT_EQ(image->rectTransform()->sizeDelta(), Engine::Vector2(30, 8));
    animation->PlayReverse();
    Frames(6);
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(animation->CurrentFrame(), 0);
    EXPECT_FALSE(animation->IsPlaying);
}

TEST_F(SpriteAnimationTest, LoopWrapsAndPlayTurnsForwardWithoutMovingTheFrame) {
    animation->Loop = true;
    Frames(1);
    // The animation is still on frame 0, so the first step backwards already has to wrap.
    animation->PlayReverse();
    Frames(2);
    EXPECT_EQ(Shown(), 2) << "wrapped below 0 to the last frame";
    animation->Play();
    EXPECT_EQ(animation->CurrentFrame(), 2);
    EXPECT_TRUE(animation->Foward);
    Frames(2);
    EXPECT_EQ(Shown(), 0) << "wrapped past the end to frame 0";
}

TEST_F(SpriteAnimationTest, OutOfRangeOrEmptyListsChangeNoSprite) {
    animation->SetSprite(1);
    // 3 is one past the last index and -1 is below the first; both leave frame 1 on the image.
    animation->SetSprite(3);
    animation->SetSprite(-1);
    EXPECT_EQ(Shown(), 1);
    // This empties the component's list alone. The fixture's own list still holds the sprites for
    // the last comparison.
    animation->SpriteFrames.clear();
    animation->Stop();
    animation->Rewind();
    Frames(3);
    EXPECT_EQ(image->sprite, frames[1]);
}

}  // namespace
