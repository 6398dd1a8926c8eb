/*
 * Runs a rewarded-advert service through simulated frames and checks that a request is answered
 * exactly once, whether the countdown ends, the player closes the advert, another advert is
 * already up or the runtime is reset. The fixture loads a scene with a single button, so a test
 * can tell whether input still gets through to what lies under the advert. Show() sends its
 * answers into shared vectors in order of arrival, and the tests move time on with Step and
 * StepSeconds before reading them.
 */
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/SceneManager.h"
#include "platform/script/InputScriptRunner.h"
#include "platform/services/AdvertAdsService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiFind.h"
#include "platform/ui/UiInput.h"
#include "support/TestRuntime.h"

namespace {

class AdvertAdsServiceTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        SceneManager::Register("Screen", [](Scene&) {
            GameObject* canvas = UiFactory::Canvas("ScreenCanvas", 10);
            UiFactory::Place(UiFactory::Button(canvas, "underneath", "tap me"), {0.5f, 0.5f}, {0.5f, 0.5f},
                             {0, 0}, {300, 300});
        });
        SceneManager::LoadScene("Screen");
        Step();
    }
    // Shows an advert whose answers are collected in `answers`.
    void Show() {
        service.ShowRewarded([this](bool completed, const std::string& advertiser) {
            answers.push_back(completed);
            advertisers.push_back(advertiser);
        });
    }
    std::string Countdown() {
        GameObject* o = UiFind::Control("RewardedAdvert/countdownText");
        return o ? o->GetComponent<Label>()->text() : "<none>";
    }
    bool AdvertUp() { return !UiFind::AllActive("RewardedAdvert").empty(); }

    AdvertAdsService service;
    std::vector<bool> answers;
    std::vector<std::string> advertisers;
};

TEST_F(AdvertAdsServiceTest, WaitingOutTheCountdownCompletesTheVideoOnce) {
    Show();
    Step();
    EXPECT_TRUE(AdvertUp());
    EXPECT_TRUE(service.showing());
    EXPECT_EQ(Countdown(), "Reward in 5 s");
    StepSeconds(2.5);
    // About 2.5 of the 5 seconds are left and the label reads 3, so the remaining time is rounded
    // up to whole seconds.
    EXPECT_EQ(Countdown(), "Reward in 3 s");
    EXPECT_TRUE(answers.empty());
    StepSeconds(2.6);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(advertisers.front(), AdvertAdsService::kAdvertiser);
    Step();
    EXPECT_FALSE(AdvertUp());
    EXPECT_FALSE(service.showing());
    // This is longer than a whole countdown, so a second answer would have had time to arrive.
    StepSeconds(6.0);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(AdvertAdsServiceTest, ClosingBeforeTheEndAnswersNotCompletedOnce) {
    Show();
    StepSeconds(1.0);
    InputScriptRunner runner = InputScriptRunner::FromText("tap RewardedAdvert/Close", "test");
    runner.Step();
    ASSERT_TRUE(runner.finished()) << runner.error();
    EXPECT_EQ(answers, std::vector<bool>{false});
    StepSeconds(6.0);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(AdvertUp());
}

TEST_F(AdvertAdsServiceTest, TheAdvertCoversEveryScreenUnderIt) {
    const Vector2 centre =
        UiFind::Control("underneath")->GetComponent<RectTransform>()->screenRect().center();
    // The button must be reachable first, otherwise the later EXPECT_FALSE would prove nothing
    // about the advert.
    EXPECT_TRUE(UiInput::Reaches(UiFind::Control("underneath")->GetComponent<Button>(), centre));
    Show();
    Step();
    EXPECT_FALSE(UiInput::Reaches(UiFind::Control("underneath")->GetComponent<Button>(), centre));
}

TEST_F(AdvertAdsServiceTest, ASecondRequestWhileOneShowsIsNotAvailableAndTheFirstCarriesOn) {
    Show();
    StepSeconds(1.0);
    Show();
    // The refusal arrives within the call, with no frame in between. The false belongs to the
    // second request; the first gets its true after 1.0 + 4.5 = 5.5 seconds.
    EXPECT_EQ(answers, std::vector<bool>{false});
    StepSeconds(4.5);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
}

TEST_F(AdvertAdsServiceTest, ANewRequestFromTheAnswerShowsANewAdvert) {
    service.ShowRewarded([this](bool completed, const std::string&) {
        answers.push_back(completed);
        // Show() runs inside the answer, so the service must have let go of the finished advert
        // before calling back. Otherwise this request would be refused and a false would follow
        // the first true.
        Show();
    });
    StepSeconds(5.1);
    ASSERT_EQ(answers, std::vector<bool>{true});
    Step();
    EXPECT_TRUE(AdvertUp());
    StepSeconds(5.1);
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
}

TEST_F(AdvertAdsServiceTest, ASceneLoadDoesNotCutTheAdvertShort) {
    Show();
    StepSeconds(2.0);
    SceneManager::LoadScene("Screen");
    Step();
    EXPECT_TRUE(AdvertUp());
    // 2.0 + 3.1 seconds just passes the 5-second mark, so the countdown neither restarted nor
    // stopped at the scene load.
    StepSeconds(3.1);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(AdvertAdsServiceTest, AnAdvertTornDownBeforeItsEndStillAnswersOnce) {
    Show();
    StepSeconds(1.0);
    Runtime::Get().ResetForTests();
    // No frame runs after the reset, so the answer has to come from the teardown itself.
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(AdvertAdsServiceTest, RecordsConsentAndInitialisation) {
    EXPECT_FALSE(service.HasConsentDecision());
    service.SetConsent(false);
    service.Initialize();
    // A refusal counts as a decision too, which keeps "said no" apart from "not asked yet".
    EXPECT_TRUE(service.HasConsentDecision());
    EXPECT_FALSE(service.consent());
    EXPECT_TRUE(service.initialized());
}

}  // namespace
