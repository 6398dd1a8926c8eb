/*
 * Checks how a bot's next trading leg is chosen from a snapshot of its coins, cargo, stocks and
 * buildings. The first test runs a table of snapshots through `Next`, with a new planner for each
 * row, and compares the leg's kind, place, resource and action. The second calls `Next` again and
 * again on one planner with an unchanged snapshot, so the turns it takes come from what the
 * planner remembers. The last one tests the static `PurchaseAmount`, which needs no planner. The
 * snapshots start from `Owned`, and the fixture loads the shipped catalogue before each test.
 */
#include <gtest/gtest.h>

#include "bot/TradePlanner.h"
#include "support/EconomyTestFixture.h"

namespace {

using Kind = TradePlanner::Leg::Kind;
using Snapshot = TradePlanner::Snapshot;

// A truck and trailer owned, nothing aboard, every stock empty, the sawmill not built.
Snapshot Owned(int coins = 650) {
    Snapshot s;
    s.coins = coins;
    s.position = "garage";
    s.truckOwned = s.trailerOwned = true;
    // The three sources get explicit zeros, so a row states just what differs: setting the forest
    // to 10 leaves both mines empty.
    for (const char* source : {"forest", "coal_mine", "ore_mine"}) s.sourceStock[source] = 0;
    s.factoryBuilt = {{"sawmill", false}, {"ironworks", false}};
    return s;
}

class TradePlannerTest : public EconomyTest {
protected:
    void SetUp() override {
        // The base set-up comes first and the catalogue is loaded on top of it. The amounts
        // expected below hold for that shipped data, so a change there can call for new numbers
        // here.
        EconomyTest::SetUp();
        LoadShippedCatalog();
    }
};

TEST_F(TradePlannerTest, ChoosesTheLegAPlayerWould) {
    struct Case {
        const char* name;
        Snapshot s;
        Kind kind;
        // Not compared in a `Wait` row, which passes an empty string.
        std::string place;
        // Compared in `Trade` rows alone, so `Garage`, `Build` and `Wait` rows leave this and
        // `action` at their defaults.
        ResourceType resource = ResourceType::Logs;
        LocationAction action = LocationAction::Purchase;
    };
    // `s` is taken by value: `change` edits a private copy, which is then returned, so a row can
    // build its snapshot inside the initializer list.
    auto with = [](Snapshot s, auto change) {
        change(s);
        return s;
    };
    const std::vector<Case> cases = {
        {"no truck", with(Owned(), [](Snapshot& s) { s.truckOwned = s.trailerOwned = false; }), Kind::Garage,
         "garage"},
        {"no trailer", with(Owned(), [](Snapshot& s) { s.trailerOwned = false; }), Kind::Garage, "garage"},
        {"nothing in stock", Owned(), Kind::Wait, ""},
        {"logs at the forest", with(Owned(), [](Snapshot& s) { s.sourceStock["forest"] = 10; }), Kind::Trade,
         "forest", ResourceType::Logs, LocationAction::Purchase},
        // Until the sawmill stands, coal (which it does not need) waits however much there is.
        {"coal before the sawmill", with(Owned(), [](Snapshot& s) { s.sourceStock["coal_mine"] = 20; }),
         Kind::Wait, ""},
        {"too poor to keep a reserve", with(Owned(150), [](Snapshot& s) { s.sourceStock["forest"] = 10; }),
         Kind::Wait, ""},
        {"logs aboard for the unbuilt sawmill",
         with(Owned(),
              [](Snapshot& s) {
                  // Eight aboard and four delivered make the twelve at which the next row expects
                  // `Build`. With four in stock the load is still needed and goes in.
                  s.cargo[ResourceType::Logs] = 8;
                  s.factoryStock["sawmill"][ResourceType::Logs] = 4;
              }),
         Kind::Trade, "sawmill", ResourceType::Logs, LocationAction::Import},
        {"the sawmill's materials delivered",
         with(Owned(),
              [](Snapshot& s) {
                  s.factoryStock["sawmill"][ResourceType::Logs] = 12;
                  // Logs wait at the forest as well, so this row also shows that building comes
                  // before another purchase.
                  s.sourceStock["forest"] = 20;
              }),
         Kind::Build, "sawmill"},
        {"logs aboard for the built sawmill",
         with(Owned(),
              [](Snapshot& s) {
                  s.factoryBuilt["sawmill"] = true;
                  s.cargo[ResourceType::Logs] = 3;
              }),
         Kind::Trade, "sawmill", ResourceType::Logs, LocationAction::Import},
        {"planks aboard go to the market",
         with(Owned(),
              [](Snapshot& s) {
                  s.factoryBuilt["sawmill"] = true;
                  // With the default 650 coins the planks are sold; the next row has the same load
                  // but 5000 coins, and there they go into the ironworks.
                  s.cargo[ResourceType::Planks] = 4;
              }),
         Kind::Trade, "market", ResourceType::Planks, LocationAction::Sell},
        {"planks aboard build the ironworks when rich",
         with(Owned(5000),
              [](Snapshot& s) {
                  s.factoryBuilt["sawmill"] = true;
                  s.cargo[ResourceType::Planks] = 4;
              }),
         Kind::Trade, "ironworks", ResourceType::Planks, LocationAction::Import},
        {"coal aboard for the ironworks' building when rich",
         with(Owned(5000),
              [](Snapshot& s) {
                  s.factoryBuilt["sawmill"] = true;
                  s.cargo[ResourceType::Coal] = 8;
              }),
         Kind::Trade, "ironworks", ResourceType::Coal, LocationAction::Import},
        // A second factory earns nothing until it stands: with little money the coal is sold.
        {"coal aboard with little money",
         with(Owned(),
              [](Snapshot& s) {
                  s.factoryBuilt["sawmill"] = true;
                  s.cargo[ResourceType::Coal] = 8;
              }),
         Kind::Trade, "market", ResourceType::Coal, LocationAction::Sell},
        {"coal aboard once the ironworks has its coal",
         with(Owned(5000),
              [](Snapshot& s) {
                  s.factoryBuilt["sawmill"] = true;
                  s.cargo[ResourceType::Coal] = 8;
                  // The same load and the same 5000 coins sent the coal to the ironworks two rows
                  // up; the ten already in its stock turn this load to the market.
                  s.factoryStock["ironworks"][ResourceType::Coal] = 10;
              }),
         Kind::Trade, "market", ResourceType::Coal, LocationAction::Sell},
        {"ore aboard, no ironworks", with(Owned(), [](Snapshot& s) { s.cargo[ResourceType::Ore] = 8; }),
         Kind::Trade, "market", ResourceType::Ore, LocationAction::Sell},
        {"ore aboard for the built ironworks",
         with(Owned(),
              [](Snapshot& s) {
                  s.factoryBuilt["ironworks"] = true;
                  s.cargo[ResourceType::Ore] = 8;
              }),
         Kind::Trade, "ironworks", ResourceType::Ore, LocationAction::Import},
        {"the larger load aboard first",
         with(Owned(),
              [](Snapshot& s) {
                  // The smaller load is set first, so the choice must go by amount, five logs
                  // against two ore, and not by which was put aboard first.
                  s.cargo[ResourceType::Ore] = 2;
                  s.cargo[ResourceType::Logs] = 5;
              }),
         Kind::Trade, "sawmill", ResourceType::Logs, LocationAction::Import},
        {"planks to load at the sawmill",
         with(Owned(),
              [](Snapshot& s) {
                  s.factoryBuilt["sawmill"] = true;
                  s.exportable["sawmill"][ResourceType::Planks] = 4;
              }),
         Kind::Trade, "sawmill", ResourceType::Planks, LocationAction::Export},
        {"too few planks for a trip",
         with(Owned(100),
              [](Snapshot& s) {
                  s.factoryBuilt["sawmill"] = true;
                  // One plank fewer than in the row above. The sources are empty too, so no other
                  // trip is left and the leg is `Wait`.
                  s.exportable["sawmill"][ResourceType::Planks] = 3;
              }),
         Kind::Wait, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A planner remembers its turns between calls, so sharing one would let a row's answer
        // depend on the rows before it.
        TradePlanner planner;
        const TradePlanner::Leg leg = planner.Next(c.s);
        EXPECT_EQ(leg.kind, c.kind) << leg.Describe();
        // A waiting leg is not held to a place, but it must give a reason.
        if (c.kind == Kind::Wait) {
            EXPECT_FALSE(leg.why.empty());
            continue;
        }
        EXPECT_EQ(leg.place, c.place) << leg.Describe();
        if (c.kind != Kind::Trade) continue;
        EXPECT_EQ(leg.resource, c.resource) << leg.Describe();
        EXPECT_EQ(leg.action, c.action) << leg.Describe();
    }
}

TEST_F(TradePlannerTest, OnceTheSawmillRunsEveryPickUpHasItsTurn) {
    Snapshot s = Owned(2000);
    s.factoryBuilt["sawmill"] = true;
    s.exportable["sawmill"][ResourceType::Planks] = 6;
    s.sourceStock = {{"forest", 20}, {"coal_mine", 20}, {"ore_mine", 20}};
    TradePlanner planner;
    std::vector<std::string> places;
    // Eight calls make two rounds of the four pick-ups; a single round could not show that the
    // order repeats.
    for (int i = 0; i < 8; ++i) {
        const TradePlanner::Leg leg = planner.Next(s);
        // Ends the test at the first leg that is no trade. With fewer than four places collected,
        // `places.begin() + 4` below would run past the end.
        ASSERT_EQ(leg.kind, Kind::Trade) << leg.Describe();
        places.push_back(leg.place);
    }
    // Four pick-ups (the sawmill's Planks and the three sources; the ironworks has nothing), each
    // once per round, in the same order every round.
    EXPECT_EQ(std::vector<std::string>(places.begin(), places.begin() + 4),
              (std::vector<std::string>{"sawmill", "forest", "coal_mine", "ore_mine"}));
    EXPECT_EQ(std::vector<std::string>(places.begin() + 4, places.end()),
              std::vector<std::string>(places.begin(), places.begin() + 4));
}

TEST_F(TradePlannerTest, APurchaseLeavesTheReserveOnlyWhenItEarnsNothingBackAtOnce) {
    struct Case {
        const char* name;
        int coins;
        ResourceType resource;
        bool sawmillBuilt;
        int offered;
        // With 300 coins and an unbuilt sawmill, five of the eight logs offered are bought and the
        // reserve stays. With 100 coins five ore are bought, since ore for the market may use up
        // the money.
        int expected;
    };
    const std::vector<Case> cases = {
        {"logs for the sawmill, rich", 650, ResourceType::Logs, false, 8, 8},
        {"logs for the sawmill: the reserve stays", 300, ResourceType::Logs, false, 8, 5},
        {"logs for the sawmill: nothing above the reserve", 190, ResourceType::Logs, false, 8, 0},
        {"ore for the market spends it all", 100, ResourceType::Ore, true, 8, 5},
        {"no more than offered", 10000, ResourceType::Ore, true, 3, 3},
        {"nothing offered", 10000, ResourceType::Ore, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snapshot s = Owned(c.coins);
        s.factoryBuilt["sawmill"] = c.sawmillBuilt;
        TradePlanner::Leg leg;
        leg.kind = Kind::Trade;
        // Place and action keep their defaults, so the expected amount rests on the coins, the
        // sawmill's state, the resource and the offer.
        leg.resource = c.resource;
        EXPECT_EQ(TradePlanner::PurchaseAmount(s, leg, c.offered), c.expected);
    }
}

}  // namespace
