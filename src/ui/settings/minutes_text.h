#pragma once

#include <QString>

// Captioning minutes as the account shows them: "45 min", "2 h" or
// "2 h 5 min", from the whole minutes below the value.
QString minutesText(double minutes);
