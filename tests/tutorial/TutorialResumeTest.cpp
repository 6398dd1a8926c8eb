// A tutorial resumed from each quick-save point of the shipped script, in the real scenes: the
// program starts in the garage or the map as it does for that save, and shows the resume step.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "content/Content.h"
#include "core/ApplicationManager.h"
#include "core/GlobalScripts.h"
#include "garage/VehicleManager.h"
#include "map/MapManager.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFind.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"
#include "save/PlayerData.h"
#include "services/AdsManager.h"
#include "support/EconomyTestFixture.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialPopup.h"
#include "tutorial/TutorialScript.h"

namespace {

// Fixture whose SetUp and TearDown can also be called by hand in the middle of a test. Reset runs
// after the base class in both, so no scene or manager of one resume is left for the next.
class TutorialResumeTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        Reset();
        LoadShippedCatalog();
        RegisterContent(ContentOptions{HAULROAD_SOURCE_DATA_DIR, ""});
    }
    void TearDown() override {
        EconomyTest::TearDown();
        Reset();
    }
    // Clears the static state that outlives a fixture object. A new per-process singleton used by
    // these scenes belongs in this list, or one resume would start with what the last one left
    // behind.
    static void Reset() {
        GlobalScripts::ResetForTests();
        ApplicationManager::ResetForTests();
        VehicleManager::ResetForTests();
        MapManager::ResetForTests();
        AdsManager::ResetForTests();
        UiScreen::ResetForTests();
        UiInput::ResetForTests();
        SceneManager::ResetForTests();
    }
};

TEST_F(TutorialResumeTest, EachQuickSavePointResumesAtItsStepInItsScene) {
    std::string error;
    const std::vector<TutorialStep>* steps = TutorialScript::Get(HAULROAD_SOURCE_DATA_DIR, &error);
    ASSERT_NE(steps, nullptr) << error;
    std::set<int> resumes;
    // A saveIndex of 0 counts as not given, and the step then resumes at itself: a quick save at
    // step 24 gives 24 without one and 25 with a saveIndex of 25. The set merges quick saves that
    // resume at the same step.
    for (const TutorialStep& s : *steps)
        if (s.quickSave) resumes.insert(s.saveIndex != 0 ? s.saveIndex : s.index);
    // Keeps the loop from passing with little or nothing to check if the script loses its quick
    // saves.
    ASSERT_GE(resumes.size(), 8u);
    int judged = 0;
    for (const int resume : resumes) {
        // The step number serves directly as the position in the vector, because the parser
        // refuses a step whose index is not its place.
        const TutorialStep& step = (*steps)[resume];
        const std::string scene = StepSceneName(step.scene);
        SCOPED_TRACE("step " + std::to_string(resume) + " in " + scene);
        // The framework calls SetUp once per test, not once per pass of the loop. This pair ends
        // the previous pass, or the framework's own SetUp on the first, and the final TearDown
        // matches the last SetUp.
        TearDown();
        SetUp();
        // The saved values go in before the startup scene loads, so that the program finds them as
        // it would a real save.
        store().SetInt("gm_tutorial_step", resume);
        // A save past the garage stands at a building; one in the garage has bought the truck.
        if (step.scene == StepScene::Map) store().SetString("gm_general_position", "forest");
        if (resume > 2) store().SetInt("gm_vehicle_mimas_purchased", 1);
        SceneManager::LoadScene(kStartupSceneName);
        // There may be no active scene while one gives way to the next, so the pointer is tested
        // before the name. The wait gives up after 1200 frames.
        ASSERT_TRUE(StepUntil(
            [&] { return SceneManager::activeScene() && SceneManager::activeScene()->name() == scene; },
            1200));
        // The scene being active does not mean that its scripts have shown anything yet; these
        // frames give them time before the popup or pointer is looked up.
        Step(10);
        ASSERT_EQ(TutorialManager::StepIndex(), resume);
        auto* controller = SceneManager::FindObjectOfType<TutorialController>();
        ASSERT_NE(controller, nullptr);
        if (step.type == StepType::Popup) {
            GameObject* popup = controller->FindPopup(resume);
            ASSERT_NE(popup, nullptr);
            EXPECT_TRUE(popup->activeInHierarchy());
            EXPECT_EQ(popup->GetComponent<TutorialPopup>()->finalText(), step.text);
            // The panel leaves the control of the step after it in sight.
            const TutorialStep& next = (*steps)[resume + 1];
            GameObject* target = next.type == StepType::Action && !next.pointer.target.empty()
                                     ? UiFind::Control(next.pointer.target)
                                     : nullptr;
            GameObject* panel = popup->FindChild("Panel");
            if (target && panel) {
                const UiRect a = panel->GetComponent<RectTransform>()->screenRect();
                const UiRect b = target->GetComponent<RectTransform>()->screenRect();
                // Tells whether the heights lo to hi meet the rectangle's. The comparisons are
                // strict, so touching edges do not count: 0 to 100 misses a control that starts at
                // 100.
                const auto across = [](float lo, float hi, const UiRect& r) {
                    return lo < r.y + r.height && r.y < hi;
                };
                const bool overlap =
                    a.x < b.x + b.width && b.x < a.x + a.width && across(a.y, a.y + a.height, b);
                // A panel taller than half the screen cannot clear a control at the screen's middle
                // from either edge: that case is told, not judged.
                const float screen = UiScreen::size().y,
                            margin = screen - (a.y + a.height) < a.y ? screen - (a.y + a.height) : a.y;
                // True when the control meets the panel's heights at both edges. On a screen 1080
                // high, a panel 600 high with a margin of 40 covers 440 to 1040 at one edge and 40
                // to 640 at the other, so a control from 500 to 560 is hit by both.
                const bool unavoidable = across(screen - margin - a.height, screen - margin, b) &&
                                         across(margin, margin + a.height, b);
                if (unavoidable) {
                    std::printf("step %d: no place of the popup clears %s\n", resume,
                                next.pointer.target.c_str());
                } else {
                    EXPECT_FALSE(overlap) << "the popup covers " << next.pointer.target;
                    ++judged;
                }
            }
        } else {
            GameObject* pointer = controller->FindPointer(resume);
            ASSERT_NE(pointer, nullptr);
            EXPECT_TRUE(pointer->activeSelf());
        }
        EXPECT_FALSE(TutorialManager::IsComplete());
    }
    // Popups without a target, without a panel or with no clear place are passed over above; this
    // makes sure that enough of them were really compared.
    EXPECT_GE(judged, 4);
}

}  // namespace
