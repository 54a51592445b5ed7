#pragma once

#include "transcribe_screen.h"

#include "screen_harness.h"

#include <QTest>

#include <gtest/gtest.h>

// The screens' tests let every reaction and event run after each step.
class TranscribeScreenTest : public testing::Test, public TranscribeScreen {
protected:
    void open(const QSizeF& size = {1280, 720}, double duration = 60)
    {
        TranscribeScreen::open(size, duration);
        ScreenHarness::settle();
    }
    void transcribe(const QString& all, const QString& settled, RunState ended = RunState::finished)
    {
        TranscribeScreen::transcribe(all, settled, ended);
        ScreenHarness::settle();
    }
};
