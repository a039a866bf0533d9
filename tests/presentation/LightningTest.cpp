// Procedural lines: the bolt's generations and strip frames, the chain's rebuild rule, Bezier points, and the
// seat-well chain's ends reaching the chain of a kept effect.
#include <gtest/gtest.h>

#include <cmath>

#include "PresentationFixture.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Renderer.h"
#include "presentation/Lightning.h"
#include "presentation/RenderEffManager.h"
#include "presentation/UEntity.h"

using Engine::GameObject;
using Engine::Vector3;

namespace {

// Fixture for the bolt, chain and curve tests. Each test builds its objects by hand and time moves
// only when it calls runtime.Frame(), so durations can be checked by counting frames.
class LineEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Application::Reset();
        // The bolt displaces its points at random. A fixed seed gives the same shapes on each run,
        // so checks that two shapes differ cannot pass or fail by chance.
        Engine::Random::InitState(125);
        runtime.Frame();
    }
    void TearDown() override {
        runtime.Shutdown();
        Engine::Application::Reset();
    }
    /// A bolt on an object with a line renderer and a material; its Awake has run.
    ZEL::DynamicLightningBoltItem* Bolt(int rows, int columns, LightningBoltMode mode) {
        GameObject* object = GameObject::Create("bolt");
        // The object is inactive while it is assembled, which holds back the bolt's Awake until
        // SetActive(true) below. By then the material, rows, columns and mode are set. Adding the
        // bolt to an active object would wake it with its default values.
        object->SetActive(false);
        auto* line = object->AddComponent<Engine::LineRenderer>();
        line->SetMaterial(std::make_shared<Engine::Material>(Engine::Shader::Find("Lightning")));
        auto* bolt = object->AddComponent<ZEL::DynamicLightningBoltItem>();
        bolt->matTextureRows = rows;
        bolt->matTextureColumns = columns;
        bolt->animationMode = mode;
        // With a random end the last point would miss the given end, and the tests compare that
        // point exactly.
        bolt->m_EndPosRandom = false;
        object->SetActive(true);
        return bolt;
    }
    // Returns a copy, so a shape taken now can still be compared after the line has been redrawn.
    static std::vector<Vector3> Points(const Engine::LineRenderer& line) {
        std::vector<Vector3> points;
        for (int i = 0; i < line.positionCount(); ++i) points.push_back(line.GetPosition(i));
        return points;
    }

    // A frame advances time by 0.05 s, so a duration of 0.35 s lasts seven frames.
    Engine::Runtime runtime{Engine::RuntimeOptions{true, 0.05}};
};

TEST_F(LineEffectsTest, BoltPointCountsFollowTheSegmentCountWithinItsRange) {
    ZEL::DynamicLightningBoltItem* bolt = Bolt(1, 1, LightningBoltMode::None);
    const auto* line = bolt->lineRenderer.Get();
    EXPECT_EQ(line->positionCount(), 0);  // cleared when it wakes
    // Each level halves every segment, so n levels give 2^n segments and 2^n + 1 points: 6 gives
    // 65 and 8 gives 257. Counts outside 1 to 8 leave the straight line with its two ends.
    const struct {
        int32_t segment;
        int points;
    } cases[] = {{6, 65}, {1, 3}, {8, 257}, {0, 2}, {9, 2}, {-1, 2}};
    for (const auto& c : cases) {
        bolt->GenerateLightning({0, 0, 0}, {10, 0, 0}, c.segment);
        // Stops the test on a wrong count, because the last point is read by index just below.
        ASSERT_EQ(line->positionCount(), c.points) << c.segment;
        EXPECT_EQ(line->GetPosition(0), Vector3::zero());
        EXPECT_EQ(line->GetPosition(c.points - 1), (Vector3{10, 0, 0}));
    }
    // One level adds a single point, so index 1 is the displaced middle and its offset can be
    // measured directly.
    bolt->GenerateLightning({0, 0, 0}, {10, 0, 0}, 1);
    const Vector3 middle = line->GetPosition(1);
    EXPECT_NE(middle, (Vector3{5, 0, 0}));  // displaced, across the axis only
    EXPECT_NEAR(middle.x, 5.0f, 1e-4f);
    const float off = std::hypot(middle.y, middle.z);
    // The sideways offset must lie between 0.15 and 1.65. The 1e-4 on both sides allows for float
    // rounding.
    EXPECT_GE(off, 0.1f * 1.5f - 1e-4f);
    EXPECT_LE(off, 1.1f * 1.5f + 1e-4f);
    // A zero direction has no perpendicular of its own, so a fixed axis is returned.
    EXPECT_EQ(ZEL::DynamicLightningBoltItem::GetPerpendicularVector(Vector3::zero()), Vector3::right());
    const Vector3 perpendicular =
        ZEL::DynamicLightningBoltItem::GetPerpendicularVector(Vector3{0, 0.6f, 0.8f});
    EXPECT_NEAR(Vector3::Dot(perpendicular, {0, 0.6f, 0.8f}), 0.0f, 1e-5f);
}

TEST_F(LineEffectsTest, StripFramesPingPongLoopAndStayStillOnASingleFrame) {
    ZEL::DynamicLightningBoltItem* pingPong = Bolt(2, 2, LightningBoltMode::PingPong);
    const auto& material = *pingPong->lineRenderer->material();
    EXPECT_EQ(material.mainTextureScale(), (Engine::Vector2{0.5f, 0.5f}));
    std::vector<int> frames;
    for (int i = 0; i < 8; ++i) {
        pingPong->GenerateLightning({0, 0, 0}, {1, 0, 0}, 2);
        const Engine::Vector2 offset = material.mainTextureOffset();
        // Turns the offset back into a frame number. With steps of 0.5, x * 2 is the column and y
        // * 4 is twice the row, so (0.5, 0.5) becomes 1 + 2 = 3.
        frames.push_back(static_cast<int>(std::lround(offset.x * 2 + offset.y * 4)));
    }
    // The strip turns round at both ends without showing the end frame twice: 3 is followed by 2,
    // and 0 by 1.
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1}));

    ZEL::DynamicLightningBoltItem* loop = Bolt(1, 3, LightningBoltMode::Loop);
    std::vector<float> loopOffsets;
    for (int i = 0; i < 4; ++i) {
        loop->GenerateLightning({0, 0, 0}, {1, 0, 0}, 1);
        loopOffsets.push_back(loop->lineRenderer->material()->mainTextureOffset().x);
    }
    // Three columns give the offsets 0, 1/3, 2/3 and then 0 again, so the fourth strike is back on
    // the first frame.
    EXPECT_NEAR(loopOffsets[1], 1.0f / 3.0f, 1e-5f);
    EXPECT_EQ(loopOffsets[3], 0.0f);

    // A strip of one frame has nothing to step through, so waking replaces Loop with None and the
    // offset stays at zero.
    ZEL::DynamicLightningBoltItem* single = Bolt(1, 1, LightningBoltMode::Loop);
    EXPECT_EQ(single->animationMode, LightningBoltMode::None);
    for (int i = 0; i < 3; ++i) {
        single->GenerateLightning({0, 0, 0}, {1, 0, 0}, 3);
        EXPECT_EQ(single->lineRenderer->material()->mainTextureOffset(), Engine::Vector2::zero());
    }
}

TEST_F(LineEffectsTest, StrikesShowOnceOrInASeriesAndThenClearTheLine) {
    ZEL::DynamicLightningBoltItem* bolt = Bolt(1, 1, LightningBoltMode::None);
    const auto* line = bolt->lineRenderer.Get();
    bolt->StartLightning({0, 0, 0}, {0, 5, 0});
    EXPECT_EQ(line->positionCount(), 65);
    runtime.Frame();
    EXPECT_EQ(line->positionCount(), 0);  // one flash of 0.05 s

    bolt->m_IsOnce = false;
    bolt->onceDuration = 0.1f;
    bolt->multDuration = 0.35f;
    bolt->StartLightning({0, 0, 0}, {0, 5, 0});
    std::vector<Vector3> last = Points(*line);
    // Starts at one because StartLightning has already drawn the first strike. Later strikes are
    // recognised by their changed points, since each one is displaced anew.
    int strikes = 1;
    // Twelve frames are 0.6 s, longer than the 0.35 s series, so the loop normally ends because
    // the line was cleared. The limit only stops a series that never ends.
    for (int frame = 0; frame < 12 && line->positionCount() > 0; ++frame) {
        runtime.Frame();
        if (line->positionCount() > 0 && Points(*line) != last) {
            ++strikes;
            last = Points(*line);
        }
    }
    EXPECT_EQ(strikes, 4);  // at 0, 0.1, 0.2 and 0.3 s
    EXPECT_EQ(line->positionCount(), 0);

    bolt->m_GenOnce = true;  // a strike asked for from outside, with the stored points
    runtime.Frame();
    EXPECT_FALSE(bolt->m_GenOnce);
    EXPECT_EQ(line->GetPosition(line->positionCount() - 1), (Vector3{0, 5, 0}));
    bolt->StopLightning();
    EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(LineEffectsTest, ChainKeepsItsShapeUnderTheUpdateDistanceAndIsRebuiltFromIt) {
    GameObject* object = GameObject::Create("chain");
    auto* line = object->AddComponent<Engine::LineRenderer>();
    auto* chain = object->AddComponent<ZEL::ChainLightning>();
    chain->SetEnds({0, 0, 0}, {20, 0, 0});
    runtime.Frame();
    ASSERT_EQ(line->positionCount(), 17);  // 15, 7.5, 3.75 and 1.875: 16 segments
    EXPECT_EQ(line->GetPosition(0), Vector3::zero());
    EXPECT_EQ(line->GetPosition(16), (Vector3{20, 0, 0}));
    const std::vector<Vector3> shape = Points(*line);

    // A move of 0.009 keeps the old shape. The next one adds only 0.001 and still causes a
    // rebuild, so the distance is measured from the ends last built with, not from those last
    // given.
    chain->SetEnds({0, 0, 0}, {20.009f, 0, 0});
    runtime.Frame();
    EXPECT_EQ(Points(*line), shape);
    chain->SetEnds({0, 0, 0}, {20.01f, 0, 0});
    runtime.Frame();
    EXPECT_NE(Points(*line), shape);
    EXPECT_EQ(line->GetPosition(16), (Vector3{20.01f, 0, 0}));

    GameObject* target = GameObject::Create("well");
    target->transform()->SetPosition({3, 0, 3});
    // A target takes the place of the fixed end. Its position (3, 0, 3) raised by yOffset gives
    // the expected (3, 1.5, 3).
    chain->EndTarget = target->transform();
    chain->yOffset = 1.5f;
    runtime.Frame();
    EXPECT_EQ(line->GetPosition(16), (Vector3{3, 1.5f, 3}));

    chain->detail = 0.0f;  // no detail: straight
    // The start is moved by a whole unit along with each change of detail. That is far over the
    // update distance, so a rebuild takes place and uses the new detail.
    chain->SetEnds({1, 0, 0}, {0, 0, 0});
    runtime.Frame();
    EXPECT_EQ(line->positionCount(), 2);
    // Halving 15 drops below 1e-9 only after 34 levels, which would mean 2^34 segments.
    chain->detail = 1e-9f;  // would split for ever: the depth cap ends it
    chain->SetEnds({2, 0, 0}, {0, 0, 0});
    runtime.Frame();
    EXPECT_EQ(line->positionCount(), (1 << ZEL::ChainLightning::kMaxDepth) + 1);

    Engine::Time::SetTimeScale(0.0f);  // paused: nothing is rebuilt
    chain->detail = 1.0f;
    chain->SetEnds({9, 0, 0}, {0, 0, 0});
    runtime.Frame();
    EXPECT_EQ(line->positionCount(), (1 << ZEL::ChainLightning::kMaxDepth) + 1);
    // The time scale is set through a static call, so it is put back here and not left at zero for
    // later code.
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(LineEffectsTest, BezierPointsOverWaypointsAndTheDrawingVariant) {
    auto* curve = GameObject::Create("curve")->AddComponent<BezierDrawLine>();
    GameObject* only = GameObject::Create("p0");
    only->transform()->SetPosition({1, 2, 3});
    // A single way point still yields the full 100 samples, all on that point.
    curve->m_WayPoint = {only->transform()};
    const auto& single = curve->GetPoints();
    ASSERT_EQ(single.size(), 100u);
    for (const Vector3& point : single) EXPECT_EQ(point, (Vector3{1, 2, 3}));

    std::vector<Engine::Transform*> controls;
    for (const Vector3 at : {Vector3{0, 0, 0}, Vector3{1, 2, 0}, Vector3{2, 0, 0}}) {
        GameObject* point = GameObject::Create("p");
        point->transform()->SetPosition(at);
        controls.push_back(point->transform());
    }
    curve->m_WayPoint.assign(controls.begin(), controls.end());
    curve->Init();
    ASSERT_EQ(curve->GetPoints().size(), 100u);
    EXPECT_EQ(curve->GetPoints()[0], Vector3::zero());
    // Sample 50 equals the curve at t = 0.5, so the parameter is i / 100 and not i / 99. The
    // weights 1/4, 1/2 and 1/4 on the three controls give (1, 1).
    const Vector3 half = curve->GetPoints()[50];
    EXPECT_NEAR(half.x, 1.0f, 1e-5f);
    EXPECT_NEAR(half.y, 1.0f, 1e-5f);  // the quadratic's middle
    EXPECT_EQ(BezierDrawLine::Bezier(0.5f, controls), half);
    EXPECT_EQ(BezierDrawLine::Bezier({0, 0, 0}, {1, 2, 0}, {2, 0, 0}, 0.5f), half);

    // Emptied first so that the count below covers only the lines drawn by the next call.
    Engine::DebugDraw::Clear();
    const Vector3 drawn = BezierDrawLine::Bezier(0.5f, std::vector<Vector3>{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
    EXPECT_EQ(drawn, half);
    EXPECT_EQ(Engine::DebugDraw::Records().size(), 3u);  // two lines of the first level, one of the second
    EXPECT_EQ(BezierDrawLine::MyBezier(0.3f, {}), Vector3::zero());
}

// Needs the full presentation setup, because the effect's template is loaded asynchronously and
// the ends must survive that wait.
class SeatWellChainTest : public PresentationTest::PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        GameDll::RenderEffManager::GetInstance()->Init();
    }
};

TEST_F(SeatWellChainTest, EndsGivenBeforeTheTemplateArrivesAreShownOnceItHas) {
    auto entity = std::make_unique<GameDll::UEntity>();
    entity->SetId(3);
    entity->SetResName("model/knight.jpg", "knight", false);
    entity->CreateObject();
    Await([&] { return entity->IsObjectLoaded(); });
    BattleDll::IRenderObject& link = *entity;
    const int32_t handle = link.AttachEffect(16, false);
    // The ends are in thousandths of a unit, so 1500 becomes 1.5. The effect has no object yet and
    // has to keep them until its template is in.
    link.SetEffectEnds(handle, VInt3(1000, 1500, 0), VInt3(9000, 1500, 4000));  // before the template
    GameDll::RenderEff* eff = entity->GetKeptEffect(handle);
    ASSERT_NE(eff, nullptr);
    Await([&] { return eff->GetEff() != nullptr; });
    auto* chain = eff->GetEff()->GetComponentInChildren<ZEL::ChainLightning>();
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(chain->StartPosition, (Vector3{1, 1.5f, 0}));
    EXPECT_EQ(chain->EndPosition, (Vector3{9, 1.5f, 4}));
    auto* line = eff->GetEff()->GetComponentInChildren<Engine::LineRenderer>();
    // The chain's fields are set at once, but its line is redrawn in a later frame, so the points
    // have to be waited for.
    Await([&] { return line->positionCount() == 17; });
    EXPECT_EQ(line->GetPosition(16), (Vector3{9, 1.5f, 4}));

    // With the object present the ends go straight to the chain, and no frame is needed before the
    // check.
    link.SetEffectEnds(handle, VInt3(0, 0, 0), VInt3(2000, 0, 0));  // shown: at once
    EXPECT_EQ(chain->EndPosition, (Vector3{2, 0, 0}));
    link.SetEffectEnds(0, VInt3(0, 0, 0), VInt3(5000, 0, 0));  // no handle: ignored
    EXPECT_EQ(chain->EndPosition, (Vector3{2, 0, 0}));
    entity->ReleaseEffect(handle);
    entity->Destroy();
}

}  // namespace
