#include "ui/main/copy_messages.h"
#include "ui/main/single_copy.h"

#include <QDateTime>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace {

// Copies of the program started in a runtime folder of their own, offscreen,
// from a copy of the executable that the tests may touch.
class RunningCopyTest : public testing::Test {
protected:
    RunningCopyTest()
    {
        program = programFolder.filePath(QStringLiteral("kelvo"));
        QFile::copy(QStringLiteral(KELVO_PROGRAM), program);
    }

    ~RunningCopyTest() override
    {
        for (QProcess* copy : copies) {
            copy->kill();
            copy->waitForFinished();
            delete copy;
        }
    }

    // `readErrors`: the copy's error output is kept for the test to read.
    // `wait`: how long the copy waits for the running copy's answers.
    QProcess* start(const QStringList& files = {}, const bool readErrors = false,
                    const std::chrono::milliseconds wait = answerTime)
    {
        auto* copy = new QProcess;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("KELVO_BASE_URL"), QStringLiteral("http://127.0.0.1:1/"));
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.insert(QStringLiteral("KELVO_COPY_WAIT_MS"), QString::number(wait.count()));
        copy->setProcessEnvironment(environment);
        copy->setProcessChannelMode(readErrors ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
        copy->start(program, files);
        copy->waitForStarted();
        copies.push_back(copy);
        return copy;
    }

    // Turns this process's event loop meanwhile, so that a copy held here answers.
    static bool ended(QProcess* copy) { return QTest::qWaitFor([&] { return copy->state() == QProcess::NotRunning; }, 30'000); }

    bool listening() const
    {
        return QTest::qWaitFor([&] { return QFile::exists(runtime.filePath(QStringLiteral("kelvo.socket"))); }, 30'000);
    }

    // The executable's attributes change, as when the program is rebuilt.
    void touchProgram() const { chmod(QFile::encodeName(program).constData(), 0700); }

    // How long a new copy waits for the running copy to answer it.
    static constexpr std::chrono::milliseconds answerTime{400};
    // A copy just started answers once its window is up, which takes a busy
    // machine longer than the answer time; copies that ask it wait this long.
    static constexpr std::chrono::milliseconds startingTime{15'000};

    QTemporaryDir runtime;
    QTemporaryDir programFolder;
    QString program;
    std::vector<QProcess*> copies;
};

TEST_F(RunningCopyTest, ASecondCopyHandsItsFilesOverAndAChangedOneTakesOver)
{
    QProcess* first = start();
    ASSERT_TRUE(listening());

    QProcess* second = start({QStringLiteral("/v/a.SRT"), QStringLiteral("/v/b.mp4")}, false, startingTime);
    ASSERT_TRUE(ended(second));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);

    QTest::qWait(5);
    touchProgram();
    QProcess* changed = start();
    ASSERT_TRUE(ended(first)) << "nothing unsaved: the running copy goes";
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit) << "it ended by itself, not forced";
    EXPECT_EQ(first->exitCode(), 0);
    ASSERT_TRUE(listening());
    EXPECT_EQ(changed->state(), QProcess::Running);

    QProcess* another = start({}, false, startingTime);
    ASSERT_TRUE(ended(another));
    EXPECT_EQ(another->exitCode(), 0);
    EXPECT_EQ(changed->state(), QProcess::Running);
}

TEST_F(RunningCopyTest, ACopyThatCannotBeReachedIsLeftRunning)
{
    QProcess* first = start();
    ASSERT_TRUE(listening());
    // As when it could not listen: it runs, holds the lock, and nobody can reach it.
    ASSERT_TRUE(QFile::remove(runtime.filePath(QStringLiteral("kelvo.socket"))));

    QProcess* second = start({}, true);
    QByteArray said;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            said += second->readAllStandardError();
            return said.contains("running copy");
        },
        30'000));
    EXPECT_FALSE(said.contains("ending it")) << said.toStdString();
    EXPECT_EQ(first->state(), QProcess::Running) << "its unsaved work would be lost";
}

TEST_F(RunningCopyTest, AStoppedCopySurvivesASecondStart)
{
    QProcess* first = start();
    ASSERT_TRUE(listening());
    // As in a debugger, or busy on its main thread for longer than the answer time.
    ASSERT_EQ(::kill(pid_t(first->processId()), SIGSTOP), 0);

    QProcess* second = start({QStringLiteral("/v/a.srt")}, true);
    QByteArray said;
    const bool told = QTest::qWaitFor(
        [&] {
            said += second->readAllStandardError();
            return said.contains("isn't answering");
        },
        30'000);
    ::kill(pid_t(first->processId()), SIGCONT);

    ASSERT_TRUE(told) << said.toStdString();
    EXPECT_FALSE(said.contains("ending it")) << said.toStdString();
    // A window of its own tells the user, and the copy ends once it is closed.
    QTest::qWait(300);
    EXPECT_EQ(second->state(), QProcess::Running);
    second->terminate();
    ASSERT_TRUE(ended(second));
    EXPECT_EQ(first->state(), QProcess::Running) << "its unsaved work would be lost";
    QProcess* third = start({}, false, startingTime);
    ASSERT_TRUE(ended(third));
    EXPECT_EQ(third->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running) << "once going again, it answers as before";
}

// This test process plays the running copy, so that it can say what the
// real new copy asked of it and answer as a copy in any state would.
class NewCopyTest : public RunningCopyTest {
protected:
    std::unique_ptr<SingleCopy> runningHere(qint64 launched)
    {
        auto copy = std::make_unique<SingleCopy>(runtime.path(), launched);
        EXPECT_TRUE(copy->claim(0, {}));
        return copy;
    }
};

TEST_F(NewCopyTest, TheSameProgramHandsOverAbsolutePaths)
{
    const auto here = runningHere(QDateTime::currentMSecsSinceEpoch() + 3'600'000);
    QStringList handed;
    int quits = 0;
    here->onActivate = [&](const QStringList& paths) { handed = paths; };
    here->onQuit = [&](const auto& answer) {
        ++quits;
        answer(true);
    };
    QProcess* copy = start({QStringLiteral("/v/a.mp4"), QStringLiteral("../b.srt")});
    ASSERT_TRUE(ended(copy));
    EXPECT_EQ(copy->exitCode(), 0);
    QTest::qWaitFor([&] { return !handed.isEmpty(); }, 30'000);
    const QString workingFolder = QDir::currentPath();
    EXPECT_EQ(handed, (QStringList{QStringLiteral("/v/a.mp4"), QDir::cleanPath(workingFolder + QStringLiteral("/../b.srt"))}));
    EXPECT_EQ(quits, 0);
}

// The running copy is this test, whose thread is busy in the new copy's
// claim and can't answer it, as a copy stopped in a debugger or busy for
// long. The new copy has its user told, naming the files not passed on.
TEST_F(NewCopyTest, ACopyThatDoesNotAnswerIsToldOfWithTheFilesNotPassedOn)
{
    const auto here = runningHere(QDateTime::currentMSecsSinceEpoch());
    const struct {
        QStringList files;
        QString told;  // in the informative text
    } cases[] = {
        {{QStringLiteral("/v/talk.mp4"), QStringLiteral("/v/notes.srt")},
         QStringLiteral("“talk.mp4”, “notes.srt” couldn't be passed on to it.")},
        {{}, QStringLiteral("It may be busy: try again in a moment.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files.join(u' ').toStdString());
        SingleCopy copy(runtime.path(), QDateTime::currentMSecsSinceEpoch(), {.wait = answerTime});
        EXPECT_FALSE(copy.claim(0, c.files));
        ASSERT_TRUE(copy.failure());
        EXPECT_EQ(copy.failure()->message, QStringLiteral("Kelvo is already open, but it isn't answering."));
        EXPECT_TRUE(copy.failure()->informative.startsWith(c.told)) << copy.failure()->informative.toStdString();
    }
}

// The old copy's user takes longer than the answer time to reply to its
// quit question; the newer copy waits for the reply.
TEST_F(NewCopyTest, ANewerCopyWaitsForTheUsersAnswerToTheQuitQuestion)
{
    for (const bool quits : {false, true}) {
        SCOPED_TRACE(quits ? "Quit" : "Cancel");
        auto here = runningHere(0);
        QStringList handed;
        here->onActivate = [&](const QStringList& paths) { handed = paths; };
        here->onQuit = [&](std::function<void(bool)> answer) {
            QTimer::singleShot(3 * answerTime, [&, quits, answer] {
                answer(quits);
                if (quits)
                    QTimer::singleShot(50, [&] { here->release(); });
            });
        };
        QProcess* copy = start({QStringLiteral("/v/a.srt")});

        if (quits) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(runtime.filePath(QStringLiteral("kelvo.socket"))); }, 30'000));
            ASSERT_TRUE(listening()) << "the new copy listens in its place";
            EXPECT_EQ(copy->state(), QProcess::Running);
            EXPECT_TRUE(handed.isEmpty());
            copy->terminate();
            copy->waitForFinished();
        } else {
            ASSERT_TRUE(ended(copy));
            EXPECT_EQ(copy->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(copy->exitCode(), 0);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !handed.isEmpty(); }, 30'000));
            EXPECT_EQ(handed, QStringList{QStringLiteral("/v/a.srt")}) << "the kept copy opens the files";
        }
    }
}

// A line longer than the limit ends the connection: no piece of it is read
// as a command, wherever the limit cuts it.
TEST_F(NewCopyTest, AnOverlongLineIsNeverReadAsACommand)
{
    const auto here = runningHere(QDateTime::currentMSecsSinceEpoch());
    for (const qsizetype padding : {CopyMessages::maxLineLength - 1, CopyMessages::maxLineLength,
                                    CopyMessages::maxLineLength + 1}) {
        SCOPED_TRACE(padding);
        QLocalSocket peer;
        peer.connectToServer(runtime.filePath(QStringLiteral("kelvo.socket")));
        ASSERT_TRUE(peer.waitForConnected(30'000));
        peer.write(QByteArray(padding, 'x') + CopyMessages::hello(0));
        QTest::qWaitFor([&] { return peer.state() != QLocalSocket::ConnectedState || peer.canReadLine(); }, 30'000);
        EXPECT_FALSE(peer.canReadLine()) << peer.readLine().toStdString();
    }
}

TEST_F(NewCopyTest, ACopyThatQuitsMakesWayForTheNewOne)
{
    const auto here = runningHere(0);
    here->onQuit = [&](const auto& answer) {
        answer(true);
        QTimer::singleShot(50, [&] { here->release(); });
    };
    QProcess* copy = start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(runtime.filePath(QStringLiteral("kelvo.socket"))); }, 30'000));
    ASSERT_TRUE(listening()) << "the new copy listens in its place";
    EXPECT_EQ(copy->state(), QProcess::Running);
}

// Two newer copies wait for the old copy's user; once it has quit, one
// starts in its place and the other hands its files to that one.
TEST_F(NewCopyTest, OfTwoNewerCopiesWaitingOneStartsAndTheOtherHandsOver)
{
    auto here = runningHere(0);
    std::vector<std::function<void(bool)>> asked;
    here->onQuit = [&](std::function<void(bool)> answer) { asked.push_back(std::move(answer)); };
    QProcess* first = start({QStringLiteral("/v/a.srt")}, false, startingTime);
    QProcess* second = start({QStringLiteral("/v/b.srt")}, false, startingTime);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.size() == 2; }, 30'000));

    for (const auto& answer : asked)
        answer(true);
    QTimer::singleShot(50, [&] { here->release(); });

    ASSERT_TRUE(QTest::qWaitFor([&] { return (first->state() == QProcess::NotRunning) != (second->state() == QProcess::NotRunning); },
                                30'000))
        << "one of them ends";
    QProcess* ended = first->state() == QProcess::NotRunning ? first : second;
    EXPECT_EQ(ended->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(ended->exitCode(), 0);
    EXPECT_TRUE(listening()) << "the other runs in the old copy's place";
}

}  // namespace
