#pragma once

#include <QString>

// A video made by make_test_videos.sh for this test run.
inline QString testVideo(const char* name)
{
    return QStringLiteral(KELVO_TEST_VIDEOS "/") + QString::fromUtf8(name);
}
