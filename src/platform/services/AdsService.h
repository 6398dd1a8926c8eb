#pragma once
#include <functional>
#include <memory>
#include <string>

// The rewarded-video service: a consent decision, initialisation, and videos that report whether
// they were watched to the end.
//
// Contract: every ShowRewarded call is answered exactly once through its callback, with
// isCompleted true only when the video was watched to the end (a video that is closed early,
// fails or is not available answers false). The answer may come later, on a later frame or on a
// thread of the service; callers that touch the game hop to the main thread themselves.
// The other operations are called from the main thread.
class AdsService {
public:
    using RewardedCallback = std::function<void(bool isCompleted, const std::string& advertiser)>;

    virtual ~AdsService() = default;

    // Whether a consent decision has been recorded with the service.
    virtual bool HasConsentDecision() const = 0;
    // Records the ad-personalisation consent.
    virtual void SetConsent(bool granted) = 0;
    virtual void Initialize() = 0;
    virtual void ShowRewarded(RewardedCallback onClosed) = 0;

    // The service the game shows videos with, set by the application or a test. Until one is set,
    // the game's own stand-in (AdvertAdsService) serves.
    static AdsService& Current();
    static std::shared_ptr<AdsService> CurrentShared();
    static void SetCurrent(std::shared_ptr<AdsService> service);
};
