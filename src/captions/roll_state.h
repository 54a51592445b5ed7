#pragma once

#include <QString>

#include <optional>
#include <vector>

// What a caption picture needs besides the text to draw roll-up captions.
// Any change of a field means a new picture.
struct RollState {
    int pending = 0;    // words at the end of the text still being revealed
    QString previous;   // the text just before the newest word, while it moves in
    double since = 1;   // seconds since the newest word, while under 0.28 s
    std::optional<std::vector<std::optional<QString>>> colors;  // one per word

    friend bool operator==(const RollState&, const RollState&) = default;
};
