// Whole transcription runs as the user makes them: a generated video is
// opened, the application starts up, Start plays the video in real time
// into the real sign engine host and its stand-in engine, the stand-in
// service answers over loopback, and the transcript is saved and read back
// with the application's own caption readers.

#include "captions/caption_file.h"
#include "captions/sidecar_files.h"
#include "e2e/transcription_stack.h"
#include "service/motion_recogniser.h"
#include "support/qt_printers.h"

#include <QFile>
#include <QJsonDocument>

#include <algorithm>
#include <map>

#include <gtest/gtest.h>

namespace {

const QString givingUp = QStringLiteral("Sign recognition keeps stopping. Quit and reopen the app. (Details: %1)");
const QString restarting = QStringLiteral("Sign recognition stopped unexpectedly. Restarting…");

// Both generated videos have 30 pictures a second; the engine gets 15 of them.
constexpr double signingSeconds = 5;
constexpr double framesPerSecond = 15;

QString video(const char* name)
{
    return QStringLiteral(KELVO_E2E_VIDEOS "/") + QString::fromLatin1(name);
}

QJsonObject text(const QString& done, const QString& current)
{
    return {{QStringLiteral("type"), QStringLiteral("text")},
            {QStringLiteral("done"), done},
            {QStringLiteral("current"), current}};
}

QJsonObject signing(const bool on)
{
    return {{QStringLiteral("type"), QStringLiteral("signing")}, {QStringLiteral("value"), on}};
}

// A script for the service: each reply goes out when the run's movement
// record of that number (from 1) arrives, the last one at "end". The steps
// in between send a message without a type, which clients ignore.
QList<ScriptStep> repliesAt(const std::map<int, QJsonObject>& replies, const QJsonObject& atEnd)
{
    QList<ScriptStep> steps;
    int record = 0;
    for (const auto& [number, reply] : replies) {
        while (++record < number)
            steps.append({QStringLiteral("movement"), {}});
        steps.append({QStringLiteral("movement"), reply});
    }
    steps.append({QStringLiteral("end"), atEnd});
    return steps;
}

// What the service saw of the conversation: the hello, the commands, and
// every run of movement records as one "movement".
QStringList conversation(const QList<ServiceEvent>& events)
{
    QStringList seen;
    for (const ServiceEvent& event : events) {
        if (event.kind == ServiceEvent::Kind::movement) {
            if (seen.isEmpty() || seen.last() != u"movement")
                seen << QStringLiteral("movement");
        } else if (event.kind == ServiceEvent::Kind::hello || event.kind == ServiceEvent::Kind::command) {
            seen << QJsonDocument::fromJson(event.data).object().value(u"cmd").toString();
        }
    }
    return seen;
}

QString fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

std::vector<Captions::ImportedCue> savedCues(TranscriptionStack& stack, const SaveFormat format)
{
    const QString path = stack.folder.filePath(QStringLiteral("transcript.") + rawValue(format));
    stack.save(format, path);
    return CaptionFile::load(path).cues;
}

QStringList textsOf(const std::vector<Captions::ImportedCue>& cues)
{
    QStringList texts;
    for (const Captions::ImportedCue& cue : cues)
        texts << cue.text;
    return texts;
}

// Every cue lies in the video, lasts a while, and starts after the one before.
void expectTimedInOrder(const std::vector<Captions::ImportedCue>& cues, const double duration)
{
    for (std::size_t i = 0; i < cues.size(); ++i) {
        EXPECT_GE(cues[i].start, 0) << i;
        EXPECT_GT(cues[i].end, cues[i].start) << i;
        EXPECT_LE(cues[i].end, duration + 0.01) << i;
        if (i > 0) {
            EXPECT_GT(cues[i].start, cues[i - 1].start) << i;
        }
    }
}

// The .srt and the .ass file say the same, to the .ass file's hundredths.
void expectSameCues(const std::vector<Captions::ImportedCue>& srt, const std::vector<Captions::ImportedCue>& ass)
{
    ASSERT_EQ(textsOf(srt), textsOf(ass));
    for (std::size_t i = 0; i < srt.size(); ++i) {
        EXPECT_NEAR(srt[i].start, ass[i].start, 0.011) << i;
        EXPECT_NEAR(srt[i].end, ass[i].end, 0.011) << i;
    }
}

// The service heard the run's whole conversation in order, with one
// movement record for every fifteenth of a second played. The pacing lets a
// few extra frames through right after the start (two or three at 30 frames
// a second), and frames a loaded machine delivers late may be dropped: a
// fifth fewer is still a run fed at its rate.
void expectRunHeard(const StandInService& service, const double seconds)
{
    // The stop command leaves as the run closes and arrives a moment later.
    TranscriptionStack::waitFor([&] { return conversation(service.events()).endsWith(QStringLiteral("stop")); });
    EXPECT_EQ(conversation(service.events()),
              (QStringList{"hello", "clear", "start", "movement", "end", "stop"}));
    const qsizetype movements = service.events(ServiceEvent::Kind::movement).size();
    EXPECT_GE(movements, qsizetype(0.8 * seconds * framesPerSecond));
    EXPECT_LE(movements, qsizetype(seconds * framesPerSecond) + 4);
}

TEST(TranscriptionRun, ScriptedTextIsSavedAsTimedFiles)
{
    TranscriptionStack stack(KELVO_SIGN_ENGINE_PATH);
    ASSERT_TRUE(stack.listening);
    stack.service.setScript(repliesAt(
        {
            {6, signing(true)},
            {30, text({}, QStringLiteral("Hello"))},
            {40, text(QStringLiteral("Hello there."), {})},
            {55, text(QStringLiteral("Hello there."), QStringLiteral("How are"))},
            {65, signing(false)},
        },
        text(QStringLiteral("Hello there. How are you today?"), {})));
    ASSERT_TRUE(stack.openAndGetReady(video("signing.mp4")));

    ASSERT_TRUE(stack.transcribe());

    AppModel& model = *stack.model;
    EXPECT_EQ(model.status(), QStringLiteral("Done. Save the transcript."));
    EXPECT_TRUE(stack.statuses.contains(QStringLiteral("Starting…")));
    EXPECT_TRUE(stack.statuses.contains(QStringLiteral("Transcribing. The video plays in real time.")));
    EXPECT_TRUE(stack.statuses.contains(QStringLiteral("Finishing the last sentence…")));
    ASSERT_EQ(model.lines().size(), 2u);
    EXPECT_EQ(model.lines()[0].text, QStringLiteral("Hello there."));
    EXPECT_EQ(model.lines()[1].text, QStringLiteral("How are you today?"));
    EXPECT_LT(model.lines()[0].time, model.lines()[1].time);
    expectRunHeard(stack.service, signingSeconds);

    const QString txt = stack.folder.filePath(QStringLiteral("transcript.txt"));
    stack.save(SaveFormat::txt, txt);
    EXPECT_EQ(fileText(txt), QStringLiteral("Hello there.\nHow are you today?\n"));
    EXPECT_FALSE(model.unsaved());
    const std::vector<Captions::ImportedCue> srt = savedCues(stack, SaveFormat::srt);
    EXPECT_EQ(textsOf(srt), (QStringList{"Hello there.", "How are you today?"}));
    expectTimedInOrder(srt, signingSeconds);
    expectSameCues(srt, savedCues(stack, SaveFormat::ass));

    // Signing was reported from the sixth record to the sixty-fifth.
    const std::vector<CaptionFile::SigningSpan> spans = CaptionFile::readSigning(video("signing.mp4"));
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_LT(spans[0].start, 1.0);
    EXPECT_GT(spans[0].end, 3.0);
    EXPECT_LE(spans[0].end, signingSeconds);
}

TEST(TranscriptionRun, MotionIsRecognisedAsSentencesAndSigning)
{
    // The engine takes a while over each frame, as a real one does: the
    // video's end still reaches the service after the last frame's record.
    TranscriptionStack stack(KELVO_SIGN_ENGINE_PATH, "slow:40");
    ASSERT_TRUE(stack.listening);
    stack.service.setRecogniserFactory([] { return std::make_unique<MotionRecogniser>(); });
    ASSERT_TRUE(stack.openAndGetReady(video("signing.mp4")));

    ASSERT_TRUE(stack.transcribe());

    // The hand sweeps twice, each time followed by a rest that ends a sentence.
    AppModel& model = *stack.model;
    QStringList sentences;
    for (const TranscriptLine& line : model.lines())
        sentences << line.text;
    ASSERT_EQ(sentences.size(), 2) << sentences.join(u'|').toStdString();
    for (const QString& sentence : sentences)
        EXPECT_TRUE(sentence.endsWith(u'.')) << sentence.toStdString();
    EXPECT_LT(model.lines()[0].time, model.lines()[1].time);
    expectRunHeard(stack.service, signingSeconds);

    const QString txt = stack.folder.filePath(QStringLiteral("transcript.txt"));
    stack.save(SaveFormat::txt, txt);
    EXPECT_EQ(fileText(txt), sentences.join(u'\n') + u'\n');
    const std::vector<Captions::ImportedCue> srt = savedCues(stack, SaveFormat::srt);
    EXPECT_EQ(textsOf(srt), sentences);
    expectTimedInOrder(srt, signingSeconds);
    expectSameCues(srt, savedCues(stack, SaveFormat::ass));

    const std::vector<CaptionFile::SigningSpan> spans = CaptionFile::readSigning(video("signing.mp4"));
    ASSERT_FALSE(spans.empty());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        EXPECT_GE(spans[i].start, 0) << i;
        EXPECT_LT(spans[i].start, spans[i].end) << i;
        EXPECT_LE(spans[i].end, signingSeconds) << i;
        if (i > 0) {
            EXPECT_GE(spans[i].start, spans[i - 1].end) << i;
        }
    }
}

TEST(TranscriptionRun, TwoSignersAreJoinedInTimeOrder)
{
    TranscriptionStack stack(KELVO_SIGN_ENGINE_PATH);
    ASSERT_TRUE(stack.listening);
    ASSERT_TRUE(stack.openAndGetReady(video("signing.mp4")));
    AppModel& model = *stack.model;

    // The first signer speaks early and late, the second in between.
    model.setSignerName(QStringLiteral("Ana"));
    const QString ana = QStringLiteral("Hello from the left.");
    const QString anaLater = QStringLiteral("Goodbye from the left.");
    stack.service.setScript(repliesAt({{30, text({}, QStringLiteral("Hello from"))},
                                       {35, text(ana, {})},
                                       {65, text(ana, QStringLiteral("Goodbye"))}},
                                      text(ana + u' ' + anaLater, {})));
    ASSERT_TRUE(stack.transcribe());
    model.nextSigner();
    ASSERT_EQ(model.signers().size(), 1u);
    EXPECT_EQ(model.signers()[0].name, QStringLiteral("Ana"));

    model.setSignerName(QStringLiteral("Ben"));
    const QString ben = QStringLiteral("Hello from the right.");
    stack.service.setScript(repliesAt({{50, text({}, QStringLiteral("Hello"))}, {55, text(ben, {})}}, text(ben, {})));
    ASSERT_TRUE(stack.transcribe());

    // Each signer's captions carry their name and colour; the captions of
    // both interleave by time.
    const std::vector<Captions::ImportedCue> ass = savedCues(stack, SaveFormat::ass);
    EXPECT_EQ(textsOf(ass), (QStringList{"Ana: " + ana, "Ben: " + ben, "Ana: " + anaLater}));
    QStringList speakers;
    QStringList colours;
    for (const Captions::ImportedCue& cue : ass) {
        speakers << (cue.info && cue.info->assFields ? cue.info->assFields->value(QStringLiteral("Name")) : QString());
        colours << (cue.info ? cue.info->color.value_or(QString()) : QString());
    }
    EXPECT_EQ(speakers, (QStringList{"Ana", "Ben", "Ana"}));
    EXPECT_EQ(colours, (QStringList{"FFD60A", "64D2FF", "FFD60A"}));
    expectTimedInOrder(ass, signingSeconds);
    expectSameCues(savedCues(stack, SaveFormat::srt), ass);
}

TEST(TranscriptionRun, AnEngineEndingMidRunLeavesEverySentenceOnce)
{
    // The first engine ends after forty frames, well after its link has
    // heard the sentence; the run goes on with a new engine and a new link.
    TranscriptionStack stack(KELVO_SIGN_ENGINE_PATH, "exit-after:40");
    ASSERT_TRUE(stack.listening);
    const QString sentence = QStringLiteral("Hello there.");
    QList<ScriptStep> script = repliesAt({{10, text(sentence, {})}}, text(sentence, {}));
    // The first link's "end", which it is sent once its engine has gone,
    // is answered with that connection's text, as the service does.
    script.last().connection = 1;
    stack.service.setScript(script);
    ASSERT_TRUE(stack.openAndGetReady(video("signing.mp4")));

    ASSERT_TRUE(stack.transcribe());

    EXPECT_TRUE(stack.statuses.contains(restarting));
    const QList<ServiceEvent> hellos = stack.service.events(ServiceEvent::Kind::hello);
    ASSERT_GE(hellos.size(), 2);
    EXPECT_EQ(hellos[0].connection, 1);
    const QList<ServiceEvent> commands = stack.service.events(ServiceEvent::Kind::command);
    EXPECT_TRUE(std::any_of(commands.begin(), commands.end(), [](const ServiceEvent& command) {
        return command.connection == 1 && command.data == R"({"cmd": "end"})";
    })) << "the first link was answered";

    AppModel& model = *stack.model;
    ASSERT_EQ(model.lines().size(), 1u);
    EXPECT_EQ(model.lines()[0].text, sentence);
    const QString txt = stack.folder.filePath(QStringLiteral("transcript.txt"));
    stack.save(SaveFormat::txt, txt);
    EXPECT_EQ(fileText(txt), sentence + u'\n');
}

TEST(TranscriptionRun, AnEngineThatKeepsExitingIsRestartedThreeTimesThenGivenUp)
{
    // Each stand-in engine ends after twenty frames.
    TranscriptionStack stack(KELVO_SIGN_ENGINE_PATH, "exit-after:20");
    ASSERT_TRUE(stack.listening);
    ASSERT_TRUE(stack.openAndGetReady(video("long.mp4")));
    AppModel& model = *stack.model;
    model.start();

    // The first engine ends; the run goes on with a new one and its own link.
    const auto secondLinkFed = [&] {
        const QList<ServiceEvent> hellos = stack.service.events(ServiceEvent::Kind::hello);
        if (hellos.size() < 2)
            return false;
        const QList<ServiceEvent> movements = stack.service.events(ServiceEvent::Kind::movement);
        return std::any_of(movements.begin(), movements.end(),
                           [&](const ServiceEvent& event) { return event.connection == hellos[1].connection; });
    };
    ASSERT_TRUE(stack.waitFor(secondLinkFed));
    EXPECT_EQ(model.run(), RunState::running);

    // From now on every engine ends before it is ready.
    qputenv("KELVO_SIGN_ENGINE", KELVO_CRASHING_ENGINE);
    const QString gaveUp = givingUp.arg(SignEngine::logPath());
    ASSERT_TRUE(stack.waitFor([&] { return model.status() == gaveUp; }));

    QStringList exits;
    for (const QString& status : stack.statuses) {
        if (status == restarting || status == gaveUp)
            exits << status;
    }
    // The first engine's exit is restarted into an engine that gets ready;
    // its exit and the next two, of engines never ready, are restarted too;
    // the fourth exit in a row gives up.
    EXPECT_EQ(exits, (QStringList{restarting, restarting, restarting, restarting, gaveUp}));
    EXPECT_EQ(model.run(), RunState::paused);
    EXPECT_FALSE(model.modelReady());
    EXPECT_TRUE(fileText(SignEngine::logPath()).contains(QStringLiteral("ended while starting")));
}

// The video is deleted after it was opened: Start says that it can't be
// read, and why.
TEST(TranscriptionRun, AVideoGoneSinceItWasOpenedCantBeRead)
{
    TranscriptionStack stack(KELVO_SIGN_ENGINE_PATH);
    ASSERT_TRUE(stack.listening);
    const QString copy = stack.folder.filePath(QStringLiteral("signing.mp4"));
    ASSERT_TRUE(QFile::copy(video("signing.mp4"), copy));
    ASSERT_TRUE(stack.openAndGetReady(copy));
    ASSERT_TRUE(QFile::remove(copy));
    AppModel& model = *stack.model;
    model.start();
    ASSERT_TRUE(stack.waitFor([&] { return model.run() == RunState::stopped; }));
    EXPECT_EQ(model.status(), QStringLiteral("The video can't be read (No such file or directory)."));
}

}  // namespace
