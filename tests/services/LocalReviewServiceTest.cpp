#include "platform/services/LocalReviewService.h"

#include <gtest/gtest.h>

#include "support/TestRuntime.h"

namespace {

class LocalReviewServiceTest : public RuntimeTest {};

// Each prompt has its own ticket, good for one launch: a stale or unknown ticket is refused as a
// store refuses it. Every answer is there at once and each step says in the log what a store
// would do.
TEST_F(LocalReviewServiceTest, EachTicketLaunchesOnceAndEveryAnswerIsThereAtOnce) {
    LocalReviewService service;
    const auto first = service.RequestReviewFlow();
    const auto second = service.RequestReviewFlow();
    ASSERT_TRUE(first->isDone() && second->isDone());
    EXPECT_EQ(first->result().error, ReviewErrorCode::NoError);
    EXPECT_NE(first->result().info.ticket, second->result().info.ticket);

    struct Launch {
        ReviewInfo info;
        ReviewErrorCode expected;
    };
    const Launch launches[] = {
        {second->result().info, ReviewErrorCode::NoError},        // any order
        {first->result().info, ReviewErrorCode::NoError},
        {first->result().info, ReviewErrorCode::InvalidRequest},  // used
        {ReviewInfo{999}, ReviewErrorCode::InvalidRequest},       // never handed out
    };
    for (const Launch& l : launches) {
        SCOPED_TRACE(l.info.ticket);
        const auto launch = service.LaunchReviewFlow(l.info);
        ASSERT_TRUE(launch->isDone());
        EXPECT_EQ(launch->result(), l.expected);
    }
    EXPECT_EQ(CountLogged("[LocalReviewService/RequestReviewFlow]:"), 2u);
    EXPECT_EQ(CountLogged("[LocalReviewService/LaunchReviewFlow]: a store would show its rating prompt"), 2u);
}

}  // namespace
