/*
 * Writes a slider's value into a label, either as an entry of an authored list or through a format
 * string. Awake() hooks the slider's change event, and OnEnable() pushes the current value through
 * the same method, so the label is right before the slider first moves.
 */
#include "core/ui/SliderDisplay.h"

#include <cmath>

#include "core/Log.h"
#include "core/NumberFormat.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

void SliderDisplay::Awake() {
    _slider = GetComponent<Slider>();
    if (_slider) _slider->onValueChanged.AddListener(this, [this](float v) { OnValueChanged(v); });
}

void SliderDisplay::OnEnable() {
    if (_slider) OnValueChanged(_slider->value());
}

void SliderDisplay::OnValueChanged(float value) {
    if (!_valueText) return;
    if (!_valuesPerStep.empty()) {
        // Truncation picks the entry: 2.9 shows entry 2. NaN needs its own test below, because it
        // compares false with both bounds and would reach the cast to an index.
        const double step = std::trunc(static_cast<double>(value));
        if (std::isnan(step) || step < 0.0 || step >= static_cast<double>(_valuesPerStep.size())) {
            // An authored list shorter than the slider's range: keep the last text rather than
            // read past the list.
            Tarnwick::Log::Warning("No text for slider step " + NumberFormat::Default(value) + " of " +
                                   std::to_string(_valuesPerStep.size()));
            return;
        }
        _valueText->SetText(_valuesPerStep[static_cast<size_t>(step)]);
        return;
    }
    const std::string number = NumberFormat::Default(value);
    std::string text;
    const std::string& f = _stringFormat;
    // One pass over the format: "{0}" is replaced wherever it stands, and other characters, lone
    // braces included, are copied as they are.
    for (size_t i = 0; i < f.size();) {
        if (f.compare(i, 3, "{0}") == 0) {
            text += number;
            i += 3;
        } else {
            text += f[i++];
        }
    }
    _valueText->SetText(text);
}
