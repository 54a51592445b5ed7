/*
 * Checks how the model turns the service's messages and signing reports into timed lines, text in
 * progress and signing spans, and how retimeLines later moves lines to their cues. The order
 * within a step matters: the run state comes first, then the clock, then the message or report,
 * since the model stamps what arrives with the clock of that moment. One model serves a whole
 * sequence, so later steps depend on earlier ones. The sentence splitter is tested on its own.
 */
#include "app_model_fakes.h"
#include "transcribe/sentences.h"

#include <gtest/gtest.h>

namespace {

// One message of the service and what the model shows after it.
struct Step {
    std::optional<double> clock;
    QString all;
    QString settled;
    std::vector<TranscriptLine> lines;
    QString inProgress;
    // Clock at which the sentence in progress first showed, without the lag taken off; empty when
    // no text is in progress.
    std::optional<double> sentenceStart;
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
};

TEST(AppModelReceiveText, TurnsMessagesIntoTimedLines)
{
    const auto s = [](const char* text) { return QString::fromUtf8(text); };
    // A line's time is the clock when its sentence first showed, less the default lag of 1.5
    // seconds and not below 0. In the first sequence Hello shows at 5.0 and settles at 9.0, so its
    // line gets 3.5, not 7.5. In the last, Tw shows at 3.0, which gives 1.5 when the sentence
    // settles at 7.0. A clock of 0.5 would give -1.0 and is raised to 0.
    const Sequence sequences[] = {
        {"text in progress, then settled",
         {{5.0, s("Hello"), s(""), {}, s("Hello"), 5.0},
          {9.0, s("Hello there."), s("Hello there."), {{0, 3.5, s("Hello there.")}}, s(""), std::nullopt}}},
        {"a first message settled with text in progress",
         {{10.0, s("Hello there. How"), s("Hello there."), {{0, 8.5, s("Hello there.")}}, s("How"), 10.0}}},
        {"two sentences in one message share a time",
         {{4.0, s("One. Two!"), s("One. Two!"), {{0, 2.5, s("One.")}, {1, 2.5, s("Two!")}}, s(""), std::nullopt}}},
        {"a revision keeps the line's time",
         {{4.0, s("Hi you."), s("Hi you."), {{0, 2.5, s("Hi you.")}}, s(""), std::nullopt},
          {6.0, s("Hi, you."), s("Hi, you."), {{0, 2.5, s("Hi, you.")}}, s(""), std::nullopt}}},
        {"settled text shrinking removes lines",
         {{4.0, s("A. B."), s("A. B."), {{0, 2.5, s("A.")}, {1, 2.5, s("B.")}}, s(""), std::nullopt},
          {5.0, s("A. B"), s("A."), {{0, 2.5, s("A.")}}, s("B"), 5.0}}},
        {"times never go below zero",
         {{0.5, s("Yes."), s("Yes."), {{0, 0, s("Yes.")}}, s(""), std::nullopt}}},
        {"without a clock the playhead times the text",
         {{std::nullopt, s("Yes."), s("Yes."), {{0, 0, s("Yes.")}}, s(""), std::nullopt}}},
        {"a sentence after a settled one starts when its text shows",
         {{3.0, s("One. Tw"), s("One."), {{0, 1.5, s("One.")}}, s("Tw"), 3.0},
          {4.0, s("One. Two"), s("One."), {{0, 1.5, s("One.")}}, s("Two"), 3.0},
          {7.0, s("One. Two."), s("One. Two."), {{0, 1.5, s("One.")}, {1, 1.5, s("Two.")}}, s(""), std::nullopt},
          {8.0, s("One. Two. Th"), s("One. Two."), {{0, 1.5, s("One.")}, {1, 1.5, s("Two.")}}, s("Th"), 8.0}}},
    };
    for (const Sequence& sequence : sequences) {
        AppModelFixture f;
        f.model->setRun(RunState::running);
        for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
            const Step& step = sequence.steps[i];
            f.model->clock().setValue(step.clock);
            f.model->receiveText(step.all, step.settled);
            const auto where = testing::Message() << sequence.name << ", step " << i;
            EXPECT_EQ(f.model->lines(), step.lines) << where;
            EXPECT_EQ(f.model->inProgress(), step.inProgress) << where;
            EXPECT_EQ(f.model->sentenceStart(), step.sentenceStart) << where;
            EXPECT_EQ(f.model->unsaved(), f.model->hasTranscript()) << where;
        }
        EXPECT_EQ(f.model->recorder().lastText(), sequence.steps.back().all) << sequence.name;
    }
}

TEST(AppModelReceiveText, IsIgnoredWithoutAnActiveRun)
{
    for (const RunState run : {RunState::idle, RunState::finished, RunState::stopped}) {
        AppModelFixture f;
        f.model->setRun(run);
        // The clock is set and the message holds both a settled sentence and an unfinished one, so
        // it must be the run state that keeps lines and inProgress empty.
        f.model->clock().setValue(3.0);
        f.model->receiveText(QStringLiteral("Hi. Yo"), QStringLiteral("Hi."));
        EXPECT_TRUE(f.model->lines().empty());
        EXPECT_TRUE(f.model->inProgress().isEmpty());
        EXPECT_TRUE(f.model->recorder().currentSnapshots().empty());
        EXPECT_FALSE(f.model->unsaved());
    }
}

TEST(SplitSentences, EndsSentencesOnlyAtMarksFollowedBySpaceOrTheEnd)
{
    struct Case {
        QString text;
        QStringList sentences;
    };
    // The point in 3.5 and the inner ones in a.b.c. have no space after them, so they end nothing.
    // Space around sentences is dropped, and a mark alone still makes a sentence. The thumb with
    // its skin tone takes four UTF-16 units, which must stay together.
    const Case cases[] = {
        {QStringLiteral("3.5 is fine. Yes"), {QStringLiteral("3.5 is fine."), QStringLiteral("Yes")}},
        {QStringLiteral("Why?  No!\t"), {QStringLiteral("Why?"), QStringLiteral("No!")}},
        {QStringLiteral("a.b.c."), {QStringLiteral("a.b.c.")}},
        {QStringLiteral(" \t. "), {QStringLiteral(".")}},
        {QString(), {}},
        {QStringLiteral("Wow! 👍🏽. Ok"), {QStringLiteral("Wow!"), QStringLiteral("👍🏽."), QStringLiteral("Ok")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitSentences(c.text), c.sentences) << c.text.toStdString();
}

// A signing report at a clock value, and the spans and open start after it.
struct SigningStep {
    RunState run;
    double clock;
    bool signing;
    SigningSpans spans;
    std::optional<double> since;
};

TEST(AppModelSigning, RecordsSpansWhileRunningOrFinishing)
{
    using R = RunState;
    // Reports are dated 0.3 seconds back and not below 0: clock 0.2 gives 0.0 and 5.0 gives 4.7. A
    // start and an end at the same clock make an empty span, which is dropped, and a repeated
    // start keeps the first time. A paused run neither opens nor closes a span, so the one opened
    // at 1.7 stays open at 4.0 and ends at 5.7 once running again.
    const std::vector<SigningStep> sequences[] = {
        {{R::running, 0.2, true, {}, 0.0}, {R::running, 5.0, false, {{0.0, 4.7}}, std::nullopt}},
        {{R::running, 2.0, true, {}, 1.7}, {R::running, 2.0, false, {}, std::nullopt}},
        {{R::running, 2.0, true, {}, 1.7}, {R::finishing, 3.0, true, {}, 1.7}},
        {{R::running, 2.0, false, {}, std::nullopt}},
        {{R::running, 2.0, true, {}, 1.7}, {R::paused, 4.0, false, {}, 1.7}, {R::running, 6.0, false, {{1.7, 5.7}}, std::nullopt}},
        {{R::paused, 2.0, true, {}, std::nullopt}},
    };
    for (const auto& sequence : sequences) {
        AppModelFixture f;
        for (std::size_t i = 0; i < sequence.size(); ++i) {
            const SigningStep& step = sequence[i];
            f.model->setRun(step.run);
            f.model->clock().setValue(step.clock);
            f.model->signingChanged(step.signing);
            const auto where = testing::Message() << "sequence " << &sequence - sequences << ", step " << i;
            EXPECT_EQ(f.model->signing(), step.signing) << where;
            ASSERT_EQ(f.model->signingSpans().size(), step.spans.size()) << where;
            for (std::size_t k = 0; k < step.spans.size(); ++k) {
                EXPECT_DOUBLE_EQ(f.model->signingSpans()[k].lower, step.spans[k].lower) << where;
                EXPECT_DOUBLE_EQ(f.model->signingSpans()[k].upper, step.spans[k].upper) << where;
            }
            EXPECT_EQ(f.model->signingSince().has_value(), step.since.has_value()) << where;
            if (step.since && f.model->signingSince()) {
                EXPECT_DOUBLE_EQ(*f.model->signingSince(), *step.since) << where;
            }
        }
    }
}

TEST(AppModelSigning, WithoutAClockOnlyTheFlagChanges)
{
    AppModelFixture f;
    // No clock value is set in this test, so there is no time at which a span could start.
    f.model->setRun(RunState::running);
    f.model->signingChanged(true);
    EXPECT_TRUE(f.model->signing());
    EXPECT_FALSE(f.model->signingSince());
}

// Feeds the model a run's messages as (clock, full text, settled text).
void feed(AppModel& model, const std::vector<std::tuple<double, QString, QString>>& messages)
{
    // Text is ignored without an active run, so this comes before the first message; the run is
    // still running when feed returns.
    model.setRun(RunState::running);
    for (const auto& [clock, all, settled] : messages) {
        model.clock().setValue(clock);
        model.receiveText(all, settled);
    }
}

TEST(AppModelRetime, LinesTakeTheStartsOfTheirCues)
{
    AppModelFixture f;
    f.model->setLagSeconds(1.0);
    feed(*f.model, {{2.0, QStringLiteral("A b"), QString()},
                    {4.0, QStringLiteral("A b c. D"), QStringLiteral("A b c.")},
                    {7.0, QStringLiteral("A b c. D e."), QStringLiteral("A b c. D e.")}});
    // The third argument has to equal the lag set above, for retimeLines works with the model's
    // own lag and the starts are compared exactly.
    const std::vector<TranscriptRecorder::Cue> cues = f.model->recorder().cues(84, std::nullopt, 1.0, 1.2, 3.0);
    ASSERT_EQ(cues.size(), 2u);
    f.model->retimeLines();
    ASSERT_EQ(f.model->lines().size(), 2u);
    EXPECT_EQ(f.model->lines()[0], (TranscriptLine{0, cues[0].start, QStringLiteral("A b c.")}));
    EXPECT_EQ(f.model->lines()[1], (TranscriptLine{1, cues[1].start, QStringLiteral("D e.")}));
}

TEST(AppModelRetime, ALineWithoutACueKeepsItsTimeAndTheCursor)
{
    AppModelFixture f;
    feed(*f.model, {{3.0, QStringLiteral("One."), QStringLiteral("One.")},
                    {6.0, QStringLiteral("One. Two."), QStringLiteral("One. Two.")}});
    const std::vector<TranscriptLine> live = f.model->lines();
    // Cues of a history that holds only the second sentence.
    f.model->recorder().clear();
    f.model->recorder().record(QStringLiteral("Two."), 8.0);
    const std::vector<TranscriptRecorder::Cue> cues = f.model->recorder().cues(84, std::nullopt, 1.5, 1.2, 3.0);
    ASSERT_EQ(cues.size(), 1u);
    f.model->retimeLines();
    // The first line matches no cue. It keeps its time and does not use up cue 0, so the next line
    // can still find its match there.
    EXPECT_EQ(f.model->lines()[0], live[0]);
    EXPECT_EQ(f.model->lines()[1], (TranscriptLine{1, cues[0].start, QStringLiteral("Two.")}));
}

TEST(AppModelRetime, NothingChangesWithoutCues)
{
    AppModelFixture f;
    feed(*f.model, {{3.0, QStringLiteral("One."), QStringLiteral("One.")}});
    const std::vector<TranscriptLine> live = f.model->lines();
    // Leaves the lines but takes away the history from which cues are made, so retimeLines has
    // nothing to go by.
    f.model->recorder().clear();
    f.model->retimeLines();
    EXPECT_EQ(f.model->lines(), live);
}

}  // namespace
