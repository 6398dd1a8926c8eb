#pragma once
#include <cstdint>
#include <set>

#include "platform/services/ReviewService.h"

// The game's own review service on a computer, where there is no store: it writes to the log
// what a store would do and answers at once, as a store that shows its prompt would. A launch
// with a ticket it did not hand out, or a ticket used before, answers InvalidRequest, as a store
// refuses a stale ticket. Main thread.
class LocalReviewService : public ReviewService {
public:
    RequestOperation RequestReviewFlow() override;
    LaunchOperation LaunchReviewFlow(const ReviewInfo& info) override;

private:
    uint64_t nextTicket_ = 1;
    std::set<uint64_t> open_;  // tickets handed out and not yet launched
};
