#pragma once
// Checks for the command-line values both programs take: a failed check is a bad flag (exit code 2).

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace flags {

// A seed: a whole number from 0 to 18446744073709551615, written with digits only.
inline CLI::Validator SeedCheck() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            std::uint64_t value = 0;
            const char* end = text.data() + text.size();
            auto [p, ec] = std::from_chars(text.data(), end, value);
            if (text.empty() || ec != std::errc() || p != end)
                return "wants a whole number from 0 to 18446744073709551615, not '" + text + "'";
            return {};
        },
        "0..18446744073709551615", "SEED");
}

// A finite decimal number within [lo, hi] (NaN and infinity are refused).
inline CLI::Validator FiniteRange(double lo, double hi) {
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            double value = 0;
            const char* end = text.data() + text.size();
            auto [p, ec] = std::from_chars(text.data(), end, value);
            if (text.empty() || ec != std::errc() || p != end || !std::isfinite(value) || value < lo ||
                value > hi)
                return fmt::format("wants a number from {:g} to {:g}, not '{}'", lo, hi, text);
            return {};
        },
        fmt::format("{:g}..{:g}", lo, hi), "FINITE");
}

}  // namespace flags
