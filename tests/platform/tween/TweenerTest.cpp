/*
 * Checks the easing curves as plain functions, then drives tweens through simulated frames and
 * reads the moved object back. The tests start a tween on the object made in SetUp, advance time,
 * and compare x or yaw with the value worked out for that moment. Tweens start from the object's
 * current state, so a position left by one tween carries into the next. Looping, killing, pausing,
 * rotation and destruction are covered this way.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/RectTransform.h"
#include "support/TestRuntime.h"

namespace {

constexpr double kDelta = 1.0 / 64.0;  // exact in binary, so elapsed times add up exactly

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, Value) {
    EXPECT_NEAR(Evaluate(GetParam().ease, GetParam().t), GetParam().expected, 1e-5f);
}

// InOutSine follows (1 - cos(pi * t)) / 2: at 0.25 that is (1 - 0.70711) / 2 = 0.14645. The last
// row shows t held to 1, since the bare formula at 1.5 would give 0.5.
INSTANTIATE_TEST_SUITE_P(
    Table, EaseTest,
    ::testing::Values(EaseCase{Ease::Linear, 0.0f, 0.0f}, EaseCase{Ease::Linear, 0.25f, 0.25f},
                      EaseCase{Ease::Linear, 1.0f, 1.0f}, EaseCase{Ease::InOutSine, 0.0f, 0.0f},
                      EaseCase{Ease::InOutSine, 0.25f, 0.1464466f}, EaseCase{Ease::InOutSine, 0.5f, 0.5f},
                      EaseCase{Ease::InOutSine, 0.75f, 0.8535534f}, EaseCase{Ease::InOutSine, 1.0f, 1.0f},
                      EaseCase{Ease::InOutSine, 1.5f, 1.0f}));

class TweenerTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        marker = GameObject::Create("marker");
        rect = marker->AddComponent<RectTransform>();
        rect->SetAnchoredPosition(Vector2(0, 0));
    }
    // Turns seconds into whole frames: 0.5 s is 32 steps of 1/64 s.
    void Seconds(double s) { Step(static_cast<int>(std::lround(s / kDelta)), kDelta); }
    float x() const { return rect->anchoredPosition().x; }
    // Yaw in degrees (0..360) from where the local forward axis points.
    float yaw() const {
        const Vector3 f = marker->transform().localRotation() * math::Forward;
        // x goes first so that 0 is +Z and +X is 90. atan2 answers in -180 to 180, so a heading of
        // 270 comes out as -90 and is lifted by 360 below.
        float deg = glm::degrees(std::atan2(f.x, f.z));
        return deg < 0 ? deg + 360.0f : deg;
    }
    GameObject* marker = nullptr;
    RectTransform* rect = nullptr;
};

TEST_F(TweenerTest, RestartLoopJumpsBackAndRunsAgain) {
    Tweener::AnchorPos(*rect, Vector2(100, 0), 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
    Seconds(0.5);
    EXPECT_NEAR(x(), 50.0f, 1e-3f);
    Seconds(0.75);  // 1.25 s: a quarter into the second pass
    EXPECT_NEAR(x(), 25.0f, 1e-3f);
    Seconds(10.0);  // 11.25 s: still going
    EXPECT_NEAR(x(), 25.0f, 1e-3f);
    EXPECT_EQ(Tweener::activeCount(), 1);
}

TEST_F(TweenerTest, YoyoLoopRunsBackTheWayItCame) {
    Tweener::AnchorPos(*rect, Vector2(100, 0), 1.0f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    Seconds(0.25);
    EXPECT_NEAR(x(), 14.64466f, 1e-3f);
    Seconds(1.0);  // 1.25 s: a quarter into the way back
    EXPECT_NEAR(x(), 85.35534f, 1e-3f);
    Seconds(0.75);  // 2.0 s: back at the start
    EXPECT_NEAR(x(), 0.0f, 1e-3f);
}

TEST_F(TweenerTest, FiniteLoopsEndOnTheirLastValueAndReportCompletion) {
    struct Case {
        LoopType type;
        int loops;
        float end;
    };
    for (const Case c : {Case{LoopType::Restart, 2, 100.0f}, Case{LoopType::Yoyo, 2, 0.0f},
                         Case{LoopType::Yoyo, 3, 100.0f}}) {
        // The next tween starts from the current position, so the previous case's end value is
        // cleared first.
        rect->SetAnchoredPosition(Vector2(0, 0));
        int completed = 0;
        Tweener::AnchorPos(*rect, Vector2(100, 0), 1.0f).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completed;
        });
        // Half a pass before the end: 1.5 s for two loops, 2.5 s for three. The step after
        // overshoots by half a second, and completion must still be reported once.
        Seconds(c.loops - 0.5);
        EXPECT_EQ(completed, 0);
        Seconds(1.0);
        EXPECT_EQ(completed, 1) << c.loops;
        EXPECT_NEAR(x(), c.end, 1e-3f) << c.loops;
        EXPECT_EQ(Tweener::activeCount(), 0);
    }
}

TEST_F(TweenerTest, KillStopsWithoutCompleting) {
    int completed = 0;
    Tween t = Tweener::AnchorPos(*rect, Vector2(100, 0), 1.0f).SetLoops(-1).OnComplete([&] { ++completed; });
    Seconds(0.5);
    EXPECT_EQ(Tweener::Kill(*rect), 1);
    EXPECT_FALSE(t.active());
    Seconds(1.0);
    EXPECT_NEAR(x(), 50.0f, 1e-3f);  // left where it was
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Tweener::Kill(*rect), 0);
}

TEST_F(TweenerTest, KillWithCompleteJumpsToTheEnd) {
    int completed = 0;
    Tweener::AnchorPos(*rect, Vector2(100, 0), 1.0f).OnComplete([&] { ++completed; });
    Seconds(0.25);
    // No frame runs between this call and the checks, so Kill itself moves the rectangle and calls
    // the handler.
    Tweener::Kill(marker->transform(), true);  // the transform and the rect transform are one target
    EXPECT_NEAR(x(), 100.0f, 1e-3f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenerTest, KillLeavesOtherTargetsRunning) {
    GameObject* other = GameObject::Create("other");
    auto* otherRect = other->AddComponent<RectTransform>();
    otherRect->SetAnchoredPosition(Vector2(0, 0));
    Tweener::AnchorPos(*rect, Vector2(100, 0), 1.0f);
    Tweener::AnchorPos(*otherRect, Vector2(0, 100), 1.0f);
    Tweener::Kill(*rect);
    Seconds(0.5);
    EXPECT_NEAR(otherRect->anchoredPosition().y, 50.0f, 1e-3f);
}

TEST_F(TweenerTest, PausedGameTimeHoldsTweens) {
    Tweener::AnchorPos(*rect, Vector2(100, 0), 1.0f);
    Seconds(0.25);
    Time::SetTimeScale(0.0f);
    // Adds 320 frames but no game time, so the tween resumes at 0.25 s.
    Seconds(5.0);
    EXPECT_NEAR(x(), 25.0f, 1e-3f);
    Time::SetTimeScale(1.0f);
    Seconds(0.25);
    EXPECT_NEAR(x(), 50.0f, 1e-3f);
}

TEST_F(TweenerTest, RotationBeyond360TurnsFullyAtConstantSpeed) {
    Tweener::LocalRotate(marker->transform(), Vector3(0, 360, 0), 5.0f, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::Restart);
    // 360 degrees in 5 s is 72 per second, so 1.25 s gives 90.
    Seconds(1.25);
    EXPECT_NEAR(yaw(), 90.0f, 0.05f);
    Seconds(1.25);
    EXPECT_NEAR(yaw(), 180.0f, 0.05f);
    Seconds(1.25);
    EXPECT_NEAR(yaw(), 270.0f, 0.05f);  // the short way would never get past 180
    Seconds(1.75);                      // 5.5 s: one turn done, 36 degrees into the next
    EXPECT_NEAR(yaw(), 36.0f, 0.05f);
}

TEST_F(TweenerTest, ShortRotationTakesTheShortWay) {
    marker->transform().SetLocalEulerAngles(Vector3(0, 350, 0));
    Tweener::LocalRotate(marker->transform(), Vector3(0, 10, 0), 1.0f);
    // From 350 to 10 is 20 degrees across 0, so halfway is 0; the long way round would be at 180.
    Seconds(0.5);
    const float offNorth = std::min(yaw(), 360.0f - yaw());  // 0 and 360 are the same heading
    EXPECT_NEAR(offNorth, 0.0f, 0.05f);
}

TEST_F(TweenerTest, TweenMadeDuringAFrameStartsMovingInTheNext) {
    Step(1, kDelta);
    Tweener::AnchorPos(*rect, Vector2(64, 0), 1.0f);
    Step(1, kDelta);
    // 64 units in 1 s is 1 unit for each 1/64 s frame; the frame before the tween was made adds
    // nothing.
    EXPECT_NEAR(x(), 1.0f, 1e-4f);  // one full frame of movement
}

TEST_F(TweenerTest, DestroyedTargetEndsItsTweens) {
    // Endless loops, so only the destruction can bring the count to 0.
    Tweener::AnchorPos(*rect, Vector2(100, 0), 1.0f).SetLoops(-1);
    GameObject::Destroy(marker);
    Seconds(0.5);
    EXPECT_EQ(Tweener::activeCount(), 0);
}

TEST_F(TweenerTest, ZeroDurationJumpsToTheTarget) {
    // Even with endless loops a zero duration ends after one step, on the target.
    Tweener::AnchorPos(*rect, Vector2(30, 0), 0.0f).SetLoops(-1);
    Step(1, kDelta);
    EXPECT_NEAR(x(), 30.0f, 1e-4f);
    EXPECT_EQ(Tweener::activeCount(), 0);
}

}  // namespace
