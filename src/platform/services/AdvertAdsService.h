#pragma once
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Routine.h"
#include "platform/services/AdsService.h"

class Label;
class Image;
class RewardedAdvert;

// The game's own stand-in for an ads network (a desktop has none): a full-screen advert drawn
// with the interface model, on top of every canvas, with a countdown of kSeconds of game time.
// Waiting it out completes the video; the advert's "Close" button before that closes it without
// a reward. Headless it works the same way: the countdown runs out on game time.
//
// The advert lives on a persistent object ("RewardedAdvert"), so a scene load does not cut it
// short. One advert at a time: a request while one is showing is answered "not completed" at
// once and the advert on screen carries on. Every request is answered exactly once, on the main
// thread; an advert torn down before its end (the application quits) answers "not completed".
class AdvertAdsService : public AdsService {
public:
    static constexpr float kSeconds = 5.0f;
    static constexpr const char* kAdvertiser = "Haulroad house advert";

    bool HasConsentDecision() const override { return consentRecorded_; }
    void SetConsent(bool granted) override;
    void Initialize() override;
    void ShowRewarded(RewardedCallback onClosed) override;

    bool consent() const { return consent_; }
    bool initialized() const { return initialized_; }
    // The advert on screen, if any.
    bool showing() const;

private:
    bool consentRecorded_ = false;
    bool consent_ = false;
    bool initialized_ = false;
    Ref<RewardedAdvert> advert_;
};

// The advert on screen: counts down, then reports the outcome once and removes itself.
class RewardedAdvert : public Component {
public:
    AdsService::RewardedCallback _onClosed;
    Label* _countdownText = nullptr;
    Image* _progressImage = nullptr;
    float _seconds = AdvertAdsService::kSeconds;

    // The close button: ends the advert early, without the reward.
    void Close() { Finish(false); }
    float remaining() const { return remaining_; }
    // The outcome has been reported (the object goes at the end of the frame).
    bool reported() const { return reported_; }
    // "Reward in 5 s" while it runs.
    static std::string CountdownText(float remaining);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Routine Countdown();
    void Redraw();
    void Finish(bool completed);

    float remaining_ = AdvertAdsService::kSeconds;
    bool reported_ = false;
};
