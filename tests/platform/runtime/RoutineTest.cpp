/*
 * Checks when a coroutine on a component resumes, by reading the strings it appends to a log while
 * the test steps frames by hand. The fixture puts a fresh Runner on an active object in an empty
 * scene; a test starts one of its routines, advances frames or seconds and compares the log. Game
 * time moves through those steps, so a comparison pins a resume to a frame. The later tests cover
 * the ways a routine ends early: a deactivated or destroyed owner, an explicit stop, an exception.
 */
#include <string>
#include <vector>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/RoutineScheduler.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/Time.h"
#include "support/TestRuntime.h"

namespace {

class Runner : public Component {
public:
    std::vector<std::string> log;
    // Awaited by two Shared routines at once, so the elapsed time of a wait must not live in this
    // object.
    WaitForSeconds countdown{1.0f};

    Routine Ticks() {
        log.push_back("first");
        co_await WaitForSeconds(1.0f);
        log.push_back("after 1s");
        co_await NextFrame{};
        log.push_back("next frame");
        co_await EndOfFrame{};
        log.push_back("end of frame");
    }
    // The name is taken by value because the coroutine outlives the temporary string built from
    // the caller's literal; a reference would dangle after the first co_await.
    Routine Shared(std::string name) {
        for (int i = 0; i < 3; ++i) {
            co_await countdown;
            log.push_back(name + std::to_string(i));
        }
    }
    Routine Child() {
        log.push_back("child start");
        co_await WaitForSeconds(0.5f);
        log.push_back("child end");
    }
    Routine Parent() {
        log.push_back("parent start");
        co_await Child();
        log.push_back("parent end");
    }
    bool flag = false;
    Routine Waiter() {
        co_await WaitUntil([this] { return flag; });
        log.push_back("flag");
    }
    // Awaits before it logs, so starting it adds nothing and the log grows by one entry per frame
    // while it runs.
    Routine Forever() {
        while (true) {
            co_await NextFrame{};
            log.push_back("tick");
        }
    }
    Routine SelfStop() {
        log.push_back("before");
        // Stops this routine from within itself. The coroutine is still executing here, and a
        // coroutine may only be destroyed while suspended, so its frame has to last until the
        // co_await below.
        gameObject()->SetActive(false);
        co_await NextFrame{};
        log.push_back("never");
    }
    Routine Throws() {
        co_await NextFrame{};
        // Thrown after a suspension, so it surfaces while the scheduler resumes the routine, not
        // inside StartRoutine.
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        SceneManager::Register("Empty", [](Scene&) {});
        SceneManager::LoadScene("Empty");
        // A load takes effect at the end of a frame, so the scene is open only after this step.
        Step();
        runner = GameObject::Create("runner")->AddComponent<Runner>();
    }
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, FirstStepRunsInsideStartAndWaitsFollowTheirPhases) {
    runner->StartRoutine(runner->Ticks());
    EXPECT_EQ(runner->log, std::vector<std::string>{"first"});
    StepSeconds(0.9);
    EXPECT_EQ(runner->log.size(), 1u);
    StepSeconds(0.1);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"first", "after 1s"}));
    // One frame gives two entries, because NextFrame resumes early enough for EndOfFrame to
    // complete in the same frame.
    Step();
    EXPECT_EQ(runner->log, (std::vector<std::string>{"first", "after 1s", "next frame", "end of frame"}));
}

TEST_F(RoutineTest, GameTimeWaitsDoNotProgressWhilePaused) {
    runner->StartRoutine(runner->Ticks());
    Time::SetTimeScale(0.0f);
    Step(600);
    EXPECT_EQ(runner->log.size(), 1u);
    Time::SetTimeScale(1.0f);
    StepSeconds(1.0);
    EXPECT_EQ(runner->log.size(), 2u);
}

TEST_F(RoutineTest, OneWaitValueSharedByTwoRoutines) {
    runner->StartRoutine(runner->Shared("a"));
    StepSeconds(0.5);
    runner->StartRoutine(runner->Shared("b"));
    // The clock reaches 3.5 s: a resumes at 1, 2 and 3 s, b at 1.5, 2.5 and 3.5 s.
    StepSeconds(3.0);
    EXPECT_EQ(runner->log, (std::vector<std::string>{"a0", "b0", "a1", "b1", "a2", "b2"}));
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndBeforeTheCaller) {
    runner->StartRoutine(runner->Parent());
    EXPECT_EQ(runner->log, (std::vector<std::string>{"parent start", "child start"}));
    StepSeconds(0.5);
    EXPECT_EQ(runner->log,
              (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
}

TEST_F(RoutineTest, PredicateIsCheckedEachFrame) {
    runner->StartRoutine(runner->Waiter());
    Step(5);
    EXPECT_TRUE(runner->log.empty());
    runner->flag = true;
    Step();
    EXPECT_EQ(runner->log, std::vector<std::string>{"flag"});
}

TEST_F(RoutineTest, DisablingTheComponentKeepsRoutinesButDeactivatingStopsThem) {
    runner->StartRoutine(runner->Forever());
    runner->SetEnabled(false);
    Step(3);
    EXPECT_EQ(runner->log.size(), 3u);
    runner->gameObject()->SetActive(false);
    Step(3);
    EXPECT_EQ(runner->log.size(), 3u);
    runner->gameObject()->SetActive(true);
    Step(3);
    EXPECT_EQ(runner->log.size(), 3u);  // a stopped routine does not come back
}

TEST_F(RoutineTest, DestroyStopsRoutinesAndStopRoutineStopsOne) {
    auto handle = runner->StartRoutine(runner->Forever());
    Step(2);
    runner->StopRoutine(handle);
    EXPECT_FALSE(handle.running());
    Step(2);
    EXPECT_EQ(runner->log.size(), 2u);
    // Started anew so that Destroy has a live routine to stop; the count of 0 covers this one and
    // the one stopped above.
    runner->StartRoutine(runner->Forever());
    GameObject::Destroy(runner->gameObject());
    Step(3);
    EXPECT_EQ(RoutineScheduler::Get().count(), 0u);
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectStopsSafely) {
    runner->StartRoutine(runner->SelfStop());
    Step(3);
    EXPECT_EQ(runner->log, std::vector<std::string>{"before"});
    EXPECT_EQ(RoutineScheduler::Get().count(), 0u);
}

TEST_F(RoutineTest, FailingRoutineIsLoggedAndStopped) {
    runner->StartRoutine(runner->Throws());
    Step(3);
    EXPECT_TRUE(Logged("boom"));
    EXPECT_EQ(RoutineScheduler::Get().count(), 0u);
}

TEST_F(RoutineTest, RoutineOnInactiveObjectIsRefused) {
    runner->gameObject()->SetActive(false);
    auto handle = runner->StartRoutine(runner->Forever());
    EXPECT_FALSE(handle.running());
    EXPECT_TRUE(runner->log.empty());
}

}  // namespace
