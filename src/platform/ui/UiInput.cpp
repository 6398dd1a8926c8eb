/*
 * Turns raw pointer, wheel, key and gamepad input into calls on interface controls. A press looks
 * up its targets once by raycast and stores them per pointer id; later moves and the release go to
 * those stored controls, and crossing a threshold turns a press into a drag. A bound key or
 * gamepad button presses its control through a made-up pointer, so it takes the same path as a
 * finger. Listeners can call back into this class, so a pointer's entry is added before its press
 * is announced and erased before its release is. An observer hears only the outermost call.
 */
#include "platform/ui/UiInput.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"
#include "platform/ui/KeyboardHandler.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiControl.h"
#include "platform/ui/UiFind.h"
#include "platform/ui/UiTree.h"

namespace {

// Hands out the pointer by reference so that ResetForTests can put a new object in its place.
UiInput*& Instance() {
    static UiInput* instance = new UiInput();
    return instance;
}

PointerEvent MakeEvent(int id, Vector2 position, Vector2 pressPosition, Vector2 delta, UiControl* control) {
    PointerEvent e;
    e.pointerId = id;
    e.position = position;
    e.pressPosition = pressPosition;
    e.delta = delta;
    if (control)
        if (auto* rt = control->gameObject()->GetComponent<RectTransform>()) e.canvas = rt->canvas();
    return e;
}

// Counts the calls in progress, so only the outermost one is reported.
struct Nested {
    int& depth;
    explicit Nested(int& d) : depth(d) { ++depth; }
    // Undoes the count on each way out, early returns included; a count left above zero would
    // silence the observer for good.
    ~Nested() { --depth; }
};

}  // namespace

void UiInput::Report(Input::Kind kind, int pointer, Vector2 position, std::string_view name, Vector2 notches) {
    // Callers report before they create their Nested guard; the other way round, the depth would
    // already be 1 and nothing would be reported.
    if (nesting_ > 0 || !observer_) return;
    Input in;
    in.kind = kind;
    in.pointer = pointer;
    in.position = position;
    in.notches = notches;
    in.name = std::string(name);
    observer_(in);
}

UiInput& UiInput::Current() {
    return *Instance();
}

void UiInput::ResetForTests() {
    // References taken from Current() before this call are dead after it.
    delete Instance();
    Instance() = new UiInput();
}

UiInput::Target UiInput::Resolve(Vector2 screen) {
    Target t;
    const auto hits = UiTree::Raycast(screen);
    if (hits.empty()) return t;
    t.hit = hits.front();
    // Climbs from the front hit to the root and keeps the first control found for each role: on a
    // button inside a scroll view, press is the button while drag and scroll are the scroll view.
    // Only disabled components are passed over; a control that is merely not interactable still
    // takes its role.
    for (GameObject* o = t.hit->gameObject(); o; o = o->parent()) {
        for (UiControl* c : o->GetComponents<UiControl>()) {
            if (!c->enabled()) continue;
            if (!t.press && c->handlesPress()) t.press = c;
            if (!t.drag && c->handlesDrag()) t.drag = c;
            if (!t.scroll && c->handlesScroll()) t.scroll = c;
        }
    }
    return t;
}

bool UiInput::Reaches(const UiControl* control, Vector2 screen) {
    if (!control) return false;
    const Target t = Resolve(screen);
    return t.press == control || t.drag == control;
}

bool UiInput::IsOverUi(Vector2 screen) {
    return !UiTree::Raycast(screen).empty();
}

void UiInput::PointerDown(int id, Vector2 screen) {
    Report(Input::Kind::PointerDown, id, screen);
    Nested nested(nesting_);
    if (pointers_.count(id)) Release(id, pointers_[id].position, false);
    const Target t = Resolve(screen);
    Pointer p;
    p.position = screen;
    p.pressPosition = screen;
    p.press = t.press;
    p.drag = t.drag;
    p.order = nextOrder_++;
    // The entry must exist before OnPointerDown runs, so that a listener can already release or
    // cancel this pointer.
    pointers_[id] = p;
    if (t.press) t.press->OnPointerDown(MakeEvent(id, screen, screen, Vector2(0.0f), t.press));
    // Sliders follow the finger from the first moment; everything else waits for the threshold.
    auto it = pointers_.find(id);
    if (it != pointers_.end() && t.drag && t.drag->dragsAtOnce() && it->second.drag) {
        it->second.dragging = true;
        t.drag->OnBeginDrag(MakeEvent(id, screen, screen, Vector2(0.0f), t.drag));
    }
}

void UiInput::PointerMove(int id, Vector2 screen) {
    Report(Input::Kind::PointerMove, id, screen);
    Nested nested(nesting_);
    if (id == kMouse) mouse_ = screen;
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Pointer& p = it->second;
    const Vector2 delta = screen - p.position;
    p.position = screen;
    UiControl* drag = p.drag.get();
    if (!drag) return;
    // Measured from the press position, not from the last move, so slow steps add up; once
    // dragging, coming back does not undo it.
    if (!p.dragging && glm::length(screen - p.pressPosition) >= kDragThreshold) {
        p.dragging = true;
        drag->OnBeginDrag(MakeEvent(id, screen, p.pressPosition, delta, drag));
        // The drag belongs to another control (a scroll view around a button): the press ends
        // without a click.
        if (UiControl* press = p.press.get(); press && press != drag) {
            p.press = nullptr;
            p.eligibleForClick = false;
            press->OnPointerUp(MakeEvent(id, screen, p.pressPosition, delta, press));
        }
    }
    // Listeners above may have released this pointer; look it up again.
    it = pointers_.find(id);
    if (it == pointers_.end() || !it->second.dragging) return;
    if (UiControl* d = it->second.drag.get())
        d->OnDrag(MakeEvent(id, screen, it->second.pressPosition, delta, d));
}

void UiInput::PointerUp(int id, Vector2 screen) {
    Report(Input::Kind::PointerUp, id, screen);
    Nested nested(nesting_);
    if (!pointers_.count(id)) return;
    // The last stretch counts as a move: if it crosses the threshold, it starts a drag and can
    // take the click from a button before the release is handled.
    PointerMove(id, screen);
    if (!pointers_.count(id)) return;
    Release(id, screen, true);
}

void UiInput::PointerCancel(int id) {
    Report(Input::Kind::PointerCancel, id, Vector2(0.0f));
    Nested nested(nesting_);
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    Release(id, it->second.position, false);
}

void UiInput::Release(int id, Vector2 screen, bool allowClick) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    const Pointer p = it->second;
    // Erased before the callbacks run, so a nested release or cancel of this id finds nothing and
    // the control gets no second OnPointerUp.
    pointers_.erase(it);
    if (UiControl* press = p.press.get()) {
        const PointerEvent e = MakeEvent(id, screen, p.pressPosition, Vector2(0.0f), press);
        press->OnPointerUp(e);
        // Hit-tested after OnPointerUp, so sliding off the control, or something opened over it by
        // that call, prevents the click.
        if (allowClick && p.eligibleForClick && Resolve(screen).press == press) press->OnPointerClick(e);
    }
    if (p.dragging)
        if (UiControl* drag = p.drag.get())
            drag->OnEndDrag(MakeEvent(id, screen, p.pressPosition, Vector2(0.0f), drag));
}

void UiInput::MouseMove(Vector2 screen) {
    Report(Input::Kind::MouseMove, kMouse, screen);
    Nested nested(nesting_);
    mouse_ = screen;
    if (pointers_.count(kMouse)) PointerMove(kMouse, screen);
}

void UiInput::WheelAt(Vector2 screen, Vector2 notches) {
    Report(Input::Kind::Wheel, kMouse, screen, {}, notches);
    Nested nested(nesting_);
    const Target t = Resolve(screen);
    if (!t.scroll) return;
    PointerEvent e = MakeEvent(kMouse, screen, screen, Vector2(0.0f), t.scroll);
    e.scroll = notches;
    t.scroll->OnScroll(e);
}

void UiInput::KeyDown(std::string_view key) {
    Report(Input::Kind::KeyDown, 0, Vector2(0.0f), key);
    Nested nested(nesting_);
    // A key the keyboard handler consumes gets no held entry here, so it never reaches the
    // bindings.
    if (keyboard_ && keyboard_->OnKeyDown(key)) return;
    InputDown(keys_, key);
}

void UiInput::KeyUp(std::string_view key) {
    Report(Input::Kind::KeyUp, 0, Vector2(0.0f), key);
    Nested nested(nesting_);
    InputUp(keys_, key);
}

void UiInput::GamepadButtonDown(std::string_view button) {
    Report(Input::Kind::PadDown, 0, Vector2(0.0f), button);
    Nested nested(nesting_);
    InputDown(pad_, button);
}

void UiInput::GamepadButtonUp(std::string_view button) {
    Report(Input::Kind::PadUp, 0, Vector2(0.0f), button);
    Nested nested(nesting_);
    InputUp(pad_, button);
}

void UiInput::Text(std::string_view utf8) {
    if (!keyboard_ || !keyboard_->WantsText()) return;
    Report(Input::Kind::Text, 0, Vector2(0.0f), utf8);
    Nested nested(nesting_);
    keyboard_->OnText(utf8);
}

void UiInput::BindKey(std::string key, std::string control, float sliderStep) {
    keys_.bindings[std::move(key)].push_back(Binding{std::move(control), sliderStep});
}

void UiInput::BindGamepadButton(std::string button, std::string control, float sliderStep) {
    pad_.bindings[std::move(button)].push_back(Binding{std::move(control), sliderStep});
}

void UiInput::UnbindKey(std::string_view key, std::string_view control) {
    Unbind(keys_, key, control);
}

void UiInput::UnbindGamepadButton(std::string_view button, std::string_view control) {
    Unbind(pad_, button, control);
}

void UiInput::Unbind(InputSet& set, std::string_view name, std::string_view control) {
    auto it = set.bindings.find(name);
    if (it == set.bindings.end()) return;
    auto& list = it->second;
    for (auto b = list.rbegin(); b != list.rend(); ++b) {
        if (b->control == control) {
            // base() of a reverse iterator is one element further on, so stepping once more gives
            // the forward iterator of b itself. Only the matching binding added last goes; an
            // equal older one stays.
            list.erase(std::next(b).base());
            break;
        }
    }
    if (list.empty()) set.bindings.erase(it);
}

// Presses already held stay in the held lists, so a key that is down still releases its control
// later.
void UiInput::ClearBindings() {
    keys_.bindings.clear();
    pad_.bindings.clear();
}

void UiInput::InputDown(InputSet& set, std::string_view name) {
    if (set.held.count(name)) return;  // a repeat while held
    // operator[] creates an empty entry, which marks the name as held even without bindings and
    // lets the check after the loop notice a release in the meantime.
    set.held[std::string(name)];
    auto b = set.bindings.find(name);
    if (b == set.bindings.end()) return;
    // Copied, because a listener may bind or unbind this name during the loop.
    const auto bindings = b->second;
    std::vector<HeldPress> presses;
    for (const Binding& binding : bindings) {
        GameObject* object = UiFind::Control(binding.control);
        if (!object) continue;
        auto* control = object->GetComponent<UiControl>();
        auto* rt = object->GetComponent<RectTransform>();
        if (!control || !rt || !control->IsInteractable()) continue;
        const Vector2 centre = rt->screenRect().center();
        if (!Reaches(control, centre)) continue;  // covered by something, as a finger would be
        if (auto* slider = dynamic_cast<Slider*>(control); slider && binding.sliderStep != 0.0f) {
            // A step acts at once and leaves no press to release: value 3 with step 0.5 becomes
            // 3.5, within the slider's own range and rounding.
            slider->SetValue(slider->value() + binding.sliderStep);
            continue;
        }
        const int id = NewSyntheticId();
        PointerDown(id, centre);
        presses.push_back(HeldPress{id, centre});
    }
    // A listener may have released the input meanwhile; then release these presses too.
    auto held = set.held.find(name);
    if (held == set.held.end()) {
        for (const HeldPress& p : presses) PointerUp(p.pointerId, p.position);
        return;
    }
    held->second.insert(held->second.end(), presses.begin(), presses.end());
}

void UiInput::InputUp(InputSet& set, std::string_view name) {
    auto it = set.held.find(name);
    if (it == set.held.end()) return;
    const auto presses = it->second;
    // Erased first, so a listener that presses this name again during the releases starts a new
    // hold.
    set.held.erase(it);
    for (const HeldPress& p : presses) PointerUp(p.pointerId, p.position);
}

std::vector<UiInput::Touch> UiInput::touches() const {
    std::vector<std::pair<int, Touch>> ordered;
    for (const auto& [id, p] : pointers_) {
        bool fromKey = false;
        for (const InputSet* set : {&keys_, &pad_})
            for (const auto& [name, presses] : set->held)
                for (const HeldPress& h : presses) fromKey = fromKey || h.pointerId == id;
        // Pointers made for held keys and buttons are left out; the rest are sorted by when they
        // went down, as the ids say nothing about order.
        if (!fromKey) ordered.push_back({p.order, Touch{id, p.position, p.pressPosition}});
    }
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Touch> out;
    for (auto& [order, t] : ordered) out.push_back(t);
    return out;
}
