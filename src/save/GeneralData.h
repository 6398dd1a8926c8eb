#pragma once
#include <string>
#include <string_view>

#include "core/GameTypes.h"

// The player's money, selected vehicle and trailer, position and destination. A view over the
// store: every getter reads its key, every setter writes it at once. Main thread only.
class GeneralData {
public:
    int Coins() const;
    void SetCoins(int value);
    int Skips() const;
    void SetSkips(int value);

    // Key of the vehicle in use.
    std::string SelectedVehicle() const;
    void SetSelectedVehicle(std::string_view value);
    // Key of the trailer the selected vehicle pulls, or "none". Stored per vehicle (the same value
    // as that vehicle's record's trailer), so changing the vehicle changes it too.
    std::string SelectedTrailer() const;
    void SetSelectedTrailer(std::string_view value);

    // "garage", or the key of the building at which the truck stands.
    std::string CurrentPosition() const;
    void SetCurrentPosition(std::string_view value);
    // Key of the building of the trip under way.
    std::string CurrentDestination() const;
    void SetCurrentDestination(std::string_view value);

    // The only way money changes. Coin income is doubled here, whatever its source; the change is
    // stored at once and reported as a delayed analytics event ("currency_coins_earn" with the
    // doubled amount, "currency_coins_spend", "currency_skips_earn", "currency_skips_spend").
    // Neither checks the balance or the sign: callers compare price and balance before they pay.
    // A balance that would leave the 32-bit range saturates at its end with a warning instead of
    // wrapping to the opposite sign. Another currency value does nothing.
    void IncreaseMoney(Currency currency, int value);
    void DecreaseMoney(Currency currency, int value);

private:
    // "gm_vehicle_" + the selected vehicle + "_trailer".
    std::string SelectedTrailerKey() const;
};
