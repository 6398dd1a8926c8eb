#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/services/StoreOperation.h"

// Why the store's review service refused a request.
enum class ReviewErrorCode {
    NoError,
    StoreNotFound,        // no store on this device
    ErrorRequestingFlow,  // the store could not prepare a prompt
    ErrorLaunchingFlow,   // the store could not show it
    InvalidRequest,       // a ticket that the store did not hand out, or used twice
    ErrorUnknown,
};

// The member's name ("NoError", "StoreNotFound").
std::string_view ReviewErrorCodeName(ReviewErrorCode code);

// The store's ticket for one rating prompt.
struct ReviewInfo {
    uint64_t ticket = 0;
};

struct ReviewRequestResult {
    ReviewErrorCode error = ReviewErrorCode::NoError;
    ReviewInfo info;  // valid when error is NoError
};

// The client of the store's in-app review service: ask it to prepare a rating prompt, then to
// show it. Whether the store really shows one is its own decision; the game learns nothing more.
//
// Threading: the operations are called on the main thread and return at once; the service
// finishes the returned operation later (or at once) on any thread of its own, and the game reads
// the answer on the main thread (StoreOperation).
class ReviewService {
public:
    using RequestOperation = std::shared_ptr<StoreOperation<ReviewRequestResult>>;
    using LaunchOperation = std::shared_ptr<StoreOperation<ReviewErrorCode>>;
    using Factory = std::function<std::shared_ptr<ReviewService>()>;

    virtual ~ReviewService() = default;

    virtual RequestOperation RequestReviewFlow() = 0;
    virtual LaunchOperation LaunchReviewFlow(const ReviewInfo& info) = 0;

    // Makes a client: by the factory a test or the application installed, else the game's local
    // stand-in (LocalReviewService). Main thread.
    static std::shared_ptr<ReviewService> Create();
    // An empty factory brings the local stand-in back.
    static void SetFactory(Factory factory);
};
