/*
 * Checks which leftover part files a new PartFile removes from its folder. The test sets up four
 * of them, then creates one more PartFile and looks at what is left: only the old part of a killed
 * process may go. Killed exports are real child processes, so no destructor gets to clean up after
 * them.
 */
#include "platform/part_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Without the hidden flag, names that start with a dot would be missing from the list.
QStringList hiddenFiles(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

// As if the file had been left there a while ago.
void age(const QString& path)
{
    // Sets both the access and the modification time one hour back.
    const timeval aWhileAgo[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), aWhileAgo), 0) << path.toStdString();
}

// The part of an export in another process, which is then killed before it
// can clean up.
QString partOfAKilledExport(const QString& destination)
{
    // Made before the fork, so that both processes hold its ends.
    int pipe[2];
    if (::pipe(pipe) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        // Lives in the child only, and SIGKILL ends the child before its destructor can run.
        PartFile part(destination);
        const QByteArray path = QFile::encodeName(part.path()) + '\n';
        (void)!::write(pipe[1], path.constData(), size_t(path.size()));
        ::pause();
        ::_exit(0);
    }
    ::close(pipe[1]);
    QByteArray path;
    char c = 0;
    // Blocks until the child has created its part, and stops at the newline or when the child is
    // gone.
    while (::read(pipe[0], &c, 1) == 1 && c != '\n')
        path += c;
    ::close(pipe[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return QFile::decodeName(path);
}

TEST(PartFile, TheNextExportRemovesThePartsOfKilledExportsOnly)
{
    QTemporaryDir folder;
    const QString destination = folder.filePath(QStringLiteral("talk.mp4"));
    const QString killed = partOfAKilledExport(destination);
    ASSERT_TRUE(QFileInfo::exists(killed)) << "a killed export leaves its part";
    age(killed);
    // Left with its fresh time, so it differs from the first one in age.
    const QString justKilled = partOfAKilledExport(folder.filePath(QStringLiteral("other.mp4")));
    ASSERT_TRUE(QFileInfo::exists(justKilled));
    // As old as the killed one, but its owner lives until the test ends.
    PartFile running(folder.filePath(QStringLiteral("running.mp4")));
    age(running.path());
    const QString someoneElses = folder.filePath(QStringLiteral(".talk.mp4.abcdefgh.part"));
    QFile(someoneElses).open(QIODevice::WriteOnly);
    age(someoneElses);

    // Creating this does the removal, so it has to come after all the others are in place.
    PartFile next(destination);

    ASSERT_TRUE(next.error().isEmpty()) << next.error().toStdString();
    const QStringList left = hiddenFiles(folder.path());
    EXPECT_FALSE(left.contains(QFileInfo(killed).fileName())) << left.join(u' ').toStdString();
    EXPECT_TRUE(left.contains(QFileInfo(justKilled).fileName())) << "it may be just starting";
    EXPECT_TRUE(left.contains(QFileInfo(running.path()).fileName())) << "its export still runs";
    EXPECT_TRUE(left.contains(QFileInfo(someoneElses).fileName())) << "not ours";
    EXPECT_TRUE(left.contains(QFileInfo(next.path()).fileName()));
}

}  // namespace
