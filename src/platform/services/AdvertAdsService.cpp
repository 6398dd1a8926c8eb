/*
 * Plays a house advert in place of a rewarded video: a canvas with a drawn truck, a countdown and
 * a progress bar, built from code. ShowRewarded builds it, gives the callback and the widgets to a
 * RewardedAdvert on the root, and keeps a Ref by which showing() turns down a second request.
 * Start launches the Countdown routine, which ends in Finish(true), while OnDestroy calls
 * Finish(false). Whichever comes first sets reported_ and gives the answer; later calls return at
 * once.
 */
#include "platform/services/AdvertAdsService.h"

#include <cmath>

#include "platform/log/EngineLog.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Lifecycle.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

namespace {
constexpr int kAdvertSortOrder = 1000;  // above every screen and popup

// Positions count from the middle of the parent. Raycasts are switched off so the picture takes no
// clicks.
void Part(GameObject* parent, const char* name, Vector2 at, Vector2 size, Color color,
          const std::string& sprite = {}) {
    Image* image = UiFactory::Image(parent, name, sprite, color);
    UiFactory::Place(image, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
    image->SetRaycastTarget(false);
}

// The advert's picture: a truck with a loaded trailer on a road, from plain shapes.
void DrawTruck(GameObject* root) {
    GameObject* truck = UiFactory::Object(root, "advertPicture")->gameObject();
    UiFactory::Place(truck->GetComponent<RectTransform>(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {900, 260});
    Part(truck, "road", {0, -118}, {1400, 14}, Color::Rgba32(70, 76, 92));
    Part(truck, "trailer", {-150, -20}, {520, 110}, Color::Rgba32(192, 57, 43));
    // The logs sit at x = -330, -150 and 30, around the trailer's middle, with gaps of 10 between
    // widths of 170. Their lower edge, 58 - 23 = 35, meets the trailer's top, -20 + 55 = 35.
    for (int i = 0; i < 3; ++i)
        Part(truck, "log", {-330.0f + 180.0f * i, 58}, {170, 46}, Color::Rgba32(139, 94, 52));
    Part(truck, "hitch", {128, -50}, {50, 14}, Color::Rgba32(90, 90, 96));
    Part(truck, "cab", {240, 0}, {190, 150}, Color::Rgba32(241, 196, 15));
    Part(truck, "window", {275, 35}, {90, 55}, Color::Rgba32(133, 193, 233));
    for (float x : {-330.0f, -240.0f, 20.0f, 260.0f})
        Part(truck, "wheel", {x, -80}, {70, 70}, Color::Rgba32(30, 30, 30), "circle");
}
}  // namespace

void AdvertAdsService::SetConsent(bool granted) {
    consentRecorded_ = true;
    consent_ = granted;
    EngineLog::Write(LogSeverity::Info, std::string("[AdvertAdsService/SetConsent]: consent ") +
                                            (granted ? "granted" : "refused"));
}

void AdvertAdsService::Initialize() {
    initialized_ = true;
    EngineLog::Write(LogSeverity::Info, "[AdvertAdsService/Initialize]: the house advert is ready");
}

// An advert that has reported but is not yet destroyed no longer counts, so a callback run from
// Finish can show the next one.
bool AdvertAdsService::showing() const {
    RewardedAdvert* advert = advert_.get();
    return advert && !advert->reported();
}

void AdvertAdsService::ShowRewarded(RewardedCallback onClosed) {
    if (showing()) {
        EngineLog::Write(
            LogSeverity::Warning,
            "[AdvertAdsService/ShowRewarded]: an advert is already showing; this one is not available");
        // The refusal is answered at once, inside this call, and leaves the running advert alone.
        if (onClosed) onClosed(false, kAdvertiser);
        return;
    }
    RewardedAdvert* advert = nullptr;
    {
        // The advert wakes only once its fields are set.
        Lifecycle::Scope scope;
        GameObject* root = UiFactory::Canvas("RewardedAdvert", kAdvertSortOrder);
        // Keeps the advert, and with it the pending answer, through a scene change.
        GameObject::DontDestroyOnLoad(root);
        Image* backdrop = UiFactory::Image(root, "advertBackground", {}, Color::Rgba32(18, 22, 34));
        UiFactory::Place(backdrop, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        DrawTruck(root);

        Label* title = UiFactory::Label(root, "advertTitle", "HAULROAD\nTRUCKS & TRAILERS", 96);
        UiFactory::Place(title, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {1400, 240});
        Label* sub = UiFactory::Label(root, "advertText", "Watch to the end for your reward", 48);
        UiFactory::Place(sub, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -160}, {1400, 80});
        sub->SetColor(Color::Rgba32(200, 210, 225));

        Image* bar = UiFactory::Image(root, "advertProgress", {}, Color::Rgba32(50, 58, 74));
        UiFactory::Place(bar, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 140}, {1200, 28});
        Image* fill = UiFactory::Image(bar->gameObject(), "progressFill", {}, Color::Rgba32(241, 196, 15));
        UiFactory::Place(fill, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        fill->SetFillMethod(Image::FillMethod::Horizontal);
        fill->SetFillAmount(0.0f);
        fill->SetRaycastTarget(false);

        Label* countdown =
            UiFactory::Label(root, "countdownText", RewardedAdvert::CountdownText(kSeconds), 56);
        UiFactory::Place(countdown, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 200}, {800, 70});

        Button* close = UiFactory::Button(root, "Close", "X");
        UiFactory::Place(close, {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {110, 110});
        close->GetComponent<Image>()->SetColor(Color::Rgba32(70, 76, 92));

        advert = root->AddComponent<RewardedAdvert>();
        advert->_onClosed = std::move(onClosed);
        advert->_countdownText = countdown;
        advert->_progressImage = fill;
        close->onClick.AddListener(advert, [advert] { advert->Close(); });
    }
    advert_ = Ref<RewardedAdvert>(advert);
    EngineLog::Write(LogSeverity::Info, "[AdvertAdsService/ShowRewarded]: showing the house advert");
}

std::string RewardedAdvert::CountdownText(float remaining) {
    // Rounding up keeps "1 s" on show until the time is really over: 4.2 gives 5. The small offset
    // stops rounding noise from adding a second, so 3.00005 gives 3, and max keeps an overshoot
    // below zero at 0.
    const int seconds = std::max(0, static_cast<int>(std::ceil(remaining - 1e-4f)));
    return "Reward in " + std::to_string(seconds) + " s";
}

void RewardedAdvert::Start() {
    // Must be set before the routine starts, because Countdown reads it straight away.
    remaining_ = _seconds;
    StartRoutine(Countdown());
}

Routine RewardedAdvert::Countdown() {
    Redraw();
    while (remaining_ > 0.0f) {
        // The wait comes before the subtraction, so the frame in which the advert starts is not
        // charged to it. A length of zero skips the loop and completes at once.
        co_await NextFrame{};
        remaining_ -= Time::deltaTime();
        Redraw();
    }
    Finish(true);
}

void RewardedAdvert::Redraw() {
    if (_countdownText) _countdownText->SetText(CountdownText(remaining_));
    // With 5 s in all and 2 left, the bar is filled to 1 - 2 / 5 = 0.6. The test on _seconds
    // avoids a division by zero.
    if (_progressImage && _seconds > 0.0f) _progressImage->SetFillAmount(1.0f - remaining_ / _seconds);
}

void RewardedAdvert::Finish(bool completed) {
    if (reported_) return;
    // Set before Destroy, whose OnDestroy calls Finish again; that second call then returns
    // without another answer.
    reported_ = true;
    EngineLog::Write(LogSeverity::Info, std::string("[RewardedAdvert/Finish]: the advert was ") +
                                            (completed ? "watched to the end" : "closed early"));
    StopAllRoutines();
    GameObject::Destroy(gameObject());
    // Taken out first: the answer may show the next advert.
    auto callback = std::move(_onClosed);
    _onClosed = nullptr;
    // Comes last, when this advert's own state is settled, because the callback may run any game
    // code.
    if (callback) callback(completed, AdvertAdsService::kAdvertiser);
}

void RewardedAdvert::OnDestroy() {
    // Torn down before it ended (the application quits): the request still gets its one answer.
    Finish(false);
}
