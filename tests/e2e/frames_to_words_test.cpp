// Frames in, words out: the real sign engine host runs the stand-in engine
// as a child process, its recognition link carries the movement records to
// the in-process stand-in service, whose motion recogniser sends words back.

#include "service/motion_recogniser.h"
#include "transcribe/sign_engine_harness.h"

#include <QPainter>

#include <cmath>

#include <gtest/gtest.h>

namespace {

const QRectF signerBox(160, 20, 320, 320);

// A signer in the box whose hand sweeps to and fro, or rests.
QImage signerPicture(int frame, bool moving)
{
    QImage picture(640, 360, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(30, 40, 50));
    QPainter painter(&picture);
    painter.fillRect(QRectF(260, 120, 120, 220), QColor(120, 90, 80));  // the body
    const double sweep = moving ? std::sin(frame * 0.9) : 0;
    painter.fillRect(QRectF(290 + 100 * sweep, 100, 60, 60), QColor(230, 200, 180));  // the hand
    return picture;
}

struct Signing {
    const char* name;
    bool moving;
};

class FramesToWords : public testing::TestWithParam<Signing> {};

TEST_P(FramesToWords, WordsComeBackOnlyForMotion)
{
    const bool moving = GetParam().moving;
    SignEngineHarness harness;
    harness.service.setRecogniserFactory([] { return std::make_unique<MotionRecogniser>(); });
    ASSERT_TRUE(harness.startReady());
    harness.engine->clearText();
    harness.engine->setAccepting(true);

    // Two seconds of signing, then a second of stillness.
    for (int frame = 0; frame < 30; ++frame)
        ASSERT_TRUE(harness.submitAnswered(signerPicture(frame, moving), signerBox));
    for (int frame = 0; frame < 15; ++frame)
        ASSERT_TRUE(harness.submitAnswered(signerPicture(29, false), signerBox));
    const qsizetype before = harness.reports->texts().size();
    harness.engine->sendEnd();  // the service answers with the text it settled
    ASSERT_TRUE(harness.waitFor([&] { return harness.reports->texts().size() > before; }));

    const auto [all, settled] = harness.reports->texts().last();
    EXPECT_EQ(all, settled);
    if (moving) {
        EXPECT_GE(settled.split(u' ').size(), 3) << settled.toStdString();
        EXPECT_TRUE(settled.endsWith(u'.')) << settled.toStdString();
        EXPECT_EQ(harness.reports->signing(), (QList<bool>{true, false}));
    } else {
        EXPECT_EQ(settled, QString());
        EXPECT_TRUE(harness.reports->signing().isEmpty());
    }
    EXPECT_EQ(harness.movements(), 45);
}

INSTANTIATE_TEST_SUITE_P(Signer, FramesToWords,
                         testing::Values(Signing{"Moving", true}, Signing{"Still", false}),
                         [](const testing::TestParamInfo<Signing>& info) { return std::string(info.param.name); });

}  // namespace
