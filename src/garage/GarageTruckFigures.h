#pragma once
#include <string>

#include "platform/runtime/Component.h"

class Label;

// The shown truck's driving figures as its upgrades set them: engine power, steering rate and
// brake torque, each the catalog minimum plus a tenth of the range per level. Redrawn whenever it
// is shown and on every truck change, purchase and upgrade while shown. Main thread only.
class GarageTruckFigures : public Component {
public:
    // Authored.
    Label* _figuresText = nullptr;

    // "Engine power 130\nSteering 97 °/s\nBrake torque 7,500" for the shown truck.
    static std::string FiguresText();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateFigures(const std::string& key);
};
