/*
 * Chooses the next errand for a trading truck. A snapshot of the save is taken first, and the
 * choice is then made from that copy plus the static tables in GameData. Next() is the entry
 * point: it settles what blocks trading, then what is aboard, then a finished set of building
 * materials, and last looks for a new load. DeliveryFor() decides where a resource belongs and is
 * asked both for cargo already aboard and for loads still to be bought, so a purchase is judged by
 * where it would end up. The state carried between calls here is turn_, the place in the rotation
 * of pick-ups.
 */
#include "bot/TradePlanner.h"

#include <algorithm>

#include "economy/GameData.h"
#include "location/CargoFormat.h"
#include "save/PlayerData.h"

namespace {

constexpr const char* kMarket = "market";
// Coins kept back before a product goes to build a factory instead of to the market.
constexpr int kBuildReserve = 3000;

// A resource counts as a product as soon as one recipe exports it, even if another recipe imports
// it.
bool IsProduct(ResourceType type) {
    for (const auto& [key, factory] : GameData::factories)
        for (const CraftReceipt& craft : factory.crafts)
            if (craft.export_.type == type) return true;
    return false;
}

// A missing type reads as 0, and the lookup adds no entry to the map.
int Get(const std::map<ResourceType, int>& m, ResourceType t) {
    const auto it = m.find(t);
    return it == m.end() ? 0 : it->second;
}

}  // namespace

// Sources and factories without a save record get no entry at all; the planner reads a missing
// entry as no stock or not built.
TradePlanner::Snapshot TradePlanner::Snapshot::FromSave() {
    Snapshot s;
    GeneralData& general = PlayerData::general;
    s.coins = general.Coins();
    s.position = general.CurrentPosition();
    const std::string truck = general.SelectedVehicle();
    VehicleData* record = PlayerData::vehicles.Find(truck);
    s.truckOwned = record && record->IsPurchased();
    const std::string trailer = general.SelectedTrailer();
    // truckOwned is tested first because it implies that record is not null.
    s.trailerOwned =
        s.truckOwned && trailer != "none" && !trailer.empty() && record->IsTrailerPurchased(trailer);
    // Slot 0 is left out. Each record adds one unit, and names that do not parse as a resource are
    // skipped.
    for (int slot = 1; slot < CargoData::kTrailerSlots; ++slot)
        for (const Cargo& unit : CargoFormat::Read(PlayerData::cargo.GetItems(slot)).records)
            if (auto type = ParseEnum<ResourceType>(unit.name, false)) ++s.cargo[*type];
    for (const auto& [key, source] : GameData::sources)
        if (SourceData* data = PlayerData::sources.Find(key))
            s.sourceStock[key] = data->Resources().GetResource(source.producedResource);
    for (const auto& [key, factory] : GameData::factories) {
        FactoryData* data = PlayerData::factories.Find(key);
        if (!data) continue;
        s.factoryBuilt[key] = data->IsBuilt();
        // Building materials and recipe inputs share this map. A type used by both is assigned
        // twice, not added up.
        auto& stock = s.factoryStock[key];
        for (const RequiredResource& r : factory.buildingResources)
            stock[r.type] = data->Resources().GetResource(r.type);
        for (const CraftReceipt& craft : factory.crafts) {
            for (const RequiredResource& r : craft.import)
                stock[r.type] = data->Resources().GetResource(r.type);
            if (data->IsBuilt())
                s.exportable[key][craft.export_.type] =
                    data->GetAvailableAmountOfExportResource(craft.export_.type);
        }
    }
    return s;
}

std::string TradePlanner::Leg::Describe() const {
    switch (kind) {
        case Kind::Garage:
            return "buy a truck and a trailer in the garage";
        case Kind::Build:
            return "build the " + place;
        case Kind::Trade: {
            const char* verb = action == LocationAction::Purchase ? "buy"
                               : action == LocationAction::Import ? "deliver"
                               : action == LocationAction::Export ? "load"
                                                                  : "sell";
            return std::string(verb) + " " + EnumName(resource) + " at the " + place;
        }
        case Kind::Wait:
            return "wait: " + why;
    }
    return {};
}

// Tries a building site first, then a working factory, then the market. Within each stage the
// first match in table order wins.
std::pair<std::string, LocationAction> TradePlanner::DeliveryFor(const Snapshot& s, ResourceType type) {
    const bool product = IsProduct(type);
    // A factory still short of it for its building: the first factory (the tutorial's chain)
    // always, the others with coins to spare, since a building earns nothing until it stands.
    const std::string first = GameData::factories.empty() ? std::string() : GameData::factories.At(0).first;
    for (const auto& [key, factory] : GameData::factories) {
        if (s.factoryBuilt.count(key) && s.factoryBuilt.at(key)) continue;
        // With 2999 coins the later building sites are passed over; with 3000 they count. The
        // first factory is exempt.
        if (key != first && s.coins < kBuildReserve) continue;
        if (key == first && product) continue;
        for (const RequiredResource& r : factory.buildingResources) {
            const auto stock = s.factoryStock.find(key);
            const int have = stock == s.factoryStock.end() ? 0 : Get(stock->second, r.type);
            // A site holding 9 of 10 still attracts the load; at 10 of 10 the search moves on.
            if (r.type == type && have < r.amount) return {key, LocationAction::Import};
        }
    }
    // A built factory that crafts from it; products are worth more at the market.
    if (!product)
        for (const auto& [key, factory] : GameData::factories) {
            if (!s.factoryBuilt.count(key) || !s.factoryBuilt.at(key)) continue;
            for (const CraftReceipt& craft : factory.crafts)
                for (const RequiredResource& r : craft.import)
                    if (r.type == type) return {key, LocationAction::Import};
        }
    return {kMarket, LocationAction::Sell};
}

// Exports come before purchases, in table order. turn_ indexes this list, so the order has to stay
// the same between calls.
std::vector<TradePlanner::Pickup> TradePlanner::Pickups() {
    std::vector<Pickup> list;
    for (const auto& [key, factory] : GameData::factories)
        for (const CraftReceipt& craft : factory.crafts)
            list.push_back({key, craft.export_.type, LocationAction::Export});
    for (const auto& [key, source] : GameData::sources)
        list.push_back({key, source.producedResource, LocationAction::Purchase});
    return list;
}

namespace {
int PurchasePrice(ResourceType type) {
    const ResourceGameData* resource = GameData::resources.Find(type);
    return resource ? std::max(0, resource->purchasePrice.amount) : 0;
}
}  // namespace

// Reads only leg.resource. Goods bound for the market may use up the last coin, since the sale
// brings coins back; goods for a factory leave kReserve untouched. At price 30 with 100 coins, a
// market load is 3 units, or 2 if only 2 are offered.
int TradePlanner::PurchaseAmount(const Snapshot& s, const Leg& leg, int offered) {
    const int price = PurchasePrice(leg.resource);
    // A free or unlisted resource returns here, which also keeps the division below from dividing
    // by zero.
    if (price == 0) return std::max(0, offered);
    const bool paysBack = DeliveryFor(s, leg.resource).second == LocationAction::Sell;
    const int spendable = std::max(0, s.coins - (paysBack ? 0 : kReserve));
    return std::clamp(spendable / price, 0, std::max(0, offered));
}

bool TradePlanner::Feasible(const Snapshot& s, const Pickup& p) {
    if (p.action == LocationAction::Export) {
        const auto it = s.exportable.find(p.place);
        return it != s.exportable.end() && Get(it->second, p.resource) >= kMinLoad;
    }
    const auto stock = s.sourceStock.find(p.place);
    if (stock == s.sourceStock.end() || stock->second < kMinLoad) return false;
    Leg leg;
    leg.resource = p.resource;
    // Offering exactly kMinLoad caps the result there, so this asks whether the smallest
    // worthwhile load is affordable.
    return PurchaseAmount(s, leg, kMinLoad) >= kMinLoad;
}

// Advances turn_ when it returns a pick-up, so asking twice with the same snapshot can give
// different legs.
TradePlanner::Leg TradePlanner::Next(const Snapshot& s) {
    Leg leg;
    if (!s.truckOwned || !s.trailerOwned) {
        leg.kind = Leg::Kind::Garage;
        leg.place = "garage";
        return leg;
    }
    // Deliver what is aboard first (the largest load), so a pick-up starts on an empty trailer.
    const auto aboard = std::max_element(s.cargo.begin(), s.cargo.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
    if (aboard != s.cargo.end() && aboard->second > 0) {
        const auto [place, action] = DeliveryFor(s, aboard->first);
        leg.kind = Leg::Kind::Trade;
        leg.place = place;
        leg.resource = aboard->first;
        leg.action = action;
        return leg;
    }
    for (const auto& [key, factory] : GameData::factories) {
        if (s.factoryBuilt.count(key) && s.factoryBuilt.at(key)) continue;
        // A factory that lists no building materials is never reported as ready.
        bool ready = !factory.buildingResources.empty();
        for (const RequiredResource& r : factory.buildingResources) {
            const auto stock = s.factoryStock.find(key);
            ready = ready && stock != s.factoryStock.end() && Get(stock->second, r.type) >= r.amount;
        }
        if (ready) {
            leg.kind = Leg::Kind::Build;
            leg.place = key;
            return leg;
        }
    }
    const std::vector<Pickup> pickups = Pickups();
    // Until the first factory stands, only what builds it (the tutorial's chain: Logs to the
    // sawmill); afterwards every pick-up in turn.
    const std::string first = GameData::factories.empty() ? std::string() : GameData::factories.At(0).first;
    const bool firstBuilt = first.empty() || (s.factoryBuilt.count(first) && s.factoryBuilt.at(first));
    for (size_t k = 0; k < pickups.size(); ++k) {
        // With 5 pick-ups and turn_ at 3 the order is 3, 4, 0, 1, 2; taking 0 (k = 2) sets turn_
        // to 1. An empty list never reaches the modulo.
        const Pickup& p = pickups[(turn_ + k) % pickups.size()];
        // An unbuilt first factory is returned only for a material it still lacks, so one already
        // fully stocked drops out here.
        if (!firstBuilt && DeliveryFor(s, p.resource).first != first) continue;
        if (!Feasible(s, p)) continue;
        turn_ = (turn_ + k + 1) % pickups.size();
        leg.kind = Leg::Kind::Trade;
        leg.place = p.place;
        leg.resource = p.resource;
        leg.action = p.action;
        return leg;
    }
    leg.kind = Leg::Kind::Wait;
    leg.why = firstBuilt ? "no stock worth a trip anywhere yet"
                         : "the " + first + "'s materials are not in stock yet";
    return leg;
}
