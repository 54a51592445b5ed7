/*
 * Checks that writing a file leaves either the old contents or the new ones whole, using real
 * folders and a small disk that can be filled. Each test sets up a target, calls
 * writeFileAtomically, and then looks at the returned error text, the target's contents and the
 * folder's listing, where a forgotten temporary file would show. An empty result means success; a
 * failure carries the system's own words for the error. The last test also covers clearing up
 * after killed writers, which depends on a leftover's name, age and lock.
 */
#include "platform/atomic_file.h"
#include "support/full_disk.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file that can't be opened gives a marker text, so it isn't mistaken for an empty one.
QByteArray contents(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(unreadable)");
}

TEST(AtomicFile, AFullDiskEitherKeepsTheOldFileOrWritesTheNewOneWhole)
{
    SmallDisk disk;
    SKIP_WITHOUT_SMALL_DISK(disk);
    const QString target = disk.path(QStringLiteral("talk.srt"));
    const QByteArray old(620, 'o');
    // Room for no block, one or three, if blocks are 4096 bytes. The sizes then need one block
    // (100 and 3000), two (5000) or three (9000), so space can run out before the first byte or
    // partway through.
    const qint64 rooms[] = {0, 4096, 3 * 4096};
    const qsizetype sizes[] = {100, 3000, 5000, 9000};
    int failures = 0;
    for (const qint64 room : rooms) {
        for (const qsizetype size : sizes) {
            SCOPED_TRACE(testing::Message() << size << " bytes with " << room << " bytes free");
            // The space is freed first so that writing the old file can't fail; the disk is filled
            // again only once that file is in place.
            disk.unfill();
            ASSERT_EQ(writeFileAtomically(target, old), std::nullopt);
            disk.fill(room);
            const QByteArray fresh(size, 'n');

            const std::optional<QString> failure = writeFileAtomically(target, fresh);

            // The reported result and the contents must agree: a failure with new contents is as
            // wrong as a success with old ones.
            EXPECT_EQ(contents(target), failure ? old : fresh);
            EXPECT_EQ(disk.entries(), QStringList{QStringLiteral("talk.srt")}) << "no temporary file is left behind";
            if (failure) {
                ++failures;
                EXPECT_EQ(*failure, QString::fromLocal8Bit(std::strerror(ENOSPC)));
            }
        }
    }
    // Without this the test would pass even if each write had found enough room.
    EXPECT_GT(failures, 0) << "the disk was never full";
}

TEST(AtomicFile, ReplacesTheFileWithItsPermissionsAndWritesThroughALink)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("defaults.json"));
    ASSERT_EQ(writeFileAtomically(target, "one"), std::nullopt);
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    const QString link = folder.filePath(QStringLiteral("link.json"));
    ASSERT_TRUE(QFile::link(target, link));

    // Renaming a new file onto the link's own path would replace the link and leave the target at
    // "one". The write has to follow the link first.
    EXPECT_EQ(writeFileAtomically(link, "two"), std::nullopt);

    EXPECT_EQ(contents(target), "two");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    struct stat written {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &written), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(written.st_mode & 0777, 0600u);
    // The target and its link; a leftover temporary file would be a third.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
}

// A file its owner made read-only is kept, as a plain write to it would be,
// even where the folder lets the file be replaced.
TEST(AtomicFile, AReadOnlyFileIsNotReplaced)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to write as another user";
    constexpr uid_t nobody = 65534;
    QTemporaryDir folder;
    // The folder belongs to the unprivileged user, so it would allow the replacement. That leaves
    // the file's own mode as the reason to refuse.
    ASSERT_EQ(::chown(QFile::encodeName(folder.path()).constData(), nobody, nobody), 0);
    const QString target = folder.filePath(QStringLiteral("talk.srt"));
    ASSERT_EQ(writeFileAtomically(target, "old"), std::nullopt);
    ASSERT_EQ(::chown(QFile::encodeName(target).constData(), nobody, nobody), 0);
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    // The statement runs in a child process, so giving up root there doesn't affect the later
    // tests. The group goes first, since the process may no longer change it once the user has
    // changed. Exit code 2 means the switch failed and 1 a wrong outcome. _Exit skips destructors,
    // so the child doesn't delete the folder the parent still checks.
    EXPECT_EXIT(
        {
            if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
                std::_Exit(2);
            const std::optional<QString> failure = writeFileAtomically(target, "new");
            std::_Exit(failure == QString::fromLocal8Bit(std::strerror(EACCES)) && contents(target) == "old" ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(AtomicFile, AFolderThatCantBeWrittenInIsAFailure)
{
    QTemporaryDir folder;
    // A plain file stands where the path needs a folder. This fails for root too, which a folder
    // without write permission would not.
    const QString blocked = folder.filePath(QStringLiteral("blocked"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const std::optional<QString> failure = writeFileAtomically(blocked + QStringLiteral("/talk.srt"), "text");

    ASSERT_TRUE(failure);
    EXPECT_EQ(*failure, QString::fromLocal8Bit(std::strerror(ENOTDIR)));
}

// The temporary name must fit the folder's limit of 255 bytes too, however
// long the file's own name and whatever its letters.
TEST(AtomicFile, WritesFilesWithNamesUpToTheLongestAllowed)
{
    QTemporaryDir folder;
    for (const bool wide : {false, true}) {
        for (const qsizetype bytes : {240, 243, 245, 250, 255}) {
            SCOPED_TRACE(testing::Message() << bytes << (wide ? " bytes of Chinese" : " bytes of ASCII"));
            // The character takes three bytes in UTF-8, so a name shortened at an arbitrary byte
            // could end inside one. For 240 bytes this gives 78 characters, 234 bytes, and the
            // next line adds two letters and the four of ".srt".
            QString name = wide ? QString(qsizetype(bytes - 4) / 3, QChar(u'字')) : QString();
            name += QString(bytes - 4 - name.toUtf8().size(), u'a') + QStringLiteral(".srt");
            ASSERT_EQ(name.toUtf8().size(), bytes);
            const QString target = folder.filePath(name);

            EXPECT_EQ(writeFileAtomically(target, "first"), std::nullopt);
            // The second write covers replacing an existing file, the first creating it.
            EXPECT_EQ(writeFileAtomically(target, "second"), std::nullopt);

            EXPECT_EQ(contents(target), "second");
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
            // Leaves the folder empty for the next name, whose listing must hold a single entry.
            QFile::remove(target);
        }
    }
}

// A process killed in the middle of a write leaves its temporary file
// behind, unlocked; one that still writes holds its file locked.
TEST(AtomicFile, RemovesTheTemporaryFilesThatKilledWritesLeft)
{
    QTemporaryDir folder;
    // Makes a leftover of the given name and returns its path. The file is closed before its times
    // are set back, because a later write would renew them.
    const auto place = [&folder](const QString& name, const bool old) {
        const QString file = folder.filePath(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write("half") == 4);
        out.close();
        if (old) {
            const struct timespec hourAgo{::time(nullptr) - 3600, 0};
            const struct timespec times[2] = {hourAgo, hourAgo};
            EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
        }
        return file;
    };
    // Each file differs from a removable leftover in one respect at most. This one is old,
    // unlocked and named after the target, so it goes. The others are locked, recent, without the
    // .tmp ending, or named after another file.
    place(QStringLiteral(".talk.srt.k3x9q1.tmp"), true);
    const QString writing = place(QStringLiteral(".talk.srt.abc.tmp"), true);
    place(QStringLiteral(".talk.srt.zzz.tmp"), false);
    place(QStringLiteral(".talk.srt.swp"), true);
    place(QStringLiteral(".other.srt.k3x9q1.tmp"), true);
    // A flock lock belongs to the open file description, so even a second open in this same
    // process meets it as a conflict. That lets the test play the other writer.
    const int locked = ::open(QFile::encodeName(writing).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(locked, 0);
    ASSERT_EQ(::flock(locked, LOCK_EX), 0);
    const auto entries = [&folder] { return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); };

    ASSERT_EQ(writeFileAtomically(folder.filePath(QStringLiteral("talk.srt")), "whole"), std::nullopt);

    EXPECT_EQ(entries(), (QStringList{QStringLiteral(".other.srt.k3x9q1.tmp"), QStringLiteral(".talk.srt.abc.tmp"),
                                      QStringLiteral(".talk.srt.swp"), QStringLiteral(".talk.srt.zzz.tmp"),
                                      QStringLiteral("talk.srt")}))
        << "only the target's own leftovers of a process that is gone";

    // Now the leftover of other.srt goes as well, but age, lock and ending still protect the rest.
    removeStaleTemporaries(folder.path());
    EXPECT_EQ(entries(), (QStringList{QStringLiteral(".talk.srt.abc.tmp"), QStringLiteral(".talk.srt.swp"),
                                      QStringLiteral(".talk.srt.zzz.tmp"), QStringLiteral("talk.srt")}))
        << "in a folder of its own, every name's";
    ::close(locked);
    // Closing the descriptor released the lock, the one thing that had kept this old file.
    removeStaleTemporaries(folder.path());
    EXPECT_FALSE(entries().contains(QStringLiteral(".talk.srt.abc.tmp")));
}

}  // namespace
