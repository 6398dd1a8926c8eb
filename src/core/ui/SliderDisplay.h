#pragma once
#include <string>
#include <vector>

#include "platform/runtime/Component.h"

class Label;
class Slider;

// Shows the value of the slider on its own object in a label: the entry of `_valuesPerStep` for
// the whole value when that list is not empty, otherwise `_stringFormat` with every "{0}"
// replaced by the value ("{0} %" -> "75 %").
class SliderDisplay : public Component {
public:
    // Authored.
    Label* _valueText = nullptr;
    std::string _stringFormat = "{0}";
    std::vector<std::string> _valuesPerStep;

    void OnValueChanged(float value);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    Slider* _slider = nullptr;
};
