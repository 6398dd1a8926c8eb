/*
 * Gives each economy test a clean set of class-wide state and a recorder for analytics.
 * ResetEconomy runs in both SetUp and TearDown, so neither what ran earlier nor what runs next
 * shares catalog, save or channel state with the test. A test then fills the catalog, builds the
 * application object with MakeApp and reads back what was sent through SentEvents.
 */
#include "support/EconomyTestFixture.h"

#include "core/events/AdsEvents.h"
#include "core/events/EventChannels.h"
#include "core/events/GameEvents.h"
#include "core/events/GarageEvents.h"
#include "core/events/InputEvents.h"
#include "core/events/LocationEvents.h"
#include "core/events/MapEvents.h"
#include "core/events/SettingsEvents.h"
#include "economy/GameData.h"
#include "economy/ResourceManager.h"
#include "save/PlayerData.h"
#include "services/FirebaseAnalyticsManager.h"
#include "tutorial/TutorialManager.h"

void EconomyTest::ResetEconomy() {
    GameData::ResetForTests();
    PlayerData::ResetForTests();
    EventChannels::ResetForTests();
    FirebaseAnalyticsManager::ResetForTests();
    TutorialManager::ResetForTests();
}

void EconomyTest::SetUp() {
    RuntimeTest::SetUp();
    ResetEconomy();
    analytics = std::make_shared<RecordingAnalyticsService>();
    AnalyticsService::SetCurrent(analytics);
}

void EconomyTest::TearDown() {
    // The runtime is torn down before the economy state is reset, the reverse of SetUp.
    RuntimeTest::TearDown();
    ResetEconomy();
    AnalyticsService::SetCurrent(nullptr);
}

void EconomyTest::LoadShippedCatalog() {
    std::string error;
    // A failed assertion returns from this helper only; the calling test goes on.
    ASSERT_TRUE(GameData::Load(HAULROAD_SOURCE_DATA_DIR, &error)) << error;
}

void EconomyTest::FillCatalog(const GameDataAssets& assets) {
    std::string error;
    ASSERT_TRUE(GameData::Fill(assets, &error)) << error;
}

GameObject* EconomyTest::MakeApp(bool withResourceManager) {
    GameObject* app = GameObject::Create("App");
    EventChannels::AddTo(app);
    app->AddComponent<FirebaseAnalyticsManager>();
    app->AddComponent<PlayerData>();
    if (withResourceManager) app->AddComponent<ResourceManager>();
    return app;
}

// Needs SetUp to have installed the recorder. An event with a parameter reads like
// "currency_coins_earn value=600", one without is its bare name.
std::vector<std::string> EconomyTest::SentEvents() const {
    std::vector<std::string> out;
    for (const auto& e : analytics->events())
        out.push_back(e.parameter.empty() ? e.name : e.name + " " + e.parameter + "=" + e.value);
    return out;
}
