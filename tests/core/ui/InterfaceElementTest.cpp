/*
 * Tests the base class of popups through a subclass that counts its calls. Open(key) passes
 * through the base and ends in the subclass's own Open(), while ForceUpdate() runs both the
 * filling and the enable step again.
 */
#include <gtest/gtest.h>

#include "core/ui/InterfaceElement.h"
#include "platform/runtime/GameObject.h"
#include "support/TestRuntime.h"

namespace {

class CountingPopup : public Tarnwick::UI::InterfaceElement {
public:
    using InterfaceElement::Open;
    void Open() override {
        ++fills;
        InterfaceElement::Open();
    }
    // Does not count a fill itself: the base's Open(key) calls the virtual Open(), which does.
    void Open(const std::string& key) override {
        lastKey = key;
        InterfaceElement::Open(key);
    }
    int fills = 0;
    int enables = 0;
    std::string lastKey;

protected:
    void OnEnable() override { ++enables; }
};

TEST_F(RuntimeTest, InterfaceElementOpensClosesAndRefreshes) {
    GameObject* o = GameObject::Create("MapSourcePopup");
    auto* popup = o->AddComponent<CountingPopup>();
    // Starts from a closed popup, so the open state checked below comes from Open("forest").
    popup->Close();
    EXPECT_FALSE(popup->isOpen());
    popup->Open("forest");  // the key goes through the subclass to its Open()
    EXPECT_TRUE(popup->isOpen());
    EXPECT_EQ(popup->lastKey, "forest");
    EXPECT_EQ(popup->fills, 1);
    const int enables = popup->enables;
    popup->ForceUpdate();  // re-runs the subclass's filling, and its enable (event subscription)
    EXPECT_TRUE(popup->isOpen());
    EXPECT_EQ(popup->fills, 2);
    EXPECT_EQ(popup->enables, enables + 1);
}

}  // namespace
