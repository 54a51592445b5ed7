#pragma once

#include <vector>

// A closed range of media seconds in which the service saw someone signing.
struct SigningSpan {
    double lower = 0;
    double upper = 0;

    friend bool operator==(const SigningSpan&, const SigningSpan&) = default;
};

using SigningSpans = std::vector<SigningSpan>;
