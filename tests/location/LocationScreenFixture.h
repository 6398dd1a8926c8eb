#pragma once
// The loading bay's screen built headless the way the bay builds it: the driving canvas, the
// location canvas on top, and a real trailer set (from the vehicle templates) standing on a
// ground box as the active trailer set, its saved cargo restored and listed by the physics.
// The pending visit is stored before the scene loads, as LoadLocation does. Controls are used as
// a player uses them: taps and holds through the input script runner (the UI hit test).
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/scenes/DrivingScreen.h"
#include "content/scenes/LocationScreen.h"
#include "content/templates/Templates.h"
#include "core/events/AdsEvents.h"
#include "core/events/GameEvents.h"
#include "core/events/InputEvents.h"
#include "core/events/LocationEvents.h"
#include "economy/CatalogReader.h"
#include "location/CargoFormat.h"
#include "location/LoadingManager.h"
#include "location/PointUI.h"
#include "platform/physics/BoxCollider.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/SceneManager.h"
#include "platform/script/InputScriptRunner.h"
#include "platform/services/AdsService.h"
#include "platform/services/ScriptedAdsService.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFind.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"
#include "save/PlayerData.h"
#include "services/AdsManager.h"
#include "support/EconomyTestFixture.h"
#include "world/GameplayHUD.h"
#include "world/TrailerController.h"

// Records what the screen raises on the location and input channels, in order.
struct BayEventLog {
    std::vector<std::string> seen;

    void LoadingOpen() { seen.push_back("LoadingPopupOpen"); }
    void LoadingClose() { seen.push_back("LoadingPopupClose"); }
    void SelectionOpen() { seen.push_back("SelectionPopupOpen"); }
    void SelectionClose() { seen.push_back("SelectionPopupClose"); }
    void Slider(const int& v) { seen.push_back("LoadingSliderValueChanged " + std::to_string(v)); }
    void StartLoading(const int& v) { seen.push_back("ClickStartLoading " + std::to_string(v)); }
    void StartUnloading(const int& v) { seen.push_back("ClickStartUnloading " + std::to_string(v)); }
    void CraneSelected(const bool& v) {
        seen.push_back(std::string("CraneSelected ") + (v ? "true" : "false"));
    }
    void Rotate(const int& v) { seen.push_back("CraneRotate " + std::to_string(v)); }
    void Move(const int& v) { seen.push_back("CraneMove " + std::to_string(v)); }
    void Lift(const int& v) { seen.push_back("CraneLift " + std::to_string(v)); }
    void RotateHook(const int& v) { seen.push_back("CraneRotateHook " + std::to_string(v)); }
    void Catch(const bool& v) { seen.push_back(std::string("CraneCatch ") + (v ? "true" : "false")); }

    template <class F>
    void Each(F&& f) {
        auto& l = *LocationEvents::current;
        auto& i = *InputEvents::current;
        f(l.OnLoadingPopupOpen, &BayEventLog::LoadingOpen);
        f(l.OnLoadingPopupClose, &BayEventLog::LoadingClose);
        f(l.OnSelectionPopupOpen, &BayEventLog::SelectionOpen);
        f(l.OnSelectionPopupClose, &BayEventLog::SelectionClose);
        f(l.OnLoadingSliderValueChanged, &BayEventLog::Slider);
        f(l.OnClickStartLoading, &BayEventLog::StartLoading);
        f(l.OnClickStartUnloading, &BayEventLog::StartUnloading);
        f(i.OnCraneSelected, &BayEventLog::CraneSelected);
        f(i.OnCraneRotate, &BayEventLog::Rotate);
        f(i.OnCraneMove, &BayEventLog::Move);
        f(i.OnCraneLift, &BayEventLog::Lift);
        f(i.OnCraneRotateHook, &BayEventLog::RotateHook);
        f(i.OnCraneCatch, &BayEventLog::Catch);
    }
    void Attach() {
        Each([this](auto& event, auto method) { event.Subscribe(this, method); });
    }
    void Detach() {
        if (!LocationEvents::current || !InputEvents::current) return;
        Each([this](auto& event, auto method) { event.Unsubscribe(this, method); });
    }
    // The entries with this prefix.
    std::vector<std::string> With(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& s : seen)
            if (s.rfind(prefix, 0) == 0) out.push_back(s);
        return out;
    }
};

// The pending visit and the truck's trailer set, stored before the bay loads.
struct BayVisit {
    LocationAction action = LocationAction::Purchase;
    ResourceType resource = ResourceType::Logs;
    std::string location = "forest";
    std::string trailer = "trailer_timber_hitch_single";
    // Saved cargo of trailer 1 and 2, and how many units the beds list once they settle.
    std::string cargo1;
    std::string cargo2;
    int units = 0;
};

// Saved cargo records at the hitch bed's slots, in filling order (bottom layer first).
inline std::string LogsAboard(int count) {
    std::string s;
    const float xs[] = {-0.78f, -0.26f, 0.26f, 0.78f};
    for (int i = 0; i < count && i < 8; ++i)
        s += CargoFormat::WriteRecord(
                 Cargo("Logs", {xs[i % 4], i < 4 ? 1.665f : 2.17f, -0.1f}, math::Identity())) +
             ";";
    return s;
}
inline std::string PlanksAboard(int count) {
    std::string s;
    const Vector2 slots[] = {{-0.52f, 1.3f}, {0.52f, 1.3f}, {-0.52f, -1.3f}, {0.52f, -1.3f}};
    for (int i = 0; i < count && i < 4; ++i)
        s += CargoFormat::WriteRecord(Cargo("Planks", {slots[i].x, 2.475f, slots[i].y}, math::Identity())) +
             ";";
    return s;
}

class LocationScreenTest : public EconomyTest {
protected:
    // Prices the cases are written with: Logs bought at 30 and sold at 7.
    static constexpr int kLogsPurchasePrice = 30;
    static constexpr int kLogsSellPrice = 7;

    void SetUp() override {
        EconomyTest::SetUp();
        AdsManager::ResetForTests();
        LoadingManager::ResetForTests();
        UiScreen::ResetForTests();
        UiInput::ResetForTests();
        // Videos wait for the test to complete or skip them.
        ads = std::make_shared<ScriptedAdsService>();
        AdsService::SetCurrent(ads);
        FillTheCatalog();
        // The persistent object first, so a test can set stocks before the bay opens.
        GameObject* app = MakeApp();
        app->AddComponent<AdsManager>();
        GameObject::DontDestroyOnLoad(app);
    }
    void TearDown() override {
        log.Detach();
        EconomyTest::TearDown();
        AdsManager::ResetForTests();
        LoadingManager::ResetForTests();
        AdsService::SetCurrent(nullptr);
        UiInput::ResetForTests();
    }

    void FillTheCatalog() {
        std::ifstream file(std::string(HAULROAD_SOURCE_DATA_DIR) + "/catalog.json");
        std::stringstream text;
        text << file.rdbuf();
        GameDataAssets assets;
        std::string error;
        ASSERT_TRUE(CatalogReader::Parse(text.str(), &assets, &error)) << error;
        for (ResourceGameData& r : assets.resources)
            if (r.resourceType == ResourceType::Logs) {
                r.purchasePrice.amount = kLogsPurchasePrice;
                r.sellPrice.amount = kLogsSellPrice;
            }
        FillCatalog(assets);
    }

    // Stores the visit, builds the screen with the trailer set and lets the cargo settle.
    void Open(const BayVisit& visit) {
        PlayerData::general.SetSelectedVehicle("mimas");
        PlayerData::general.SetSelectedTrailer(visit.trailer);
        PlayerData::general.SetCurrentPosition(visit.location);
        PlayerData::point.SetAction(visit.action);
        PlayerData::point.SetResource(visit.resource);
        if (!visit.cargo1.empty()) PlayerData::cargo.SetItems(visit.cargo1, 1);
        if (!visit.cargo2.empty()) PlayerData::cargo.SetItems(visit.cargo2, 2);

        VehicleTemplates::RegisterAll();
        // The trailer is placed even with "none" selected, so a test can show that the screen
        // does not look at it then.
        const std::string trailerKey =
            visit.trailer == "none" ? "trailer_timber_hitch_single" : visit.trailer;
        SceneManager::Register("LocationScreenTest", [this, trailerKey](Scene&) {
            GameObject* ground = GameObject::Create("Ground");
            ground->transform().SetPosition({0.0f, -0.5f, 0.0f});
            auto* box = ground->AddComponent<BoxCollider>();
            box->SetSize({200.0f, 1.0f, 200.0f});
            box->SetFriction(0.9f);
            gameplayCanvas = BuildDrivingScreen()->gameObject();
            LocationScreenActions actions;
            actions.purchaseResource = [this] { ++purchases; };
            actions.exportResource = [this] { ++exports; };
            ui = BuildLocationScreen(actions, gameplayCanvas);
            GameObject* set =
                Resources::Instantiate("App/Prefabs/Trailers/" + trailerKey, {0.0f, 0.0f, 0.0f});
            trailer = set ? set->GetComponent<TrailerController>() : nullptr;
        });
        SceneManager::LoadScene("LocationScreenTest");
        Step(2);
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(trailer, nullptr);
        LoadingManager::SetActiveTrailerForTests(trailer);
        ASSERT_TRUE(StepUntil([&] { return trailer->GetCargoAmount() == visit.units; }, 120))
            << "units listed: " << trailer->GetCargoAmount();
        log.Attach();
    }

    // Plays script lines; fails the test with the runner's message.
    void Play(const std::string& lines) {
        InputScriptRunner runner = InputScriptRunner::FromText(lines, "bay.txt");
        for (int frame = 0; frame < 6000 && !runner.done(); ++frame) {
            runner.Step();
            if (!runner.done()) Step();
        }
        ASSERT_TRUE(runner.finished()) << runner.error();
    }
    // Enters the loading area and taps the loading button.
    void PressLoadingButton() {
        LocationEvents::current->LoadingAreaEnter();
        Play("tap loadingButton");
    }

    static bool Shown(const std::string& name) { return !UiFind::AllActive(name).empty(); }
    // The text of the named label (or of the first label inside the named control).
    static std::string Text(const std::string& path) {
        GameObject* o = UiFind::Control(path);
        Label* label = o ? o->GetComponentInChildren<Label>() : nullptr;
        return label ? label->text() : "<no label at " + path + ">";
    }

    std::shared_ptr<ScriptedAdsService> ads;
    BayEventLog log;
    PointUI* ui = nullptr;
    GameObject* gameplayCanvas = nullptr;
    TrailerController* trailer = nullptr;
    int purchases = 0;
    int exports = 0;
};
