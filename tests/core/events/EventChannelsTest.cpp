/*
 * Exercises the event channels, components that each publish their latest instance as a static
 * `current`. Raising an event on a channel first writes one log line and then calls the listeners
 * in subscription order. CargoListener stands for a game component: it subscribes when enabled and
 * unsubscribes when disabled, so its entries follow its own lifetime. The remaining tests follow
 * `current` itself as channels are added and destroyed.
 */
#include <functional>
#include <string>
#include <vector>

#include "core/events/AdsEvents.h"
#include "core/events/EventChannels.h"
#include "core/events/GameEvents.h"
#include "core/events/GarageEvents.h"
#include "core/events/InputEvents.h"
#include "core/events/LocationEvents.h"
#include "core/events/MapEvents.h"
#include "core/events/SettingsEvents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/runtime/GameObject.h"
#include "settings/SettingsManager.h"
#include "support/TestRuntime.h"

namespace {

// The persistent application object with the seven channels, as the start-up scene makes it.
class EventChannelsTest : public RuntimeTest {
protected:
    // The base set-up runs first, so the application object is created in a prepared runtime. Each
    // test then starts with one full set of channels as `current`.
    void SetUp() override {
        RuntimeTest::SetUp();
        app = GameObject::Create("App");
        EventChannels::AddTo(app);
    }
    // The log lines written since `from`.
    std::vector<std::string> LinesSince(size_t from) const {
        // Takes one copy of the log, so both iterators below belong to the same vector. `from`
        // must not exceed the number of lines, or the range would start past the end.
        const auto lines = logLines();
        return {lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end()};
    }
    GameObject* app = nullptr;
};

TEST_F(EventChannelsTest, CurrentIsTheLatestInstance) {
    GameEvents* first = GameEvents::current;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, app->GetComponent<GameEvents>());
    // Adding the component is enough to take over `current`; the first channel still exists on the
    // application object.
    auto* second = GameObject::Create("App2")->AddComponent<GameEvents>();
    EXPECT_EQ(GameEvents::current, second);
    EXPECT_NE(LocationEvents::current, nullptr);
    EXPECT_NE(AdsEvents::current, nullptr);
}

// One raise and the single line it must write; `label` only names the row in a failure message.
struct LogCase {
    const char* label;
    std::function<void()> raise;
    const char* line;
};

// Comparing the whole list of new lines catches a missing line as well as an extra one. The prefix
// carries the channel's method while the text carries an event name, and the two can differ:
// UnloadingComplete reports OnUnloadingFinish.
TEST_F(EventChannelsTest, ARaiseWithoutListenersWritesExactlyItsLine) {
    const std::vector<LogCase> cases = {
        {"trip begin", [] { GameEvents::current->TripBegin("forest"); },
         "[GameEvents/TripBegin]: Handle event OnTripBegin"},
        {"vehicle ready", [] { GameEvents::current->VehicleReady(); },
         "[GameEvents/VehicleReady]: Handle event OnVehicleReady"},
        {"upgrade begin", [] { GarageEvents::current->VehicleUpgradeBegin("mimas", UpgradeType::Brakes); },
         "[GarageEvents/VehicleUpgradeBegin]: Handle event OnVehicleUpgradeBegin"},
        {"crane catch", [] { InputEvents::current->CraneCatch(true); },
         "[InputEvents/CraneCatch]: Handle event OnCraneCatch"},
        {"unloading begin", [] { LocationEvents::current->UnloadingBegin(); },
         "[LocationEvents/UnloadingBegin]: Handle event OnUnloadingBegin"},
        {"loading complete", [] { LocationEvents::current->LoadingComplete(); },
         "[LocationEvents/LoadingComplete]: Handle event OnLoadingComplete"},
        {"unloading complete", [] { LocationEvents::current->UnloadingComplete(); },
         "[LocationEvents/UnloadingComplete]: Handle event OnUnloadingFinish"},
        {"resource sell", [] { MapEvents::current->ResourceSellBegin(ResourceType::Planks); },
         "[MapEvents/ResourceSellBegin]: Handle event OnResourceSellBegin"},
        {"render scale", [] { SettingsEvents::current->RenderScaleChanged(0.5f); },
         "[SettingsEvents/RenderScaleChanged]: Handle event OnRenderScaleChanged"},
        {"unload x2", [] { AdsEvents::current->UnloadX2(); },
         "[AdsEvents/UnloadX2]: Handle event OnUnloadX2"},
    };
    for (const auto& c : cases) {
        // The count is taken anew for each row, so lines of earlier rows are left out.
        const size_t before = logLines().size();
        c.raise();
        EXPECT_EQ(LinesSince(before), std::vector<std::string>{c.line}) << c.label;
    }
}

// A listener as the game writes them: subscribes in OnEnable, unsubscribes the same handlers in
// OnDisable. Loading complete unfreezes the cargo before it is saved.
class CargoListener : public Component {
public:
    // Handler names in the order they ran, with the vehicle's name added for SetupVehicle.
    std::vector<std::string> calls;
    // Optional hook that runs inside each handler, before the call is recorded; a test uses it to
    // look at the state at that moment.
    std::function<void()> onCall;

protected:
    // Subscription order is call order, so UnfreezeCargo must be subscribed before SaveCargo. Each
    // line here needs its counterpart in OnDisable: without it, an entry would stay behind and the
    // next enable would add a second one.
    void OnEnable() override {
        LocationEvents::current->OnLoadingComplete.Subscribe(this, &CargoListener::UnfreezeCargo);
        LocationEvents::current->OnLoadingComplete.Subscribe(this, &CargoListener::SaveCargo);
        GameEvents::current->OnVehicleSpawned.Subscribe(this, &CargoListener::SetupVehicle);
    }
    void OnDisable() override {
        LocationEvents::current->OnLoadingComplete.Unsubscribe(this, &CargoListener::UnfreezeCargo);
        LocationEvents::current->OnLoadingComplete.Unsubscribe(this, &CargoListener::SaveCargo);
        GameEvents::current->OnVehicleSpawned.Unsubscribe(this, &CargoListener::SetupVehicle);
    }

private:
    void UnfreezeCargo() { Record("UnfreezeCargo"); }
    void SaveCargo() { Record("SaveCargo"); }
    void SetupVehicle(GameObject* vehicle) { Record("SetupVehicle:" + vehicle->name()); }
    void Record(std::string call) {
        // An empty std::function throws when called, so the hook is tested first.
        if (onCall) onCall();
        calls.push_back(std::move(call));
    }
};

TEST_F(EventChannelsTest, TheLineIsWrittenBeforeTheListenersRun) {
    auto* listener = GameObject::Create("Cargo")->AddComponent<CargoListener>();
    std::vector<size_t> linesAtCall;
    // Counts the matching lines at the moment each handler runs. The expected {1, 1} means the
    // line was there before the first handler and was not written again for the second.
    listener->onCall = [&] { linesAtCall.push_back(CountLogged("Handle event OnLoadingComplete")); };
    LocationEvents::current->LoadingComplete();
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"UnfreezeCargo", "SaveCargo"}));
    EXPECT_EQ(linesAtCall, (std::vector<size_t>{1, 1}));
}

TEST_F(EventChannelsTest, ADisabledAndReenabledListenerHearsEachEventOnce) {
    GameObject* truck = GameObject::Create("mimas");
    GameObject* holder = GameObject::Create("Cargo");
    auto* listener = holder->AddComponent<CargoListener>();

    // Disabling the component takes its three entries out, so the two raises that follow record
    // nothing.
    listener->SetEnabled(false);
    GameEvents::current->VehicleSpawned(truck);
    LocationEvents::current->LoadingComplete();
    EXPECT_TRUE(listener->calls.empty());

    listener->SetEnabled(true);
    // Switching the holder off and on is a second way through OnDisable and OnEnable, after the
    // component's own switch. If either round left an entry behind, a handler would show up twice
    // in `calls`.
    holder->SetActive(false);
    holder->SetActive(true);
    GameEvents::current->VehicleSpawned(truck);
    LocationEvents::current->LoadingComplete();
    EXPECT_EQ(listener->calls,
              (std::vector<std::string>{"SetupVehicle:mimas", "UnfreezeCargo", "SaveCargo"}));
    // The two entries are UnfreezeCargo and SaveCargo, one each.
    EXPECT_EQ(LocationEvents::current->OnLoadingComplete.listenerCount(), 2u);
}

TEST_F(EventChannelsTest, ADestroyedListenerLeavesNoEntry) {
    GameObject* holder = GameObject::Create("Cargo");
    holder->AddComponent<CargoListener>();
    EXPECT_EQ(GameEvents::current->OnVehicleSpawned.listenerCount(), 1u);
    GameObject::Destroy(holder);
    // A frame runs before the counts are read, so the entries need to be gone by then, not at the
    // moment of Destroy.
    Step();
    EXPECT_EQ(GameEvents::current->OnVehicleSpawned.listenerCount(), 0u);
    EXPECT_EQ(LocationEvents::current->OnLoadingComplete.listenerCount(), 0u);
    LocationEvents::current->LoadingComplete();  // would touch the destroyed listener otherwise
}

// A second set of channels (a start-up scene built twice) goes before the persistent one: each
// `current` returns to the persistent channel, which its listeners still hear through, and once
// every channel is gone `current` is none, so a listener disabled last touches nothing destroyed.
TEST_F(EventChannelsTest, ADestroyedChannelHandsCurrentBackToTheOneBeforeIt) {
    // Added while the application object's channels are the only ones, so that its link to them
    // can be tested after the second set has come and gone.
    auto* settings = app->AddComponent<SettingsManager>();
    GameObject* second = GameObject::Create("App2");
    EventChannels::AddTo(second);
    // Makes sure the second set really took over; otherwise the checks after its destruction would
    // prove nothing.
    ASSERT_EQ(SettingsEvents::current, second->GetComponent<SettingsEvents>());
    GameObject::Destroy(second);
    Step();
    EXPECT_EQ(GameEvents::current, app->GetComponent<GameEvents>());
    EXPECT_EQ(GarageEvents::current, app->GetComponent<GarageEvents>());
    EXPECT_EQ(InputEvents::current, app->GetComponent<InputEvents>());
    EXPECT_EQ(LocationEvents::current, app->GetComponent<LocationEvents>());
    EXPECT_EQ(MapEvents::current, app->GetComponent<MapEvents>());
    EXPECT_EQ(SettingsEvents::current, app->GetComponent<SettingsEvents>());
    EXPECT_EQ(AdsEvents::current, app->GetComponent<AdsEvents>());
    // The volume has to travel from the restored channel to the audio system, which shows that
    // `current` is the channel with the listeners and not just a valid pointer.
    SettingsEvents::current->SoundVolumeChanged(0.25f);
    EXPECT_FLOAT_EQ(AudioSystem::Get().volume(), 0.25f);

    // The channels first, their listener after them.
    GameObject::Destroy(app->GetComponent<SettingsEvents>());
    Step();
    EXPECT_EQ(SettingsEvents::current, nullptr);
    // With `current` null, both switches must get by without a channel.
    settings->SetEnabled(false);
    settings->SetEnabled(true);
    // The audio system is reached through a global accessor, so the 0.25 set above is cleared for
    // later tests.
    AudioSystem::Get().ResetForTests();
}

}  // namespace
