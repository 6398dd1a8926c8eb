#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/runtime/GameObject.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/RectTransform.h"
#include "support/TestRuntime.h"
#include "tutorial/PointerDefaultAnimation.h"
#include "tutorial/PointerLineAnimation.h"

namespace {

constexpr double kFrame = 1.0 / 64.0;  // exact in binary, so pass ends fall on frame ends

float InOutSine(float t) {
    return -(std::cos(std::numbers::pi_v<float> * t) - 1.0f) / 2.0f;
}

class PointerAnimationTest : public RuntimeTest {
protected:
    // An inactive marker at `rest`, as the scene builders make them.
    RectTransform* Marker(Vector2 rest) {
        GameObject* o = GameObject::Create("TutorialPointer");
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetAnchoredPosition(rest);
        o->SetActive(false);
        return rt;
    }
    RectTransform* Point(Vector2 at) {
        auto* rt = GameObject::Create("Point")->AddComponent<RectTransform>();
        rt->SetAnchoredPosition(at);
        return rt;
    }
};

// Where the marker is at a time after it was enabled: yoyo runs back the way it came; restart
// jumps back to the rest place at the end of every pass.
TEST_F(PointerAnimationTest, DefaultAnimationMovesBetweenRestAndDisplacedEveryDuration) {
    struct Case {
        bool yoyo;
        double at;
        float expectedY;  // offset (0, 100) from rest (20, 10), duration 0.5 s
    };
    const Case cases[] = {
        {true, 0.125, 10 + 100 * InOutSine(0.25f)}, {true, 0.25, 60.0f},
        {true, 0.5, 110.0f},                        {true, 0.625, 10 + 100 * InOutSine(0.75f)},
        {true, 1.0, 10.0f},                         {true, 1.25, 60.0f},
        {false, 0.125, 10 + 100 * InOutSine(0.25f)}, {false, 0.25, 60.0f},
        {false, 0.5 - kFrame, 10 + 100 * InOutSine(1.0f - 2 * static_cast<float>(kFrame))},
        {false, 0.5 + kFrame, 10 + 100 * InOutSine(2 * static_cast<float>(kFrame))},  // jumped back
        {false, 0.75, 60.0f},                        {false, 1.25, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.yoyo ? "yoyo" : "restart") << " at " << c.at);
        RectTransform* rt = Marker({20, 10});
        auto* animation = rt->gameObject()->AddComponent<PointerDefaultAnimation>();
        animation->_offset = {0, 100};
        animation->_return = c.yoyo;
        rt->gameObject()->SetActive(true);
        StepSeconds(c.at, kFrame);
        EXPECT_NEAR(rt->anchoredPosition().y, c.expectedY, 0.05f);
        EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 20.0f);
        GameObject::Destroy(rt->gameObject());
        Step(1, kFrame);
    }
}

// Disabled mid-pass it stops where it is; enabled again it starts over from the rest place,
// with one tween, not two.
TEST_F(PointerAnimationTest, ReenablingMidPassRestartsFromTheRestPlace) {
    RectTransform* rt = Marker({0, 0});
    auto* animation = rt->gameObject()->AddComponent<PointerDefaultAnimation>();
    animation->_offset = {80, 0};
    animation->_duration = 1.0f;
    rt->gameObject()->SetActive(true);
    StepSeconds(0.375, kFrame);
    const float stoppedAt = rt->anchoredPosition().x;
    EXPECT_NEAR(stoppedAt, 80 * InOutSine(0.375f), 0.05f);

    rt->gameObject()->SetActive(false);
    EXPECT_EQ(Tweener::activeCount(), 0);
    StepSeconds(1.0, kFrame);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, stoppedAt);  // not completed, not moving

    rt->gameObject()->SetActive(true);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 0.0f);
    EXPECT_EQ(Tweener::activeCount(), 1);
    StepSeconds(0.25, kFrame);
    EXPECT_NEAR(rt->anchoredPosition().x, 80 * InOutSine(0.25f), 0.05f);
    EXPECT_FLOAT_EQ(animation->defaultPosition().x, 0.0f);
}

// The line pointer runs from the start point to the end point (plus offsets) as they stood
// when it was enabled, restarting after each pass; a later move of a point waits for the next
// activation.
TEST_F(PointerAnimationTest, LineAnimationReadsItsPointsWhenEnabled) {
    RectTransform* start = Point({100, 50});
    RectTransform* end = Point({300, 50});
    RectTransform* rt = Marker({0, 0});
    auto* line = rt->gameObject()->AddComponent<PointerLineAnimation>();
    line->_startPoint = start;
    line->_startPointOffset = {0, 10};
    line->_endPoint = end;
    line->_endPointOffset = {0, -10};
    rt->gameObject()->SetActive(true);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(100, 60));

    end->SetAnchoredPosition({900, 500});
    StepSeconds(1.0, kFrame);  // half way through the default 2 s pass
    EXPECT_NEAR(rt->anchoredPosition().x, 200.0f, 0.05f);
    EXPECT_NEAR(rt->anchoredPosition().y, 50.0f, 0.05f);
    StepSeconds(1.0 + kFrame, kFrame);  // the pass is over: back at the start
    EXPECT_NEAR(rt->anchoredPosition().x, 100.0f + 200.0f * InOutSine(static_cast<float>(kFrame) / 2), 0.05f);

    rt->gameObject()->SetActive(false);
    rt->gameObject()->SetActive(true);
    StepSeconds(1.0, kFrame);
    EXPECT_NEAR(rt->anchoredPosition().x, 500.0f, 0.05f);  // half way to the moved end point
    EXPECT_NEAR(rt->anchoredPosition().y, 275.0f, 0.05f);
}

}  // namespace
