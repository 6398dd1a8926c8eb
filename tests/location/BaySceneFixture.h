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
#include "location/LoadingManager.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "platform/script/InputScriptRunner.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiFind.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"
#include "save/PlayerData.h"
#include "support/EconomyTestFixture.h"
#include "world/AutoDriver.h"
#include "platform/vehicle/VehiclePhysics.h"
#include "world/TrailerController.h"

// The bay's events in order.
struct BayLog {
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
    static void LoadingComplete() { events.push_back("LoadingComplete"); }
    static void UnloadingComplete() { events.push_back("UnloadingComplete"); }
    static int Count(const std::string& e) {
        int n = 0;
        for (const auto& x : events) n += x == e;
        return n;
    }
    static void Clear() {
        events.clear();
        truck = nullptr;
        trailer = nullptr;
    }
};

class BaySceneTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        BayLog::Clear();
        GlobalScripts::ResetForTests();
        ApplicationManager::ResetForTests();
        UiScreen::ResetForTests();
        UiInput::ResetForTests();
        LoadingManager::ResetForTests();
        LoadShippedCatalog();
        GameObject::DontDestroyOnLoad(MakeApp());
        RegisterContent(ContentOptions{HAULROAD_SOURCE_DATA_DIR, temp_.path().string()});
        GameEvents& game = *GameEvents::current;
        game.OnVehicleSpawned.Subscribe(&BayLog::Spawned);
        game.OnTrailerSpawned.Subscribe(&BayLog::TrailerSpawned);
        game.OnTripFinish.Subscribe(&BayLog::Finished);
        LocationEvents& location = *LocationEvents::current;
        location.OnLoadingAreaEnter.Subscribe(&BayLog::AreaEnter);
        location.OnLoadingAreaExit.Subscribe(&BayLog::AreaExit);
        location.OnLoadingComplete.Subscribe(&BayLog::LoadingComplete);
        location.OnUnloadingComplete.Subscribe(&BayLog::UnloadingComplete);
    }
    void TearDown() override {
        AutoDriver::ResetForTests();
        LoadingManager::ResetForTests();
        BayLog::Clear();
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
    // Runs until the bay driver has parked the truck in the loading area.
    bool DriveIntoLoadingArea() {
        return StepUntil([] {
            GameObject* o = GameObject::Find("BayDriver");
            auto* driver = o ? o->GetComponent<BayDriver>() : nullptr;
            return driver && driver->phase() == BayDriver::Phase::Parked;
        }, 60 * 60);
    }
    std::string ActiveScene() const {
        Scene* s = SceneManager::activeScene();
        return s ? s->name() : "";
    }
    TrailerController* Trailers() const {
        return BayLog::trailer ? BayLog::trailer->GetComponent<TrailerController>() : nullptr;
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
