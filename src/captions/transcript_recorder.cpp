/*
 * Keeps the growing transcript behind a lock and turns finished cue lists into plain, SRT or ASS
 * text. record() feeds the history, and the methods that read or clear it take the same lock, so
 * none of them sees a half-made change. The three text writers use no member state: they work from
 * the cues passed in and keep their order.
 */
#include "captions/transcript_recorder.h"

#include "captions/ass_script.h"

#include "platform/numbers.h"
#include "platform/time_texts.h"

#include <algorithm>

void TranscriptRecorder::record(const QString& text, double time)
{
    const std::lock_guard guard(lock_);
    history_.append(text, time);
}

std::vector<TranscriptRecorder::Snapshot> TranscriptRecorder::currentSnapshots() const
{
    // The list is built from a copy, so record() waits only while the history is copied, not while
    // the snapshots are put together.
    TranscriptHistory copy;
    {
        const std::lock_guard guard(lock_);
        copy = history_;
    }
    return copy.snapshots();
}

QString TranscriptRecorder::lastText() const
{
    const std::lock_guard guard(lock_);
    return history_.lastText();
}

void TranscriptRecorder::clear()
{
    const std::lock_guard guard(lock_);
    history_.clear();
}

QString TranscriptRecorder::plainText(const std::vector<Cue>& cues)
{
    QString text;
    QString line;
    for (const Cue& cue : cues) {
        if (!line.isEmpty())
            line.append(u' ');
        line.append(cue.text);
        // Only a cue's last character can end a line: the cues "We went" and "home." give the one
        // line "We went home."
        if (cue.text.endsWith(u'.') || cue.text.endsWith(u'?') || cue.text.endsWith(u'!')) {
            text.append(line);
            text.append(u'\n');
            line.clear();
        }
    }
    if (!line.isEmpty()) {
        text.append(line);
        text.append(u'\n');
    }
    return text.isEmpty() ? QStringLiteral("\n") : text;
}

QString TranscriptRecorder::srtText(const std::vector<Cue>& cues)
{
    QString text;
    int number = 0;
    for (const Cue& cue : cues) {
        text += QString::number(++number) + u'\n' + srtTimeText(cue.start) + QStringLiteral(" --> ")
                + srtTimeText(cue.end) + u'\n' + cue.text + QStringLiteral("\n\n");
    }
    return text;
}

QString TranscriptRecorder::assText(const std::vector<Cue>& cues, const QString& title, double width,
                                    double height)
{
    const qint64 roundedHeight = roundedToInteger(height);
    // A height of 1080 gives size 59 (59.4 cut down) and margin 54; a height of 360 would give 19
    // and 18, so the minimums 24 and 20 apply.
    const qint64 fontSize = std::max<qint64>(24, qint64(0.055 * double(roundedHeight)));
    const qint64 marginV = std::max<qint64>(20, qint64(double(roundedHeight) * 0.05));
    // White text with a black outline and a half-transparent shadow, bold,
    // at the bottom centre.
    const QString style = QStringLiteral("Helvetica,%1,&H00FFFFFF,&H000000FF,&H00000000,&H80000000,-1,0,0,0,"
                                         "100,100,0,0,1,3,1,2,40,40,%2,1")
                              .arg(fontSize)
                              .arg(marginV);
    QString text = AssScript::header(title, width, height, style.split(u','));
    for (const Cue& cue : cues) {
        QString line = cue.text;
        // A raw line break would end the Dialogue line early, and braces would be read as ASS
        // override tags and not shown.
        line.replace(u'\n', QStringLiteral("\\N")).replace(u'{', u'(').replace(u'}', u')');
        text += QStringLiteral("Dialogue: 0,") + assTimeText(cue.start) + u',' + assTimeText(cue.end)
                + QStringLiteral(",Default,,0,0,0,,") + line + u'\n';
    }
    return text;
}
