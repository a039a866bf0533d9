/*
 * The tests follow a sound render object from the factory through its asynchronous load to
 * playing, pausing and moving about the object tree. Settings made before the model arrives are
 * deferred and must end in the same state as those made afterwards. Playback runs on frames, so
 * time is moved on by running frames and read from the audio source.
 */
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "presentation/UResourceFactory.h"
#include "presentation/USound.h"

using GameDll::USound;

namespace {

class USoundTest : public PresentationTest::PresentationFixture {
protected:
    /// A sound render object of the factory's row 7 whose load of "sound/blip.jpg" has been started.
    std::unique_ptr<USound> Made() {
        std::unique_ptr<GameDll::UResource> made = GameDll::UResourceFactory::New_EntityObject(7, 0);
        auto* sound = dynamic_cast<USound*>(made.get());
        EXPECT_NE(sound, nullptr);
        // Ownership passes from the base pointer to one of the derived type; without the release
        // both would delete the same object.
        made.release();
        std::unique_ptr<USound> owned(sound);
        // This only names the resource. The load itself begins when a test calls CreateObject.
        owned->SetResName("sound/blip.jpg", "blip", false);
        return owned;
    }
};

TEST_F(USoundTest, PlaysWhileActivePausesWhileHiddenAndGoesOnFromWhereItWas) {
    std::unique_ptr<USound> sound = Made();
    sound->SetActive(false);  // before the model: deferred
    ASSERT_TRUE(sound->CreateObject());
    Await([&sound] { return sound->IsObjectLoaded(); });
    Engine::AudioSource* source = sound->GetSound();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->isPlaying());
    sound->Play();
    EXPECT_TRUE(source->isPlaying());
    for (int i = 0; i < 6; ++i) runtime.Frame();
    const float at = source->time();
    EXPECT_GT(at, 0.0f);
    sound->Pause();
    EXPECT_FALSE(source->isPlaying());
    // The same six frames that moved the playback time on before the pause must now leave it where
    // it was.
    for (int i = 0; i < 6; ++i) runtime.Frame();
    EXPECT_FLOAT_EQ(source->time(), at);
    // Activating resumes the paused source at the stored time rather than starting again from
    // zero.
    sound->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), at);
    // Neither the speed nor the camp colour may stop a sound that is playing.
    sound->SetAnimationSpeed(2.0f);
    sound->SetCampColor("red");
    EXPECT_TRUE(source->isPlaying());
    sound->Destroy();
}

TEST_F(USoundTest, PersistingMovesTheSoundUnderTheMainObjectAlsoAfterLoading) {
    std::unique_ptr<USound> early = Made();
    early->SetPersist(true);
    early->CreateObject();
    std::unique_ptr<USound> late = Made();
    late->CreateObject();
    Await([&] { return early->IsObjectLoaded() && late->IsObjectLoaded(); });
    EXPECT_EQ(early->GetShowObj()->transform()->parent(), gameMain->transform());
    // The sound that was not made persistent has no parent, which shows that the early one was
    // moved by its deferred setting and not by loading as such.
    EXPECT_EQ(late->GetShowObj()->transform()->parent(), nullptr);
    late->SetPersist(true);  // the model is there: at once
    EXPECT_EQ(late->GetShowObj()->transform()->parent(), gameMain->transform());
    late->SetPersist(false);
    EXPECT_EQ(late->GetShowObj()->transform()->parent(), nullptr);
    EXPECT_TRUE(early->GetSound()->isPlaying());
    early->Destroy();
    late->Destroy();
}

}  // namespace
