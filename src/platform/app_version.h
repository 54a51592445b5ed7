#pragma once

#include <QString>

// The version this build reports to the service and compares offered updates
// against: the project version the build was configured with, or "dev".
QString appVersion();
