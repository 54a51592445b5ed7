/*
 * Copies a transcript with line breaks and non-ASCII letters over an earlier clipboard text and
 * checks that it comes back unchanged.
 */
#include "transcribe/standard_model_ports.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

TEST(DesktopModelSystem, CopiesToTheClipboard)
{
    DesktopModelSystem system;
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const QString transcript = QStringLiteral("A.\nB.\nc — ünïcode");
    system.copyText(transcript);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), transcript);
}

}  // namespace
