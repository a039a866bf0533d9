/*
 * Checks curve sampling, material values, delayed and repeated calls, terrain heights and level
 * time against numbers worked out by hand. The curve and material tests call the types directly,
 * while the TimedCallTest ones let time pass by running the fixture's runtime in frames of 1/60 s.
 * The material journal is static, so its test clears it before setting values.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/GameObject.h"
#include "platform/core/RepeatingCall.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Terrain.h"
#include "platform/time/Time.h"

namespace EngineTest {
namespace {

using Engine::AnimationCurve;

// The keys arrive out of order and with a stray "x", yet the curve must read as (0, 0), (1, 4),
// (2, 2). Time 0.5 is halfway up to 4 and gives 2; time 1.5 gives 4 + 0.5 * (2 - 4) = 3.
TEST(AnimationCurveTest, EvaluatesStraightBetweenKeysAndHoldsItsEnds) {
    const AnimationCurve curve =
        AnimationCurve::FromJson(nlohmann::json::parse("[[1, 4], [0, 0], [2, 2], \"x\"]"));
    struct Case {
        float time, value;
    };
    for (const Case c :
         {Case{-1, 0}, Case{0, 0}, Case{0.5f, 2}, Case{1, 4}, Case{1.5f, 3}, Case{2, 2}, Case{9, 2}})
        EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.value) << c.time;
    EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    EXPECT_EQ(AnimationCurve::Constant(0.7f).Evaluate(5.0f), 0.7f);
}

TEST(MaterialTest, ValuesByNameAreKeptCopiedAndJournaled) {
    Engine::Material::ClearJournal();
    auto shader = Engine::Shader::Find("UI/Mask");
    shader->DeclareProperty("_Radius");
    Engine::Material material(shader);
    material.SetName("mask");
    EXPECT_TRUE(material.HasProperty("_Radius"));
    EXPECT_FALSE(material.HasProperty("_Width"));
    material.SetFloat("_Width", 100.0f);
    material.SetVector("_Center", {1, 2, 0, 0});
    material.SetColor("_Color", Engine::Color::red());
    material.SetMainTextureOffset({0.5f, 0.0f});
    material.EnableKeyword("_ALPHABLEND_ON");
    const Engine::Material copy(material);
    EXPECT_EQ(copy.GetFloat("_Width"), 100.0f);
    EXPECT_EQ(copy.GetVector("_Center")[1], 2.0f);
    EXPECT_EQ(copy.color, Engine::Color::red());
    EXPECT_EQ(copy.mainTextureOffset().x, 0.5f);
    EXPECT_EQ(copy.mainTextureScale().x, 1.0f);
    EXPECT_TRUE(copy.IsKeywordEnabled("_ALPHABLEND_ON"));
    // The offset is still the last of the four entries, so neither enabling the keyword nor
    // copying the material is journaled.
    const auto& journal = Engine::Material::Journal();
    ASSERT_EQ(journal.size(), 4u);
    EXPECT_EQ(journal[0].material, "mask");
    EXPECT_EQ(journal[0].property, "_Width");
    EXPECT_EQ(journal[3].property, "_MainTex.offset");
}

class TimedCallTest : public EngineFixture {};

TEST_F(TimedCallTest, RepeatingCallsRunAtTheirRateUntilCancelled) {
    auto* host = Engine::GameObject::Create("host")->AddComponent<Engine::Component>();
    int calls = 0;
    Engine::RoutineHandle handle = Engine::InvokeRepeating(
        *host, [&calls] { ++calls; }, 0.0f, 0.03f);
    EXPECT_EQ(calls, 1);  // the first at once
    // The first frame has time 0, so six frames reach 5/60 s = 0.083 s. That passes the due times
    // 0.03 s and 0.06 s but not 0.09 s: two more calls.
    runtime.RunFrames(6);
    EXPECT_EQ(calls, 3);  // every second frame at 60 frames a second
    Engine::CancelInvoke(*host, handle);
    runtime.RunFrames(4);
    EXPECT_EQ(calls, 3);
    Engine::CancelInvoke(*host, handle);  // a second cancel is harmless

    int once = 0;
    Engine::Invoke(
        *host, [&once] { ++once; }, 0.05f);
    // Two frames add 0.033 s, short of the 0.05 s delay; five add 0.083 s.
    runtime.RunFrames(2);
    EXPECT_EQ(once, 0);
    runtime.RunFrames(3);
    EXPECT_EQ(once, 1);
}

TEST_F(TimedCallTest, TerrainSamplesItsHeightsBetweenTheGridPoints) {
    Engine::GameObject* ground = Engine::GameObject::Create("ground");
    ground->transform()->SetPosition({10, 0, 10});
    auto* terrain = ground->AddComponent<Engine::Terrain>();
    terrain->size = {20, 10, 20};
    terrain->SetHeights(3, 2, {0.0f, 0.5f, 1.0f, 0.0f, 0.5f, 1.0f});
    EXPECT_EQ(Engine::Terrain::activeTerrain(), terrain);
    EXPECT_FLOAT_EQ(terrain->SampleHeight({10, 0, 10}), 0.0f);
    // x = 15 lies 5 of 20 units into the terrain, halfway between the first two columns, so 0.25
    // of the height 10 gives 2.5. Both rows are alike, so z changes nothing.
    EXPECT_FLOAT_EQ(terrain->SampleHeight({15, 0, 20}), 2.5f);
    EXPECT_FLOAT_EQ(terrain->SampleHeight({30, 0, 30}), 10.0f);
    EXPECT_FLOAT_EQ(terrain->SampleHeight({99, 0, -5}), 10.0f);  // outside: the nearest edge
    terrain->SetHeights(1, 1, {3.0f});                           // too small a grid: flat
    EXPECT_FLOAT_EQ(terrain->SampleHeight({15, 0, 15}), 0.0f);
    terrain->SetEnabled(false);
    EXPECT_EQ(Engine::Terrain::activeTerrain(), nullptr);
}

TEST_F(TimedCallTest, TimeSinceLevelLoadCountsFromTheLastSingleLoad) {
    runtime.RunFrames(10);
    EXPECT_NEAR(Engine::Time::timeSinceLevelLoad(), Engine::Time::time(), 1e-6);
    // No scene is loaded here: the mark alone restarts the count, and six frames then give 6/60 =
    // 0.1 s.
    Engine::Time::MarkLevelLoaded();
    runtime.RunFrames(6);
    EXPECT_NEAR(Engine::Time::timeSinceLevelLoad(), 0.1f, 1e-5);
}

}  // namespace
}  // namespace EngineTest
