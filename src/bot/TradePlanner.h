#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/GameTypes.h"

// What the autoplay bot does next after the tutorial, chosen from the save and the catalog as a
// player reading the map would: a truck and trailer first, then the sawmill's chain (Logs from
// the forest delivered until it is built), then, in turn, every pick-up the world offers (a
// factory's product, a source's stock), each delivered where it is worth most: a factory that
// builds with it or crafts from it, else the market. Pure logic over a snapshot, so every choice
// can be tested without a scene. Main thread only (Snapshot::FromSave reads the store).
class TradePlanner {
public:
    // Fewest units worth a trip: below this a pick-up waits for the stock to grow.
    static constexpr int kMinLoad = 4;
    // Coins kept after buying a load that earns nothing back at once (delivered to a factory),
    // so there is always money for the next load that does.
    static constexpr int kReserve = 200;

    struct Snapshot {
        int coins = 0;
        std::string position;     // "garage" or a building's key
        bool truckOwned = false;  // the selected truck is bought
        bool trailerOwned = false;
        std::map<ResourceType, int> cargo;         // units aboard, every trailer
        std::map<std::string, int> sourceStock;    // source key -> its produced stock
        std::map<std::string, bool> factoryBuilt;  // factory key -> built
        std::map<std::string, std::map<ResourceType, int>> factoryStock;
        std::map<std::string, std::map<ResourceType, int>> exportable;  // built factory -> product -> units

        static Snapshot FromSave();
    };

    struct Leg {
        enum class Kind {
            Garage,  // buy a truck and a trailer in the garage
            Build,   // build `place`, whose materials are all delivered
            Trade,   // `action` of `resource` at `place` (driving there first)
            Wait,    // nothing worth a trip yet (`why`)
        };
        Kind kind = Kind::Wait;
        std::string place;
        ResourceType resource = ResourceType::Logs;
        LocationAction action = LocationAction::Purchase;
        std::string why;

        std::string Describe() const;
    };

    // The next leg. A pick-up chosen advances the turn, so the next empty trailer goes elsewhere
    // once the sawmill runs.
    Leg Next(const Snapshot& s);

    // How many units of a leg's purchase the bot pays for, of `offered` (the slider's maximum).
    static int PurchaseAmount(const Snapshot& s, const Leg& leg, int offered);

    // Where a load of `type` goes: a factory that still needs it to be built, else a built one
    // that crafts from it, else the market (nullopt-free: the market buys everything).
    static std::pair<std::string, LocationAction> DeliveryFor(const Snapshot& s, ResourceType type);

    size_t turn() const { return turn_; }

private:
    struct Pickup {
        std::string place;
        ResourceType resource;
        LocationAction action;
    };
    static std::vector<Pickup> Pickups();
    static bool Feasible(const Snapshot& s, const Pickup& p);

    size_t turn_ = 0;
};
