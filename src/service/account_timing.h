#pragma once

#include <algorithm>
#include <chrono>

// The account's time-outs and its approval poll. Each time-out is how long
// one request's transfer may stall; tests scale them all down.
struct AccountTiming {
    using Duration = std::chrono::milliseconds;

    Duration statusTimeout{10'000};
    Duration termsTimeout{15'000};
    Duration postTimeout{20'000};
    Duration signOutTimeout{60'000};
    Duration approvalPoll{30'000};

    // Every wait multiplied by the factor; a time-out never reaches zero,
    // which would mean none.
    AccountTiming scaled(double factor) const
    {
        const auto scale = [factor](Duration d) {
            return std::max(Duration(1), std::chrono::duration_cast<Duration>(d * factor));
        };
        return {scale(statusTimeout), scale(termsTimeout), scale(postTimeout), scale(signOutTimeout),
                scale(approvalPoll)};
    }
};
