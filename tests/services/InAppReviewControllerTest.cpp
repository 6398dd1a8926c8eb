#include "services/InAppReviewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/events/GameEvents.h"
#include "platform/runtime/GameObject.h"
#include "platform/services/DevelopmentHost.h"
#include "platform/services/ScriptedReviewService.h"
#include "support/TestRuntime.h"

namespace {

// The application object's order: the channels, then the review controller.
class InAppReviewControllerTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        app = GameObject::Create("Application");
        events = app->AddComponent<GameEvents>();
    }
    // Installs a scripted store and counts the clients made from it.
    std::shared_ptr<ScriptedReviewService> Store(ReviewErrorCode request = ReviewErrorCode::NoError,
                                                 ReviewErrorCode launch = ReviewErrorCode::NoError,
                                                 bool hold = false) {
        auto store = std::make_shared<ScriptedReviewService>(request, launch, hold);
        ReviewService::SetFactory([this, store] {
            ++clients;
            return store;
        });
        return store;
    }
    size_t ErrorLines() const {
        size_t n = 0;
        for (const auto& line : logLines()) n += line.find("review flow!") != std::string::npos;
        return n;
    }

    GameObject* app = nullptr;
    GameEvents* events = nullptr;
    int clients = 0;
};

// Each stage's refusal is logged with its reason, and a refused request launches nothing.
TEST_F(InAppReviewControllerTest, ARefusalAtEitherStageIsLoggedWithItsReason) {
    struct Case {
        ReviewErrorCode request, launch;
        const char* line;  // null: no error line
        size_t launches;
    };
    const Case cases[] = {
        {ReviewErrorCode::ErrorRequestingFlow, ReviewErrorCode::NoError,
         "Failed to request review flow! Reason: ErrorRequestingFlow", 0},
        {ReviewErrorCode::StoreNotFound, ReviewErrorCode::NoError, "Failed to request review flow! Reason: StoreNotFound",
         0},
        {ReviewErrorCode::NoError, ReviewErrorCode::ErrorLaunchingFlow,
         "Failed to launch review flow! Reason: ErrorLaunchingFlow", 1},
        {ReviewErrorCode::NoError, ReviewErrorCode::NoError, nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line ? c.line : "no error");
        InAppReviewController::ResetForTests();
        auto store = Store(c.request, c.launch);
        GameObject* holder = GameObject::Create("Reviews");
        holder->SetParent(app);
        holder->AddComponent<InAppReviewController>();
        const size_t before = ErrorLines();
        events->TutorialComplete();
        Step(3);
        EXPECT_EQ(store->requests(), 1);
        EXPECT_EQ(store->launchedTickets().size(), c.launches);
        EXPECT_EQ(ErrorLines() - before, c.line ? 1u : 0u);
        if (c.line) {
            EXPECT_TRUE(Logged(std::string("[InAppReviewController/Review]: ") + c.line));
        }
        if (c.launches) {
            EXPECT_EQ(InAppReviewController::reviewInfo().ticket, store->launchedTickets().back());
        }
        GameObject::Destroy(holder);
        Step();
    }
}

// Both events start a routine of their own; the answers (from a store's worker thread) are read
// on the main thread and each routine launches with its own ticket.
TEST_F(InAppReviewControllerTest, TwoReviewEventsStartTwoIndependentRoutines) {
    auto store = Store(ReviewErrorCode::NoError, ReviewErrorCode::NoError, /*hold=*/true);
    app->AddComponent<InAppReviewController>();
    events->RequestReview();
    events->TutorialComplete();
    Step(2);
    EXPECT_EQ(store->requests(), 2);
    EXPECT_EQ(store->pending(), 2);
    EXPECT_TRUE(store->launchedTickets().empty());  // nothing goes on before the store answers
    EXPECT_EQ(store->AnswerHeld(/*fromWorker=*/true), 2);
    Step();
    EXPECT_EQ(store->launchedTickets(), (std::vector<uint64_t>{1, 2}));
    EXPECT_EQ(store->AnswerHeld(true), 2);
    Step();
    EXPECT_EQ(store->pending(), 0);
    EXPECT_EQ(ErrorLines(), 0u);
    EXPECT_EQ(clients, 1);  // one client per run, made when the controller woke
}

// A component that starts after the controller on the same object (the tutorial, whose skip
// rule completes it at once) already finds the client ready.
class CompletesAtStart : public Component {
protected:
    void Start() override { GameEvents::current->TutorialComplete(); }
};

TEST_F(InAppReviewControllerTest, AReviewAskedForByALaterComponentsStartIsServed) {
    auto store = Store();
    app->AddComponent<InAppReviewController>();
    app->AddComponent<CompletesAtStart>();
    Step(2);
    EXPECT_EQ(store->requests(), 1);
    EXPECT_EQ(store->launchedTickets().size(), 1u);
}

// On the development host no client is made and the events do nothing; a disabled controller
// does not listen.
TEST_F(InAppReviewControllerTest, TheDevelopmentHostAndADisabledControllerAskNothing) {
    auto store = Store();
    DevelopmentHost::SetForTests(true);
    auto* controller = app->AddComponent<InAppReviewController>();
    events->TutorialComplete();
    events->RequestReview();
    Step(2);
    EXPECT_EQ(clients, 0);
    EXPECT_EQ(InAppReviewController::reviewManager(), nullptr);
    EXPECT_EQ(store->requests(), 0);

    GameObject::Destroy(app);
    Step();
    DevelopmentHost::SetForTests(false);
    app = GameObject::Create("Application");
    events = app->AddComponent<GameEvents>();
    controller = app->AddComponent<InAppReviewController>();
    controller->SetEnabled(false);
    events->TutorialComplete();
    Step(2);
    EXPECT_EQ(store->requests(), 0);
    controller->SetEnabled(true);
    events->TutorialComplete();
    Step(2);
    EXPECT_EQ(store->requests(), 1);
}

}  // namespace
