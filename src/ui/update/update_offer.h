#pragma once

#include <QString>

#include <optional>

class Updates;

// The version the settings button and the Updates tab point at: the offered
// release's, unless the user skipped it. A version put off with Later still
// counts, and so does one that is downloading, downloaded or failed.
std::optional<QString> versionOnOffer(const Updates& updates);
