#pragma once
#include "core/GameTypes.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Routine.h"
#include "platform/ui/Color.h"

class Label;

// A label that shows the player's coins or skips ("12,500 <sprite=0>") and flashes green when the
// amount rises, red-orange when it falls, for one second of game time. It reads the money on
// every third frame only and rewrites the label only when the amount changed.
class MoneyDisplay : public Component {
public:
    // Authored.
    Currency _currency = Currency::Coins;

    static constexpr Color kRise = Color::Rgba32(46, 204, 113, 255);
    static constexpr Color kFall = Color::Rgba32(255, 55, 0, 255);

    int lastValue() const { return _lastValue; }
    bool isColored() const { return _isColored; }

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    Routine Flash(int oldValue, int amount);

    int _lastValue = -1;  // -1: nothing shown yet
    bool _isColored = false;
    Label* _valueText = nullptr;
};
