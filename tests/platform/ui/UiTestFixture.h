/*
 * Gives interface tests a fixture that resets screen and input state on both sides of each test,
 * with short helpers that tap a point and find a control's centre on the screen.
 */
#pragma once
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"
#include "support/TestRuntime.h"

// A clean runtime plus a clean interface: default 1920x1080 screen, no pointers, no bindings.
class UiTest : public RuntimeTest {
protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        UiScreen::ResetForTests();
        UiInput::ResetForTests();
    }
    // Undoes SetUp in reverse order, so the runtime is still up while input and screen are reset.
    void TearDown() override {
        UiInput::ResetForTests();
        UiScreen::ResetForTests();
        RuntimeTest::TearDown();
    }

    UiInput& input() { return UiInput::Current(); }
    void Tap(Vector2 p, int id = 0) {
        input().PointerDown(id, p);
        input().PointerUp(id, p);
    }
    static Vector2 Centre(Component* c) {
        return c->gameObject()->GetComponent<RectTransform>()->screenRect().center();
    }
};
