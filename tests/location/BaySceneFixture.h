#pragma once
// The loading bay as the game loads it: the shipped catalog, world and bay layouts, the
// persistent application object and every template. Tests seed the pending visit (place, action,
// resource, truck and trailer), load "Location", and play it through its controls by name, with
// the bay driver at the wheel where a test needs the truck in the loading area.
#include <string>
#include <vector>

#include "content/Content.h"
#include "core/ApplicationManager.h"
#include "core/GlobalScripts.h"
#include "core/events/GameEvents.h"
#include "core/events/LocationEvents.h"
#include "location/BayDriver.h"
#include "location/CargoController.h"
#include "location/LoadingManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "platform/script/InputScriptRunner.h"
#include "platform/services/ScriptedAdsService.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFind.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"
#include "save/PlayerData.h"
#include "services/AdsManager.h"
#include "support/EconomyTestFixture.h"
#include "world/AutoDriver.h"
#include "platform/vehicle/VehiclePhysics.h"
#include "world/TrailerController.h"

// The units on a trailer set's beds, and how far the farthest lies from its slot of `type`.
struct BedCheck {
    int units = 0;
    float worstSlotError = 0.0f;
};
inline BedCheck CheckBeds(const TrailerController* set, ResourceType type) {
    BedCheck check;
    if (!set) return check;
    for (CargoController* bed : set->CargoControllers()) {
        auto preset = bed->CargoPresets().find(type);
        for (size_t i = 0; i < bed->Cargo().size(); ++i) {
            ++check.units;
            if (preset != bed->CargoPresets().end() && i < preset->second.transforms.size() && bed->Cargo()[i])
                check.worstSlotError =
                    std::max(check.worstSlotError, glm::distance(bed->Cargo()[i]->transform().position(),
                                                                 preset->second.transforms[i]->position()));
        }
    }
    return check;
}

// The bay's events in order.
struct BayVisit {
    static inline std::vector<std::string> events;
    static inline Ref<GameObject> truck;
    static inline Ref<GameObject> trailer;
    static void Spawned(GameObject* o) { truck = o, events.push_back("VehicleSpawned"); }
    static void TrailerSpawned(GameObject* o) { trailer = o, events.push_back("TrailerSpawned"); }
    // How upright the lowest-standing trailer body was at the trip's end (1 upright, -1 on its
    // roof), or 2 without a trailer set.
    static inline float trailerUprightAtFinish = 2.0f;
    static void Finished(const std::string& key) {
        events.push_back("TripFinish:" + key);
        trailerUprightAtFinish = 2.0f;
        if (auto* set = trailer ? trailer->GetComponent<TrailerController>() : nullptr)
            for (VehiclePhysics* body : set->Trailers())
                trailerUprightAtFinish = std::min(trailerUprightAtFinish, (body->transform()->rotation() * math::Up).y);
    }
    static void AreaEnter() { events.push_back("LoadingAreaEnter"); }
    static void AreaExit() { events.push_back("LoadingAreaExit"); }
    static inline BedCheck bedsAtComplete;
    static void LoadingComplete() {
        events.push_back("LoadingComplete");
        bedsAtComplete = CheckBeds(trailer ? trailer->GetComponent<TrailerController>() : nullptr,
                                   PlayerData::point.Resource());
    }
    static void UnloadingComplete() { events.push_back("UnloadingComplete"); }
    static int Count(const std::string& e) {
        int n = 0;
        for (const auto& x : events) n += x == e;
        return n;
    }
    static void Clear() {
        events.clear();
        bedsAtComplete = {};
        truck = nullptr;
        trailer = nullptr;
    }
};

class BaySceneTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        BayVisit::Clear();
        GlobalScripts::ResetForTests();
        ApplicationManager::ResetForTests();
        UiScreen::ResetForTests();
        UiInput::ResetForTests();
        LoadingManager::ResetForTests();
        LoadShippedCatalog();
        AdsManager::ResetForTests();
        // Every rewarded video is watched to its end at once.
        AdsService::SetCurrent(std::make_shared<ScriptedAdsService>(true, true, true));
        GameObject* app = MakeApp();
        app->AddComponent<AdsManager>();
        GameObject::DontDestroyOnLoad(app);
        RegisterContent(ContentOptions{HAULROAD_SOURCE_DATA_DIR, temp_.path().string()});
        GameEvents& game = *GameEvents::current;
        game.OnVehicleSpawned.Subscribe(&BayVisit::Spawned);
        game.OnTrailerSpawned.Subscribe(&BayVisit::TrailerSpawned);
        game.OnTripFinish.Subscribe(&BayVisit::Finished);
        LocationEvents& location = *LocationEvents::current;
        location.OnLoadingAreaEnter.Subscribe(&BayVisit::AreaEnter);
        location.OnLoadingAreaExit.Subscribe(&BayVisit::AreaExit);
        location.OnLoadingComplete.Subscribe(&BayVisit::LoadingComplete);
        location.OnUnloadingComplete.Subscribe(&BayVisit::UnloadingComplete);
    }
    void TearDown() override {
        AutoDriver::ResetForTests();
        BayDriver::ResetForTests();
        LoadingManager::ResetForTests();
        AdsManager::ResetForTests();
        AdsService::SetCurrent(nullptr);
        BayVisit::Clear();
        EconomyTest::TearDown();
        GlobalScripts::ResetForTests();
        UiInput::ResetForTests();
    }

    // The pending visit, as the map's trade item stores it before the bay loads.
    void Visit(const std::string& place, LocationAction action, ResourceType resource,
               const std::string& truck = "mimas", const std::string& trailer = "trailer_timber_hitch_single") {
        PlayerData::general.SetCurrentPosition(place);
        PlayerData::point.SetAction(action);
        PlayerData::point.SetResource(resource);
        PlayerData::general.SetSelectedVehicle(truck);
        PlayerData::general.SetSelectedTrailer(trailer);
    }
    // Loads the bay directly (the transition screen is not under test) and runs its first frames.
    void LoadBay(bool autodrive = true) {
        AutoDriver::enabledForWorld = autodrive;
        SceneManager::LoadScene("Location");
        Step(3);
    }
    // Runs until the bay driver has parked the truck in the loading area and the loading button,
    // which waits for the truck to stand, shows.
    bool DriveIntoLoadingArea() {
        return StepUntil([] {
            GameObject* o = GameObject::Find("BayDriver");
            auto* driver = o ? o->GetComponent<BayDriver>() : nullptr;
            return driver && driver->phase() == BayDriver::Phase::Parked && Shown("loadingButton");
        }, 60 * 60);
    }
    // Runs until the truck has left through the exit.
    bool DriveOut() {
        return StepUntil([] { return BayVisit::Count("TripFinish:exit") == 1; }, 60 * 90);
    }
    std::string ActiveScene() const {
        Scene* s = SceneManager::activeScene();
        return s ? s->name() : "";
    }
    TrailerController* Trailers() const {
        return BayVisit::trailer ? BayVisit::trailer->GetComponent<TrailerController>() : nullptr;
    }
    // Plays script lines to their end; fails the test with the runner's message otherwise.
    void Play(const std::string& lines, int maxFrames = 60 * 120) {
        InputScriptRunner runner = InputScriptRunner::FromText(lines, "bay.txt");
        runner.Attach();
        StepUntil([&] { return runner.done(); }, maxFrames);
        EXPECT_TRUE(runner.finished()) << runner.error();
        runner.Detach();
    }
    static bool Shown(const std::string& name) { return !UiFind::AllActive(name).empty(); }
    static std::string Text(const std::string& path) {
        GameObject* o = UiFind::Control(path);
        Label* label = o ? o->GetComponentInChildren<Label>() : nullptr;
        return label ? label->text() : "<no label at " + path + ">";
    }

    TempDir temp_;
};
