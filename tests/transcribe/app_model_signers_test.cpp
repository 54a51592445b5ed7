/*
 * Checks what becomes of a transcript once it exists: keeping it for one signer and going on to
 * the next, removing a signer, saving, exporting and copying. No video is played here; transcribe
 * sets the clock and hands over the text itself, then gives the run its end time and state.
 * nextSigner moves that transcript into signers() and empties the recorder, so later steps work on
 * the kept signers together with the current one. Both count as unsaved work.
 */
#include "app_model_fakes.h"
#include "captions/caption_file.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Each message carries the whole text so far, not just what is new. The settled part is its
// beginning, and what comes after it may still change.
struct Message {
    double clock;
    QString all;
    QString settled;
};

// A run's transcript as the service's messages make it, ended at `end`.
void transcribe(AppModel& model, const std::vector<Message>& messages, const std::optional<double> end,
                const RunState ended = RunState::finished)
{
    model.setRun(RunState::running);
    for (const Message& message : messages) {
        // The clock is set before the text, because the recorder takes the time of a text from it.
        model.clock().setValue(message.clock);
        model.receiveText(message.all, message.settled);
    }
    model.setEndedAt(end);
    model.setRun(ended);
}

// Five words in two sentences, with the last text at 5 s. Several checks below rest on these
// numbers.
const std::vector<Message> greeting{
    {2.0, QStringLiteral("Hi there."), QStringLiteral("Hi there.")},
    {5.0, QStringLiteral("Hi there. How are you?"), QStringLiteral("Hi there. How are you?")},
};

QString readFile(const QString& path)
{
    QFile file(path);
    // An unreadable file gives a text of its own, so a failed comparison doesn't look like an
    // empty file.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("(unreadable)");
}

// The folder is declared before the path that is built from it, since members are set up in that
// order. It gives the saving tests a real place to write, while the video itself exists just in
// the fake media.
struct SignersFixture : AppModelFixture {
    QTemporaryDir folder;
    QString video = folder.filePath(QStringLiteral("talk.mov"));

    SignersFixture() { openLoaded(video, 60); }
    // Leaves the model idle, with the transcript among the kept signers and nothing in the
    // recorder, so it can be called again and again.
    void keepSigner(const std::vector<Message>& messages, const double end)
    {
        transcribe(*model, messages, end);
        model->nextSigner();
    }
};

TEST(AppModelNextSigner, KeepsTheTranscriptAndPreparesTheNextSigner)
{
    SignersFixture f;
    // A start mark at 10 s makes the return of the playhead visible, as it would differ from both
    // 0 and the position after loading.
    f.model->seek(10);
    f.model->markTrimStart();
    f.model->setArea(QRectF(0.1, 0.1, 0.5, 0.5));
    f.model->setLagSeconds(2);
    f.model->setSignerName(QStringLiteral("  Ana "));
    transcribe(*f.model, greeting, 30);
    // The run is started a second time to add a signing span to the transcript that is already
    // there.
    f.model->setRun(RunState::running);
    // The clock still stands at 5.0 from the last message. With the shift of 0.3 s the span begins
    // at 4.7, and the end reported at 9 becomes 8.7.
    f.model->signingChanged(true);
    f.model->clock().setValue(9);
    f.model->signingChanged(false);
    f.model->setRun(RunState::stopped);
    // A copy is taken now, because nextSigner empties the recorder that the kept signer is
    // compared with.
    const auto snapshots = f.model->recorder().currentSnapshots();
    // Earlier previews are finished and forgotten, so the first read in the list afterwards comes
    // from nextSigner.
    f.tasks->settle();
    f.media->reads.clear();

    f.model->nextSigner();

    ASSERT_EQ(f.model->signers().size(), 1u);
    const SignerRun& signer = f.model->signers()[0];
    // The spaces around the typed name are gone.
    EXPECT_EQ(signer.name, QStringLiteral("Ana"));
    EXPECT_EQ(signer.color, QStringLiteral("FFD60A"));
    EXPECT_EQ(signer.snapshots, snapshots);
    EXPECT_EQ(signer.lag, 2);
    // The end comes from the run's end time of 30 and not from the clock, which stood at 9.
    EXPECT_EQ(signer.end, 30);
    EXPECT_EQ(signer.spans, (SigningSpans{{4.7, 8.7}}));
    EXPECT_EQ(signer.words, 5);
    EXPECT_FALSE(f.model->hasTranscript());
    EXPECT_TRUE(f.model->recorder().currentSnapshots().empty());
    EXPECT_TRUE(f.model->signingSpans().empty());
    // The current transcript is empty now, but the kept signer hasn't been saved, so closing or
    // opening must still ask.
    EXPECT_TRUE(f.model->unsaved());
    EXPECT_EQ(f.model->signerName(), QString());
    EXPECT_EQ(f.model->run(), RunState::idle);
    // The area is held in two places, one for the window and one shared with the worker. Both must
    // go back to the whole picture, or the next run would crop to the previous signer.
    EXPECT_EQ(f.model->area(), QRectF(0, 0, 1, 1));
    EXPECT_EQ(f.model->areaShared().value(), QRectF(0, 0, 1, 1));
    EXPECT_EQ(f.model->playhead(), 10);
    f.tasks->settle();
    EXPECT_EQ(f.media->reads.value(0), QStringLiteral("thumbnail 10")) << "the preview goes back to the start";
    EXPECT_EQ(f.model->status(), QStringLiteral("Drag a box around the next signer, then click Start."));
}

TEST(AppModelNextSigner, DoesNothingWithoutATranscriptOrDuringARun)
{
    // The transcript of an active run is still growing, so it can't be kept yet, even while it is
    // paused.
    for (const RunState run : {RunState::running, RunState::paused, RunState::finishing}) {
        SignersFixture f;
        transcribe(*f.model, greeting, 30, run);
        f.model->nextSigner();
        EXPECT_TRUE(f.model->signers().empty());
        EXPECT_TRUE(f.model->hasTranscript());
    }
    SignersFixture f;
    f.model->nextSigner();
    EXPECT_TRUE(f.model->signers().empty());
}

TEST(AppModelNextSigner, EndsAtTheRunsEndOrElseTheTranscriptsEnd)
{
    // The end is looked up in three places in turn: the run's end time, then the clock, then the
    // video's duration. The three signers here give 5, 12 and 60.
    SignersFixture f;
    transcribe(*f.model, greeting, std::nullopt, RunState::stopped);
    f.model->nextSigner();
    EXPECT_EQ(f.model->signers().at(0).end, 5.0) << "the clock, without an end time";
    f.keepSigner(greeting, 12);
    EXPECT_EQ(f.model->signers().at(1).end, 12.0);
    transcribe(*f.model, greeting, std::nullopt, RunState::stopped);
    // Removing the clock value as well leaves the duration of 60 s as the last resort.
    f.model->clock().setValue(std::nullopt);
    f.model->nextSigner();
    EXPECT_EQ(f.model->signers().at(2).end, 60.0) << "the video, with finished signers";
}

TEST(AppModelNextSigner, NamesAndColoursCountTheSigners)
{
    SignersFixture f;
    // There are six colours and the seventh signer gets the first one again. The numbers in the
    // names go on counting.
    const QStringList colours{QStringLiteral("FFD60A"), QStringLiteral("64D2FF"), QStringLiteral("7CE38B"),
                              QStringLiteral("FF9FD6"), QStringLiteral("FFB340"), QStringLiteral("BF9BFF"),
                              QStringLiteral("FFD60A")};
    for (int n = 0; n < colours.size(); ++n)
        f.keepSigner(greeting, 10);
    ASSERT_EQ(f.model->signers().size(), 7u);
    for (int n = 0; n < colours.size(); ++n) {
        EXPECT_EQ(f.model->signers()[std::size_t(n)].name, QStringLiteral("Signer %1").arg(n + 1));
        EXPECT_EQ(f.model->signers()[std::size_t(n)].color, colours[n]);
    }
}

TEST(AppModelNextSigner, FinishedSignersCountAsUnsavedWork)
{
    SignersFixture f;
    // After this the recorder is empty, so the question can come just from the kept signer. Its
    // text speaks of the signers so far instead of one transcript.
    f.keepSigner(greeting, 10);
    f.dialogs->confirms = false;
    f.model->openVideo(f.video);
    EXPECT_EQ(f.dialogs->asked,
              (QStringList{QStringLiteral("Open another video?"),
                           QStringLiteral("The transcripts of the signers so far aren't saved, and they will be "
                                          "cleared.")}));
    EXPECT_EQ(f.model->signers().size(), 1u);
}

TEST(AppModelNextSigner, SigningSpansOfAllSignersInTimeOrder)
{
    SignersFixture f;
    // Adds the 0.3 s that the model takes off again, so the stored span runs from `from` to `to`.
    const auto spanAt = [&](const double from, const double to) {
        f.model->setRun(RunState::running);
        f.model->clock().setValue(from + 0.3);
        f.model->signingChanged(true);
        f.model->clock().setValue(to + 0.3);
        f.model->signingChanged(false);
    };
    spanAt(20, 30);
    f.keepSigner(greeting, 40);
    spanAt(5, 10);
    spanAt(35, 38);
    f.keepSigner(greeting, 40);
    spanAt(12, 15);
    const SigningSpans spans = f.model->allSigningSpans();
    // The first signer has the span at 20, the second those at 5 and 35, and the current one that
    // at 12. The result mixes them by time instead of listing signer after signer, to within
    // rounding of the 0.3 s.
    ASSERT_EQ(spans.size(), 4u);
    for (std::size_t i = 0; i < spans.size(); ++i)
        EXPECT_NEAR(spans[i].lower, (std::array{5.0, 12.0, 20.0, 35.0})[i], 1e-9);
}

TEST(AppModelRemoveSigner, RemovesOnlyWhenConfirmed)
{
    struct Case {
        const char* name;
        bool confirms;
        bool unknownId;
        RunState run;
        std::size_t left;
        bool asked;
    };
    // Two signers are kept in each row. An unknown id and an active run are turned down before the
    // question, so a dialog can't offer something that won't happen.
    const Case cases[] = {
        {"confirmed", true, false, RunState::idle, 1, true},
        {"declined", false, false, RunState::idle, 2, true},
        {"unknown signer", true, true, RunState::idle, 2, false},
        {"during a run", true, false, RunState::paused, 2, false},
    };
    for (const Case& c : cases) {
        SignersFixture f;
        f.keepSigner(greeting, 10);
        f.keepSigner(greeting, 10);
        transcribe(*f.model, greeting, 10);
        f.model->setRun(c.run);
        f.dialogs->confirms = c.confirms;
        // The id is copied, as the signer it belongs to may be gone after the call.
        const QUuid first = f.model->signers()[0].id;
        f.model->removeSigner(c.unknownId ? QUuid::createUuid() : first);
        EXPECT_EQ(f.model->signers().size(), c.left) << c.name;
        // The second signer keeps its number when the first is removed, so a name the user has
        // seen doesn't move to someone else.
        EXPECT_EQ(f.model->signers().back().name, QStringLiteral("Signer 2")) << c.name;
        EXPECT_EQ(f.dialogs->asked.isEmpty(), !c.asked) << c.name;
        if (c.asked) {
            EXPECT_EQ(f.dialogs->asked,
                      (QStringList{QStringLiteral("Remove Signer 1?"),
                                   QStringLiteral("Their transcript will be thrown away. To get it back, transcribe "
                                                  "them again.")}))
                << c.name;
        }
        // The current transcript isn't part of the removal and has to survive in every row.
        EXPECT_TRUE(f.model->unsaved()) << c.name;
        EXPECT_TRUE(f.model->hasTranscript()) << c.name;
    }
}

TEST(AppModelSave, OffersTheVideosNameAndFolder)
{
    for (const SaveFormat format : allSaveFormats) {
        SignersFixture f;
        transcribe(*f.model, greeting, 10);
        f.model->save(format);
        // The offer is made of the suggested name, the folder of the video and the format's
        // extension. Only the video's own ending is replaced, so talk.mov becomes talk.srt for
        // SRT.
        EXPECT_EQ(f.dialogs->offered,
                  (QStringList{QStringLiteral("talk.") + rawValue(format), f.folder.path(), rawValue(format)}));
        EXPECT_TRUE(f.model->unsaved()) << "a cancelled panel changes nothing";
    }
}

TEST(AppModelSave, WritesTheFileAndTellsTheUser)
{
    struct Case {
        const char* name;
        RunState run;
        bool unsavedAfter;
    };
    // Saving is allowed during a run, but the file holds the text up to now. The transcript
    // therefore stays unsaved until a later save covers the rest.
    const Case cases[] = {
        {"after a run", RunState::finished, false},
        {"during a run: more text is coming", RunState::paused, true},
    };
    for (const Case& c : cases) {
        SignersFixture f;
        transcribe(*f.model, greeting, 10);
        f.model->setRun(c.run);
        f.dialogs->saveAs = f.folder.filePath(QStringLiteral("talk.txt"));
        f.model->save(SaveFormat::txt);
        // Every sentence gets a line of its own, and the last one ends with a line break too.
        EXPECT_EQ(readFile(*f.dialogs->saveAs), QStringLiteral("Hi there.\nHow are you?\n")) << c.name;
        EXPECT_EQ(f.model->status(), QStringLiteral("Saved talk.txt.")) << c.name;
        EXPECT_EQ(f.model->unsaved(), c.unsavedAfter) << c.name;
    }
}

TEST(AppModelSave, AFailedWriteKeepsTheTranscriptUnsaved)
{
    SignersFixture f;
    transcribe(*f.model, greeting, 10);
    // The folder `missing` doesn't exist, so the file can't be created.
    f.dialogs->saveAs = f.folder.filePath(QStringLiteral("missing/talk.srt"));
    f.model->save(SaveFormat::srt);
    EXPECT_TRUE(f.model->status().startsWith(QStringLiteral("Couldn't save: "))) << f.model->status().toStdString();
    // A text longer than the prefix shows that a reason follows it.
    EXPECT_GT(f.model->status().size(), QStringLiteral("Couldn't save: ").size());
    EXPECT_TRUE(f.model->unsaved());
}

TEST(AppModelSave, ADoubledExtensionAsksBeforeReplacing)
{
    SignersFixture f;
    transcribe(*f.model, greeting, 10);
    const QString existing = f.folder.filePath(QStringLiteral("talk.srt"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("keep") == 4);
    file.close();
    // The doubled ending is cut back to talk.srt. The save panel was asked about another name, so
    // the model has to ask itself before it replaces that file.
    f.dialogs->saveAs = f.folder.filePath(QStringLiteral("talk.srt.srt"));
    f.dialogs->replaces = false;
    f.model->save(SaveFormat::srt);
    EXPECT_EQ(f.dialogs->replaceQuestions.size(), 1);
    // Declining writes nothing under either name, and the transcript stays unsaved.
    EXPECT_EQ(readFile(existing), QStringLiteral("keep"));
    EXPECT_FALSE(QFile::exists(*f.dialogs->saveAs));
    EXPECT_TRUE(f.model->unsaved());

    f.dialogs->replaces = true;
    f.model->save(SaveFormat::srt);
    // An SRT file begins with the number of its first cue, so this shows that the old content was
    // replaced.
    EXPECT_TRUE(readFile(existing).startsWith(QStringLiteral("1\n"))) << readFile(existing).toStdString();
    EXPECT_EQ(f.model->status(), QStringLiteral("Saved talk.srt."));
}

TEST(AppModelSave, NothingToSaveAsksNothing)
{
    SignersFixture f;
    f.model->save(SaveFormat::txt);
    // With nothing to write, the save panel isn't opened at all.
    EXPECT_TRUE(f.dialogs->offered.isEmpty());
}

TEST(AppModelExport, OneSignerComesFromTheRecorder)
{
    SignersFixture f;
    transcribe(*f.model, greeting, 10);
    // With a single signer the export has to equal what the recorder makes itself, so these
    // arguments have to stay in step with those used by exportText. The 10.0 is the end time given
    // above.
    const auto cues = f.model->recorder().cues(84, 10.0, f.model->lagSeconds(), 1.2, 3.0);
    EXPECT_EQ(f.model->exportText(SaveFormat::srt), TranscriptRecorder::srtText(cues));
    EXPECT_EQ(f.model->exportText(SaveFormat::ass), TranscriptRecorder::assText(cues, QStringLiteral("talk.mov"), 640, 480));
    EXPECT_TRUE(f.model->exportText(SaveFormat::srt).endsWith(QStringLiteral("\n\n")));
}

TEST(AppModelExport, SeveralSignersAreJoinedInTimeOrder)
{
    SignersFixture f;
    f.model->setSignerName(QStringLiteral("Ana"));
    // Ana is transcribed first but signs at 20 s, and the current signer at 6 s, so the order of
    // transcribing and the order in time disagree.
    f.keepSigner({{20.0, QStringLiteral("Later words."), QStringLiteral("Later words.")}}, 30);
    transcribe(*f.model, {{6.0, QStringLiteral("Early words."), QStringLiteral("Early words.")}}, 30);
    // The name is set after the text has arrived, and the export still uses it, so a signer can be
    // named once the run is over.
    f.model->setSignerName(QStringLiteral("Ben"));

    const Captions document = f.model->captionsDocument();
    EXPECT_EQ(document.speakers().size(), 2u);
    // With kept signers the end is that of the video, 60 s, and not the 30 s of either run,
    // because the joined transcript belongs to no single run.
    EXPECT_EQ(f.model->transcriptEnd(), 60.0);

    const QString srt = f.model->exportText(SaveFormat::srt);
    const QString txt = f.model->exportText(SaveFormat::txt);
    EXPECT_LT(srt.indexOf(QStringLiteral("Early")), srt.indexOf(QStringLiteral("Later"))) << srt.toStdString();
    EXPECT_TRUE(txt.contains(QStringLiteral("Ana")) && txt.contains(QStringLiteral("Ben"))) << txt.toStdString();
    const QString ass = f.model->exportText(SaveFormat::ass);
    EXPECT_TRUE(ass.contains(QStringLiteral("Title: talk.mov"))) << ass.left(200).toStdString();
    EXPECT_TRUE(ass.contains(QStringLiteral("PlayResX: 640"))) << ass.left(400).toStdString();

    // Reading the text back shows that it is valid SRT, with one cue per signer and the earlier
    // one first.
    const std::vector<Captions::ImportedCue> cues = CaptionFile::readSRT(srt);
    ASSERT_EQ(cues.size(), 2u);
    EXPECT_LT(cues[0].start, cues[1].start);
}

TEST(AppModelCopy, PutsTheTranscriptOnTheClipboard)
{
    SignersFixture f;
    // The last letter isn't settled yet and the run is paused. Copying takes that part along too,
    // as a line of its own.
    transcribe(*f.model, {{3.0, QStringLiteral("A. B. c"), QStringLiteral("A. B.")}}, std::nullopt, RunState::paused);
    f.model->copyTranscript();
    EXPECT_EQ(f.system->copied, QStringList{QStringLiteral("A.\nB.\nc")});
    EXPECT_EQ(f.model->status(), QStringLiteral("Transcript copied."));

    // nextSigner does nothing during an active run, so the run has to be stopped first.
    f.model->setRun(RunState::stopped);
    f.model->nextSigner();
    f.model->copyTranscript();
    // Once there are kept signers, the copy is the same text that a TXT export gives, so the names
    // and the order in time go with it.
    EXPECT_EQ(f.system->copied.last(), f.model->exportText(SaveFormat::txt));
}

}  // namespace

namespace {

TEST(AppModelCaptionsSaved, OnlyCaptionsOfTheSameVideoSaveTheTranscript)
{
    struct Case {
        const char* name;
        std::optional<QString> editorVideo;
        bool unsaved;
    };
    SignersFixture f;
    // The path in the editor must be there and equal the model's video. Otherwise the saved
    // captions belong to something else, and clearing the unsaved mark could lose this transcript
    // without a question.
    const std::vector<Case> cases{
        {"another video", QStringLiteral("/videos/other.mov"), true},
        {"no video in the editor", std::nullopt, true},
        {"the same video", f.video, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The model is shared by all rows, so each one makes its transcript anew and starts from
        // the unsaved state.
        transcribe(*f.model, greeting, 30);
        ASSERT_TRUE(f.model->unsaved());
        f.model->captionsSaved(c.editorVideo);
        EXPECT_EQ(f.model->unsaved(), c.unsaved);
    }
}

}  // namespace
