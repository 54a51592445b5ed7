// The installer download: progress, the saved file, and every way it fails.

#include "updates_fixture.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

using UpdatesDownloadTest = UpdatesFixture;
using State = UpdateState;

const QString unreachable = QStringLiteral("Couldn't reach the server.");
const QString notSaved = QStringLiteral("Couldn't save the download.");
// The status is 200 because the reply itself succeeded; it is the length of the body that did not
// match.
const QString didNotWork200 = QStringLiteral("The download didn't work (200).");

Installer installerOf(const QByteArray& body)
{
    return {.body = body, .pieceSize = 100};
}

// The service stops after this many bytes until updateApi->release() lets the rest go, which gives
// a test a steady point in the middle of a download. Holding 1000 bytes after 400 leaves the
// progress at 0.4.
Installer heldAfter(const QByteArray& body, qsizetype bytes)
{
    return {.body = body, .holdAfter = bytes, .pieceSize = 100};
}

// An installer of the same version downloaded earlier, which a download
// replaces only once it is whole; its path.
QString writeOlderDownload()
{
    // The fixture removes the folder before each test, so it has to be made again before a file
    // can be opened in it.
    QDir().mkpath(Folders::downloads());
    const QString file = QDir(Folders::downloads()).filePath(QStringLiteral("Kelvo-1.4.AppImage"));
    // The file closes as it goes out of scope, so its text is on disk by the time the caller gets
    // the path.
    QFile older(file);
    EXPECT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("an older download");
    return file;
}

TEST_F(UpdatesDownloadTest, SavesTheInstallerInDownloadsAndShowsIt)
{
    makeUpdates();
    const QByteArray body(1000, 'k');
    offerInstaller(QStringLiteral("1.4"), heldAfter(body, 400));
    writeOlderDownload();
    const Updates::Release release = *updates->offeredRelease();

    updates->startDownload();
    // The state changes within the call, before any event is handled, so progress starts from
    // exactly 0.
    EXPECT_EQ(updates->state(), State::downloading(release, 0));
    waitFor([](const State& state) { return state.fraction > 0; });
    // The service is holding after 400 of the 1000 bytes it announced, hence 0.4.
    EXPECT_EQ(updates->state(), State::downloading(release, 0.4));
    // Until the whole body is in, the older file stays as it was.
    EXPECT_EQ(contentsOf(downloaded(QStringLiteral("Kelvo-1.4.AppImage"))), "an older download");
    updateApi->release();
    waitUntilOver();

    const QString file = downloaded(QStringLiteral("Kelvo-1.4.AppImage"));
    EXPECT_EQ(updates->state(), State::downloaded(release, file));
    EXPECT_EQ(contentsOf(file), body);
    // The listing includes hidden files, so a part left beside the installer would be seen here.
    EXPECT_EQ(downloadsFolder(), QStringList{QStringLiteral("Kelvo-1.4.AppImage")});
    EXPECT_EQ(shown, QStringList{file});

    const QList<LoggedRequest> sent = requestsTo(QStringLiteral("download"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].query, "app=kelvo");
    EXPECT_TRUE(sent[0].tokenSent);
}

TEST_F(UpdatesDownloadTest, FailuresKeepTheOlderFileAndLeaveNothingBehind)
{
    const QByteArray body(1000, 'k');
    // A reply cut off before its announced length is a lost connection. Without a length, the end
    // of the connection looks like the end of the body, so the 400 bytes count as a successful
    // reply and are turned down for their length. The last row sends all 1000 bytes against an
    // offer of 600, and the scripted one 5 bytes against an offer of 8388608.
    const struct {
        const char* name;
        std::optional<Installer> installer;
        ScriptedReply scripted;  // status 0: none
        QString message;
        std::optional<qsizetype> offeredSize{};  // none: the installer's own
    } cases[] = {
        {"not found", std::nullopt, {.status = 0}, QStringLiteral("The download didn't work (404).")},
        {"server error", installerOf("x"), {.status = 503, .body = "{}"},
         QStringLiteral("The download didn't work (503).")},
        {"connection lost part-way", Installer{.body = body, .dropAfter = 400, .pieceSize = 100}, {.status = 0},
         unreachable},
        {"no connection", installerOf("x"), closedOnEveryTry, unreachable},
        // A body of another length than the one announced is not the installer on offer.
        {"a whole reply far shorter than the offer", installerOf("x"),
         {.body = "12345", .contentType = "application/octet-stream"}, didNotWork200, 8'388'608},
        {"cut short with no length given", Installer{.body = body, .announceSize = false, .dropAfter = 400,
                                                     .pieceSize = 100},
         {.status = 0}, didNotWork200},
        {"longer than its Content-Length", Installer{.body = body, .announcedSize = 600, .pieceSize = 100},
         {.status = 0}, didNotWork200},
        {"longer than the offer", installerOf(body), {.status = 0}, didNotWork200, 600},
    };
    makeUpdates();
    const QString file = writeOlderDownload();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        api->reset();
        offerInstaller(QStringLiteral("1.4"), c.installer.value_or(Installer{}), c.offeredSize);
        // offerInstaller needs an installer to make the offer, so it is taken away only
        // afterwards. The release is then on offer with nothing behind it, and the service answers
        // 404.
        if (!c.installer)
            updateApi->setInstaller(std::nullopt);
        // A scripted reply is used when it has a status or closes the connection. Otherwise the
        // installer set above answers the download.
        if (c.scripted.status != 0 || c.scripted.close)
            api->script(QStringLiteral("download"), c.scripted);
        const Updates::Release release = *updates->offeredRelease();
        updates->startDownload();
        waitUntilOver();
        EXPECT_EQ(updates->state(), State::failed(release, c.message));
        EXPECT_EQ(contentsOf(file), "an older download");
        EXPECT_EQ(downloadsFolder(), QStringList{QStringLiteral("Kelvo-1.4.AppImage")});
    }
    // Checked once after the loop, as no row may have shown a file.
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(UpdatesDownloadTest, VersionThatIsNoFileNameIsNotSaved)
{
    // The version becomes part of a file name, so it may hold nothing that changes the path. The
    // line break at the end would get past a pattern whose end anchor also matches before a final
    // newline, and the last row holds a digit that a Unicode digit test would accept.
    const struct {
        const char* version;
        const char* name;
    } cases[] = {
        {"1.4.0/../../escape", "a path"},
        {"1.4.0\\x", "a backslash"},
        {"1.4.0 ", "a space"},
        {"1.4.0\n", "a line break at the end"},
        {"1.4.0-beta", "a dash"},
        {"1.4.１", "a digit of another script"},
    };
    makeUpdates();
    updateApi->setInstaller(installerOf("installer"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The version is placed inside JSON text, where a backslash and a line break must be
        // escaped. The backslash goes first; in the other order, the one added for the line break
        // would be doubled and the version would arrive with a backslash and an n.
        checkAnswered(offerOf(QString::fromUtf8(c.version)
                                  .replace(u'\\', QStringLiteral("\\\\"))
                                  .replace(u'\n', QStringLiteral("\\n"))));
        // Such a version is still offered as it was sent; it is refused only when the download
        // starts.
        ASSERT_EQ(updates->state(), State::available(releaseOf(QString::fromUtf8(c.version))));
        updates->startDownload();
        waitUntilOver();
        EXPECT_EQ(updates->state(), State::failed(releaseOf(QString::fromUtf8(c.version)), notSaved));
    }
    // The refusal comes before any request, so no installer is fetched only to be thrown away.
    EXPECT_TRUE(requestsTo(QStringLiteral("download")).isEmpty());
    EXPECT_TRUE(downloadsFolder().isEmpty());
    // downloadsFolder lists files only. This listing also finds folders, such as one made from the
    // part of the first version before its slash.
    EXPECT_TRUE(QDir(Folders::downloads()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    // Letters after the numbers are fine.
    checkAnswered(offerOf(QStringLiteral("1.4.1beta")));
    updates->startDownload();
    waitUntilOver();
    EXPECT_EQ(updates->state().file, downloaded(QStringLiteral("Kelvo-1.4.1beta.AppImage")));
}

// A link with the installer's name is replaced by the installer; whatever
// it points to, outside the Downloads folder, stays as it was.
TEST_F(UpdatesDownloadTest, LinkWithTheNameIsReplacedNotFollowed)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString otherFile = elsewhere.filePath(QStringLiteral("precious"));
    const QString otherFolder = elsewhere.filePath(QStringLiteral("folder"));
    const struct {
        const char* name;
        QString target;
    } cases[] = {
        {"a file elsewhere", otherFile},
        {"a folder elsewhere", otherFolder},
        {"nothing", elsewhere.filePath(QStringLiteral("missing"))},
    };
    makeUpdates();
    QDir().mkpath(Folders::downloads());
    const QString file = downloaded(QStringLiteral("Kelvo-1.4.AppImage"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row sets up the target afresh, so that damage done through one link cannot carry
        // over to the next row.
        QFile precious(otherFile);
        ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
        precious.write("someone else's file");
        precious.close();
        ASSERT_TRUE(QDir().mkpath(otherFolder));
        // Removing the name takes away the file saved by the row before. The link below could not
        // be made while that name is in use.
        QFile::remove(file);
        ASSERT_TRUE(QFile::link(c.target, file));

        offerInstaller(QStringLiteral("1.4"), installerOf("installer"));
        updates->startDownload();
        waitUntilOver();

        EXPECT_EQ(updates->state(), State::downloaded(*updates->offeredRelease(), file));
        EXPECT_FALSE(QFileInfo(file).isSymLink());
        EXPECT_EQ(contentsOf(file), "installer");
        EXPECT_EQ(contentsOf(otherFile), "someone else's file");
        // No "missing" may appear here: writing through the dangling link would have created it.
        // Hidden entries are listed too, so a part placed beside the target would also be found.
        EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  (QStringList{QStringLiteral("folder"), QStringLiteral("precious")}));
        // Following the link to the folder could have put the installer inside it, under its own
        // name or that of a part.
        EXPECT_TRUE(QDir(otherFolder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        EXPECT_EQ(downloadsFolder(), QStringList{QStringLiteral("Kelvo-1.4.AppImage")});
    }
}

TEST_F(UpdatesDownloadTest, DownloadsFolderThatCannotBeMadeFailsTheSave)
{
    makeUpdates();
    offerInstaller(QStringLiteral("1.4"), installerOf("installer"));
    // A plain file takes the place of the folder, which the fixture has removed, so the folder
    // cannot be created whatever rights the tests run with. The next set-up removes this file.
    QFile inTheWay(Folders::downloads());
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.close();
    updates->startDownload();
    waitUntilOver();
    EXPECT_EQ(updates->state(), State::failed(*updates->offeredRelease(), notSaved));
}

TEST_F(UpdatesDownloadTest, ProgressIsZeroWhileTheSizeIsUnknown)
{
    makeUpdates();
    offerInstaller(QStringLiteral("1.4"), Installer{.body = QByteArray(1000, 'k'), .announceSize = false,
                                                    .pieceSize = 100});
    // Watching from before the start catches every state on the way, not just the last one.
    QSignalSpy changes(updates.get(), &Updates::stateChanged);
    updates->startDownload();
    waitUntilOver();
    EXPECT_EQ(updates->state().kind, State::Kind::downloaded);
    EXPECT_EQ(contentsOf(updates->state().file), QByteArray(1000, 'k'));
    for (const QList<QVariant>& change : changes) {
        // The signal carries the new state as its argument, so each step can be examined after the
        // download is over.
        const State state = change[0].value<State>();
        if (state.kind == State::Kind::downloading) {
            EXPECT_EQ(state.fraction, 0);
        }
    }
}

TEST_F(UpdatesDownloadTest, CheckDuringTheDownload)
{
    makeUpdates();
    offerInstaller(QStringLiteral("1.4"), heldAfter(QByteArray(1000, 'k'), 400));
    const Updates::Release release = *updates->offeredRelease();
    updates->startDownload();
    waitFor([](const State& state) { return state.fraction > 0; });

    // The same release again leaves the download and its progress alone.
    check();
    EXPECT_EQ(updates->state(), State::downloading(release, 0.4));

    // The same version with other notes is another release: it is offered,
    // and the running download no longer reports progress.
    updateApi->offerVersion(QStringLiteral("1.4"), QStringLiteral("Now with notes."));
    check();
    // Releases are compared with their notes, so a copy differing in that one field is what the
    // state must now hold.
    Updates::Release renewed = release;
    renewed.notes = QStringLiteral("Now with notes.");
    EXPECT_EQ(updates->state(), State::available(renewed));
    // 600 bytes are still to come. Any progress reported for them would add to the count of one
    // expected below.
    QSignalSpy changes(updates.get(), &Updates::stateChanged);
    updateApi->release();
    waitUntilOver();
    // The end of the download still tells how it went, for the release it got.
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(updates->state(), State::downloaded(release, downloaded(QStringLiteral("Kelvo-1.4.AppImage"))));
}

TEST_F(UpdatesDownloadTest, RedirectElsewhereGoesWithoutTheToken)
{
    StandInService elsewhere;
    ASSERT_TRUE(elsewhere.listen());
    auto* elsewhereApi = new AccountApi(elsewhere, AccountApi::Controls::forTests);
    elsewhereApi->script(QStringLiteral("download"),
                         {.body = "installer from elsewhere", .contentType = "application/octet-stream"});
    makeUpdates();
    // Both bodies are 24 bytes long, so the one from elsewhere also fits the size on offer, and
    // its text tells which service sent it.
    offerInstaller(QStringLiteral("1.4"), installerOf("installer from this host"));
    const QUrl away = elsewhere.baseUrl().resolved(QUrl(QStringLiteral("api/app/download?signed=1")));
    api->script(QStringLiteral("download"), {.status = 302, .body = "{}", .headers = {{"Location", away.toEncoded()}}});
    updates->startDownload();
    waitUntilOver();
    EXPECT_EQ(contentsOf(updates->state().file), "installer from elsewhere");
    ASSERT_EQ(elsewhereApi->requests().size(), 1);
    // The token belongs to the first service, so following its redirect to another one must leave
    // it out.
    EXPECT_FALSE(elsewhereApi->requests()[0].tokenSent);
}

TEST_F(UpdatesDownloadTest, NothingToDownloadWhenUpToDate)
{
    makeUpdates();
    // There is an installer to fetch but no release on offer, so it is the state alone that holds
    // the download back.
    updateApi->setInstaller(installerOf("installer"));
    updates->startDownload();
    EXPECT_EQ(updates->state(), State::upToDate());
    EXPECT_TRUE(requestsTo(QStringLiteral("download")).isEmpty());
}

// The checker may go while its download runs: the file is still saved.
TEST_F(UpdatesDownloadTest, DownloadOutlivesTheChecker)
{
    makeUpdates();
    offerInstaller(QStringLiteral("1.4"), heldAfter(QByteArray(1000, 'k'), 400));
    updates->startDownload();
    waitFor([](const State& state) { return state.fraction > 0; });
    updates.reset();
    updateApi->release();
    const QString file = downloaded(QStringLiteral("Kelvo-1.4.AppImage"));
    // With the checker gone there is no state to wait for, so the file itself is polled until it
    // holds all 1000 bytes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return contentsOf(file).size() == 1000; }));
    EXPECT_TRUE(shown.isEmpty());
}

// The program ends without unwinding, so it abandons its downloads first:
// their parts go at once and the rest of their bodies lands nowhere.
TEST_F(UpdatesDownloadTest, AbandonedDownloadsLeaveNothingBehind)
{
    makeUpdates();
    const QString file = writeOlderDownload();
    offerInstaller(QStringLiteral("1.4"), heldAfter(QByteArray(1000, 'k'), 400));
    updates->startDownload();
    waitFor([](const State& state) { return state.fraction > 0; });
    // A newer offer's download runs beside the first.
    offerInstaller(QStringLiteral("1.5"), heldAfter(QByteArray(1000, 'k'), 400));
    updates->startDownload();
    // The version is checked as well, so that progress of the first download cannot end this wait.
    waitFor([](const State& state) { return state.release.version == u"1.5" && state.fraction > 0; });
    ASSERT_EQ(downloadsFolder().size(), 3) << "the older file and a part of each download";

    updates->abandonDownloads();
    EXPECT_EQ(downloadsFolder(), QStringList{QStringLiteral("Kelvo-1.4.AppImage")});
    // The remaining 600 bytes of each body are let go only now, after the parts are gone. The
    // second look at the folder would find any file they had brought back.
    updateApi->release();
    waitUntilOver();
    EXPECT_EQ(downloadsFolder(), QStringList{QStringLiteral("Kelvo-1.4.AppImage")});
    EXPECT_EQ(contentsOf(file), "an older download");
    EXPECT_TRUE(shown.isEmpty());
}

// A download whose program was killed leaves its part behind; the next
// download clears such parts away, and nothing else.
TEST_F(UpdatesDownloadTest, TheNextDownloadRemovesThePartsOfKilledDownloads)
{
    makeUpdates();
    QDir().mkpath(Folders::downloads());
    // The first name is hidden and ends in .part but is not that of an installer's part, and the
    // second is a finished installer; clearing by the ending or by the application's name alone
    // would lose one of them.
    const QStringList kept{QStringLiteral(".notes.part"), QStringLiteral("Kelvo-1.3.AppImage")};
    for (const QString& name : kept + QStringList{QStringLiteral(".Kelvo-1.3.AppImage.kelvo-a1B2c3D4.part")}) {
        QFile file(downloaded(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("left over");
        // The text must be written out before the time is set. Left in the buffer, it would reach
        // the disk on closing and make the file look new again.
        file.flush();
        file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    }
    offerInstaller(QStringLiteral("1.4"), installerOf("installer"));
    updates->startDownload();
    waitUntilOver();
    // The folder is listed by name, so the expected names must stand in that order, with the dot
    // file first and 1.4 after 1.3.
    EXPECT_EQ(downloadsFolder(), kept + QStringList{QStringLiteral("Kelvo-1.4.AppImage")});
}

}  // namespace
