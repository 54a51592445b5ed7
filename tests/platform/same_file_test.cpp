/*
 * Checks that two paths count as the same file when they lead to one file on disk, however they
 * are written. The test fills a temporary folder with two files, a hard link and a symbolic link,
 * then compares them in pairs.
 */
#include "platform/same_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

TEST(SameFile, TellsFilesApartNotPaths)
{
    QTemporaryDir dir;
    const QString video = dir.filePath(QStringLiteral("talk.mp4"));
    const QString other = dir.filePath(QStringLiteral("other.mp4"));
    for (const QString& path : {video, other}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Equal contents, so the two files cannot be told apart by their bytes or size.
        file.write("same bytes");
    }
    // The folder must exist, because the system walks through sub before it goes back up to
    // talk.mp4.
    QDir().mkpath(dir.filePath(QStringLiteral("sub")));
    const QString hardLink = dir.filePath(QStringLiteral("hard.mp4"));
    ASSERT_EQ(::link(QFile::encodeName(video).constData(), QFile::encodeName(hardLink).constData()), 0);
    const QString symbolicLink = dir.filePath(QStringLiteral("soft.mp4"));
    ASSERT_TRUE(QFile::link(video, symbolicLink));

    // A missing file matches nothing, not even its own path, so a shortcut for equal strings would
    // fail the last row.
    const struct {
        QString first;
        QString second;
        bool same;
    } cases[] = {
        {video, video, true},
        {video, dir.filePath(QStringLiteral("sub/../talk.mp4")), true},
        {video, hardLink, true},
        {symbolicLink, video, true},
        {video, other, false},
        {video, dir.filePath(QStringLiteral("missing.mp4")), false},
        {dir.filePath(QStringLiteral("missing.mp4")), dir.filePath(QStringLiteral("missing.mp4")), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sameFile(c.first, c.second), c.same) << c.first.toStdString() << " vs " << c.second.toStdString();
}
