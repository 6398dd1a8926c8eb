#include "support/UiLayoutCheck.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "core/ui/InterfaceElement.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiScreen.h"
#include "platform/ui/UiTree.h"

namespace {

// Rounding in the layout arithmetic, in screen pixels: overlaps and overhangs smaller than this
// are no fault.
constexpr float kSlack = 0.5f;

struct Node {
    UiElement element;
    UiRect visible;                // screen pixels, inside every mask above it
    Graphic* target = nullptr;     // its enabled raycast target, if any
    UiControl* control = nullptr;  // the control on this object that takes taps or drags
    bool drawn = false;            // carries an enabled image or label
};

bool HasArea(const UiRect& r) {
    return r.width > kSlack && r.height > kSlack;
}

std::string Path(const GameObject* o) {
    std::string path = o->name();
    for (const GameObject* p = o->parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

std::string Describe(const UiRect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.width, r.height);
    return text;
}

bool IsInside(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

// The nearest control at or above the object that would take a press or a drag there.
bool ReachesAControl(const GameObject* o) {
    for (; o; o = o->parent())
        for (UiControl* c : o->GetComponents<UiControl>())
            if (c->enabled() && (c->handlesPress() || c->handlesDrag())) return true;
    return false;
}

// The popup a full-screen target belongs to: the interface element at or above it, or itself.
std::string LayerName(const GameObject* o) {
    for (const GameObject* p = o; p; p = p->parent())
        if (p->GetComponent<Tarnwick::UI::InterfaceElement>()) return Path(p);
    return Path(o);
}

std::vector<Node> Collect() {
    std::vector<Node> nodes;
    UiTree::Walk([&](const UiElement& e) {
        Node n;
        n.element = e;
        n.visible = e.clipped ? e.screenRect.Intersect(e.screenClip) : e.screenRect;
        for (auto& c : e.object->components()) {
            if (!c->enabled()) continue;
            if (auto* g = dynamic_cast<Graphic*>(c.get())) {
                n.drawn = true;
                if (!n.target && g->raycastTarget()) n.target = g;
            }
            if (auto* control = dynamic_cast<UiControl*>(c.get());
                control && !n.control && control->IsInteractable() &&
                (control->handlesPress() || control->handlesDrag()))
                n.control = control;
        }
        nodes.push_back(n);
    });
    return nodes;
}

}  // namespace

std::vector<std::string> UiLayoutCheck::Faults() {
    const std::vector<Node> nodes = Collect();
    const UiRect screen(0.0f, 0.0f, static_cast<float>(UiScreen::width()),
                        static_cast<float>(UiScreen::height()));
    std::vector<std::string> faults;

    // Everything drawn lies on screen (the part that shows).
    for (const Node& n : nodes) {
        if (!n.drawn || !HasArea(n.visible)) continue;
        const UiRect& v = n.visible;
        if (v.x < -kSlack || v.y < -kSlack || v.x + v.width > screen.width + kSlack ||
            v.y + v.height > screen.height + kSlack)
            faults.push_back(Path(n.element.object) + " " + Describe(v) + ": lies off the screen " +
                             Describe(screen));
    }

    // Full-screen targets that belong to no control split the controls into layers.
    std::vector<size_t> blockers;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& n = nodes[i];
        if (!n.target || ReachesAControl(n.element.object)) continue;
        const UiRect covered = n.visible.Intersect(screen);
        if (covered.width >= screen.width - kSlack && covered.height >= screen.height - kSlack)
            blockers.push_back(i);
    }
    auto layerOf = [&](size_t index) {
        return static_cast<size_t>(std::lower_bound(blockers.begin(), blockers.end(), index) -
                                   blockers.begin());
    };

    size_t lowestLayer = blockers.size();
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].control && nodes[i].target && HasArea(nodes[i].visible))
            lowestLayer = std::min(lowestLayer, layerOf(i));

    std::set<size_t> reportedLayers;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Node& c = nodes[i];
        if (!c.control || !c.target || !HasArea(c.visible)) continue;
        const size_t layer = layerOf(i);
        if (layer < blockers.size()) {
            // Under a popup: the screen itself may be, another popup may not.
            if (layer != lowestLayer && reportedLayers.insert(layer).second)
                faults.push_back(LayerName(nodes[blockers[layer - 1]].element.object) +
                                 ": still open under " + LayerName(nodes[blockers.back()].element.object));
            continue;
        }
        for (size_t j = i + 1; j < nodes.size(); ++j) {
            const Node& above = nodes[j];
            if (!above.target || IsInside(above.element.object, c.element.object)) continue;
            const UiRect overlap = c.visible.Intersect(above.visible);
            if (!HasArea(overlap)) continue;
            faults.push_back(Path(c.element.object) + " " + Describe(c.visible) + ": covered by " +
                             Path(above.element.object) + " at " + Describe(overlap));
        }
    }
    return faults;
}

bool UiLayoutCheck::ScrollIntoView(GameObject* object) {
    auto* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!rect) return false;
    bool scrolled = false;
    // The innermost view first, so an outer one then brings the inner viewport along.
    for (GameObject* p = object->parent(); p; p = p->parent()) {
        auto* view = p->GetComponent<ScrollView>();
        if (!view || !view->isActiveAndEnabled() || !view->content() || !view->viewport()) continue;
        view->ScrollBy(view->viewport()->canvasRect().center() - rect->canvasRect().center());
        scrolled = true;
    }
    return scrolled;
}

std::vector<std::string> UiLayoutCheck::FaultsWhileScrolling() {
    std::vector<std::string> faults = Faults();
    auto add = [&](const std::vector<std::string>& more) {
        for (const std::string& f : more)
            if (std::find(faults.begin(), faults.end(), f) == faults.end()) faults.push_back(f);
    };
    std::vector<ScrollView*> views;
    UiTree::Walk([&](const UiElement& e) {
        if (auto* v = e.object->GetComponent<ScrollView>(); v && v->isActiveAndEnabled() && v->content())
            views.push_back(v);
    });
    for (ScrollView* view : views) {
        const Vector2 start = view->content()->anchoredPosition();
        std::vector<GameObject*> controls;
        UiTree::Walk([&](const UiElement& e) {
            if (!IsInside(e.object, view->content()->gameObject())) return;
            for (UiControl* c : e.object->GetComponents<UiControl>())
                if (c->IsInteractable() && (c->handlesPress() || c->handlesDrag())) {
                    controls.push_back(e.object);
                    break;
                }
        });
        for (GameObject* control : controls) {
            ScrollIntoView(control);
            std::vector<std::string> here = Faults();
            for (std::string& f : here) f = "scrolled to " + control->name() + ": " + f;
            add(here);
        }
        view->content()->SetAnchoredPosition(start);
    }
    return faults;
}
