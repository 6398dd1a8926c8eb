#pragma once
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/GameTypes.h"
#include "platform/runtime/Component.h"

// Rewarded videos: remembers which reward was asked for and, when a video has been watched to
// the end, grants it (currency directly, every other reward as its event on AdsEvents) and
// reports "ad_reward_..." to analytics. Lives on the persistent application object; when it is
// made it hands the stored consent ("gm_policy_ads", default 1) to the ads service unless the
// service already has a decision, then initialises the service.
//
// Threading: ShowRewarded is main-thread only. The ads service may answer on any thread; an answer
// that arrives off the main thread is queued and handled in the next Update of the component,
// because granting changes the save and raises events whose listeners touch the scene.
class AdsManager : public Component {
public:
    static constexpr int kCoinsReward = 2000;  // credited doubled: 4000 coins
    static constexpr int kSkipsReward = 5;

    // Asks for a video for this reward. One slot for the whole game: a second request before the
    // first answer replaces the reward, and the first answer then grants the second reward.
    static void ShowRewarded(RewardType rewardType);

    // The reward of the video last requested.
    static RewardType rewardType() { return _rewardType; }
    // Answers waiting for the main thread.
    static size_t QueuedAnswers();

    // Forgets the requested reward and queued answers. Tests only.
    static void ResetForTests();

protected:
    void Awake() override;
    void Update() override;

private:
    // The completion callback handed to the ads service.
    static void OnRewardedClosed(bool isCompleted, const std::string& advertiser);
    static void Grant(bool isCompleted);
    static void DrainQueue();

    static inline RewardType _rewardType = RewardType::None;
    static inline std::thread::id mainThread_;
    static inline std::mutex queueMutex_;
    static inline std::vector<bool> queued_;
};
