#include "core/ui/MoneyDisplay.h"

#include "core/NumberFormat.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Label.h"
#include "save/PlayerData.h"

void MoneyDisplay::Start() {
    _valueText = GetComponent<Label>();
}

void MoneyDisplay::Update() {
    if (Time::frameCount() % 3 != 0 || !gameObject()->activeSelf() || !_valueText) return;
    const int amount =
        _currency == Currency::Coins ? PlayerData::general.Coins() : PlayerData::general.Skips();
    if (amount == _lastValue) return;
    _valueText->SetText(NumberFormat::N0(amount) + " <sprite=0>");
    StartRoutine(Flash(_lastValue, amount));
    _lastValue = amount;
}

Routine MoneyDisplay::Flash(int oldValue, int amount) {
    if (_isColored || oldValue == -1) co_return;
    _isColored = true;
    _valueText->SetColor(amount > oldValue ? kRise : kFall);
    co_await WaitForSeconds(1.0f);
    _valueText->SetColor(Color::White());
    _isColored = false;
}

void MoneyDisplay::OnDisable() {
    // Hiding the object stops the flash routine half-way; end the flash here, or the label would
    // keep its colour and never flash again.
    if (!_isColored) return;
    StopAllRoutines();
    if (_valueText) _valueText->SetColor(Color::White());
    _isColored = false;
}
