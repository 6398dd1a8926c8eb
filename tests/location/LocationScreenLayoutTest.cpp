/*
 * Walks one bay visit through its screens with scripted taps and, in each state, measures the
 * controls a touch can really reach. Controls are gathered from the loaded scenes, filtered by
 * asking the input system what lies at their centre, then tested for presence, screen bounds and
 * pairwise overlap. The states form a chain: each tap starts from the screen the previous one
 * left, so the order of steps matters and an early failure can upset every later check.
 */
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "location/LocationScreenFixture.h"
#include "platform/runtime/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiControl.h"

namespace {

// Every control a player can reach on each of the bay's screens, at the two screen shapes the
// game is played on: all of them on the screen, none lying over another, and the ones each
// screen is for among them.
class LocationScreenLayout : public LocationScreenTest, public ::testing::WithParamInterface<int> {
protected:
    // An inactive object ends the walk for its whole subtree. A control that is not interactable
    // is left out itself, but its children are still visited.
    static void Collect(GameObject* o, std::vector<UiControl*>& out) {
        if (!o->activeSelf()) return;
        if (auto* c = o->GetComponent<UiControl>(); c && c->IsInteractable()) out.push_back(c);
        for (auto& child : o->children()) Collect(child.get(), out);
    }
    // Climbs the parent chain from each of the two in turn, so the order of the arguments does not
    // matter. An object counts as nested with itself.
    static bool Nested(const GameObject* a, const GameObject* b) {
        for (const GameObject* p = a; p; p = p->parent())
            if (p == b) return true;
        for (const GameObject* p = b; p; p = p->parent())
            if (p == a) return true;
        return false;
    }
    // The controls a finger on their centre reaches.
    static std::vector<UiControl*> Reachable() {
        std::vector<UiControl*> all, out;
        for (Scene* s : SceneManager::loadedScenes())
            for (auto& root : s->rootObjects()) Collect(root.get(), all);
        for (UiControl* c : all) {
            const UiRect r = c->GetComponent<RectTransform>()->screenRect();
            // Either role is enough, since a control may take the drag at its centre without
            // taking the press. A control covered there by another resolves to the cover and drops
            // out of the result.
            const UiInput::Target t = UiInput::Resolve(r.center());
            if (t.press == c || t.drag == c) out.push_back(c);
        }
        return out;
    }
    // Names go into a set, so two controls that share a name satisfy one expectation. A reachable
    // control missing from the expected list is no failure by name, yet it is still held to the
    // bounds and overlap checks.
    void Check(const std::string& state, const std::vector<std::string>& expected) {
        SCOPED_TRACE(state);
        Step(2);
        const std::vector<UiControl*> reachable = Reachable();
        std::set<std::string> names;
        const UiRect screen(0, 0, static_cast<float>(UiScreen::width()),
                            static_cast<float>(UiScreen::height()));
        for (UiControl* c : reachable) {
            names.insert(c->gameObject()->name());
            const UiRect r = c->GetComponent<RectTransform>()->screenRect();
            // Half a unit of slack on each side keeps float rounding in the layout from failing a
            // control that sits flush with the edge.
            const bool inside = r.x >= -0.5f && r.y >= -0.5f && r.max().x <= screen.width + 0.5f &&
                                r.max().y <= screen.height + 0.5f;
            EXPECT_TRUE(inside) << c->gameObject()->path() << " leaves the screen: " << r.x << "," << r.y
                                << " " << r.width << "x" << r.height;
        }
        for (const std::string& name : expected)
            EXPECT_TRUE(names.count(name)) << name << " cannot be reached";
        for (size_t i = 0; i < reachable.size(); ++i)
            for (size_t j = i + 1; j < reachable.size(); ++j) {
                GameObject* a = reachable[i]->gameObject();
                GameObject* b = reachable[j]->gameObject();
                // A control inside another one covers part of it by design, so such pairs are not
                // compared.
                if (Nested(a, b)) continue;
                const UiRect overlap = a->GetComponent<RectTransform>()->screenRect().Intersect(
                    b->GetComponent<RectTransform>()->screenRect());
                EXPECT_FALSE(overlap.width > 0.5f && overlap.height > 0.5f)
                    << a->path() << " and " << b->path() << " overlap";
            }
    }
};

TEST_P(LocationScreenLayout, EveryScreenKeepsItsControlsApartAndOnTheScreen) {
    UiScreen::SetSize(GetParam(), 720);
    KeyValueStore::Current().SetInt("gm_tutorial_complete", 1);
    PlayerData::sources["forest"].Resources().SetLogs(12);
    BayVisit visit;
    visit.cargo1 = LogsAboard(3);
    visit.units = 3;
    Open(visit);
    LocationEvents::current->LoadingAreaEnter();
    const std::vector<std::string> driving = {"loadingButton", "UseGas",      "UseBrakes",   "UseSteering:-1",
                                              "UseSteering:1", "shiftSlider", "ChangeCamera"};
    Check("driving", driving);
    Play("tap loadingButton");
    Check("selection", {"SelectAutomatic", "SelectManual", "Close"});
    Play("tap SelectManual");
    Check("crane", {"CraneRotate:-1", "CraneRotate:1", "CraneMove:-1", "CraneMove:1", "CraneLift:-1",
                    "CraneLift:1", "CraneRotateHook:-1", "CraneRotateHook:1", "CraneCatch", "ChangeControls",
                    "purchaseButton", "loadingButton"});
    Play("tap purchaseButton");
    // The purchase button is absent from this list because the countdown button now lies over its
    // centre.
    Check("countdown", {"countdownButton", "CraneCatch", "loadingButton"});
    Play("tap ChangeControls");
    std::vector<std::string> drivingWithCrane = driving;
    drivingWithCrane.push_back("ChangeControls");
    Check("driving beside the crane view", drivingWithCrane);
    Play("tap loadingButton\ntap SelectAutomatic");
    Check("loading", {"slider", "actionButton", "adsButton", "Close"});
    Play("tap PointLoadingPopup/Close");
    // Planks become pending while three Logs are aboard, so the same loading button now leads to
    // the warning instead of the loading popup.
    PlayerData::point.SetResource(ResourceType::Planks);
    Play("tap loadingButton");
    Check("warning", {"DeleteCargo", "PlayAds", "Close"});
    Play("tap PointWarningPopup/Close");
    PlayerData::general.SetSelectedTrailer("none");
    Play("tap loadingButton");
    Check("no trailer", {"Close"});
}

// The parameter is the width alone; the height stays at 720, which gives test names such as
// 1280x720.
INSTANTIATE_TEST_SUITE_P(Screens, LocationScreenLayout, ::testing::Values(1280, 1600, 1920),
                         [](const auto& info) { return std::to_string(info.param) + "x720"; });

}  // namespace
