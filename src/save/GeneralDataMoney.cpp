// The money operations of GeneralData.
#include <cstdint>
#include <limits>

#include "core/Log.h"
#include "save/GeneralData.h"
#include "services/Analytics.h"

namespace {

// The limits are 64-bit so that they compare directly with the widened balance.
constexpr std::int64_t kMax = std::numeric_limits<int>::max();
constexpr std::int64_t kMin = std::numeric_limits<int>::min();

// A wrapped balance would turn a fortune into a debt (or back): hold it at the end of the range.
int Saturate(std::int64_t value, const char* what,
             std::source_location where = std::source_location::current()) {
    if (value >= kMin && value <= kMax) return static_cast<int>(value);
    const std::int64_t clamped = value > kMax ? kMax : kMin;
    // The default argument for `where` is evaluated at the call, so the warning points at the
    // money operation and not at this helper.
    Tarnwick::Log::Warning(std::string(what) + " would leave the 32-bit range (" + std::to_string(value) +
                               "); saturated at " + std::to_string(clamped),
                           where);
    return static_cast<int>(clamped);
}

}  // namespace

void GeneralData::IncreaseMoney(Currency currency, int value) {
    switch (currency) {
        case Currency::Skips:
            // Skips are credited one for one, unlike coins. The sum is widened first, because
            // adding two ints could overflow before Saturate sees the result.
            SetSkips(Saturate(static_cast<std::int64_t>(Skips()) + value, "Skips balance"));
            Analytics::LogWithDelay("currency_skips_earn", "value", value);
            return;
        case Currency::Coins: {
            // Widened before doubling: 1500000000 becomes 3000000000, which an int cannot hold.
            const std::int64_t credit = 2 * static_cast<std::int64_t>(value);
            SetCoins(Saturate(static_cast<std::int64_t>(Coins()) + credit, "Coins balance"));
            // The event carries the full credit even when the balance could take only part of it:
            // at 2147483000 coins, a value of 500 stops the balance at 2147483647 but reports
            // 1000.
            Analytics::LogWithDelay("currency_coins_earn", "value", Saturate(credit, "Coins credit"));
            return;
        }
    }
}

void GeneralData::DecreaseMoney(Currency currency, int value) {
    switch (currency) {
        case Currency::Skips:
            SetSkips(Saturate(static_cast<std::int64_t>(Skips()) - value, "Skips balance"));
            Analytics::LogWithDelay("currency_skips_spend", "value", value);
            return;
        case Currency::Coins:
            // Zero is no floor here: spending 150 from a balance of 100 stores -50.
            SetCoins(Saturate(static_cast<std::int64_t>(Coins()) - value, "Coins balance"));
            Analytics::LogWithDelay("currency_coins_spend", "value", value);
            return;
    }
}
