#pragma once

#include "editor_fixture.h"
#include "platform/time_texts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>


// A cue of a SubRip file: display seconds and text.
struct SrtCue {
    double start = 0;
    double end = 0;
    const char* text = "";
};

inline QByteArray srtText(std::initializer_list<SrtCue> cues)
{
    QString text;
    int number = 0;
    for (const SrtCue& cue : cues)
        text += QString::number(++number) + u'\n' + srtTimeText(cue.start) + QStringLiteral(" --> ") + srtTimeText(cue.end) + u'\n'
                + QString::fromUtf8(cue.text) + QStringLiteral("\n\n");
    return text.toUtf8();
}

// A script with a header of its own (its title names it) and one line.
inline QByteArray assText(const char* title, const char* line)
{
    return QByteArray("[Script Info]\nTitle: ") + title
           + "\nScriptType: v4.00+\nPlayResX: 640\nPlayResY: 360\n\n"
             "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
             "Dialogue: 0,0:00:00.50,0:00:01.50,Default,,0,0,0,,"
           + line + "\n";
}

// The model over a folder of the test's own, which holds copies of the
// generated clip and caption files next to them.
class EditorFilesTest : public EditorTest {
protected:
    QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }

    // A copy of the generated clip (3 s, 160 × 120, 24 pictures a second).
    QString placeVideo(const QString& name)
    {
        const QString file = path(name);
        EXPECT_TRUE(QFile::copy(QStringLiteral(KELVO_OPEN_VIDEOS "/clip.mp4"), file)) << name.toStdString();
        return file;
    }

    QString placeFile(const QString& name, const QByteArray& contents)
    {
        const QString file = path(name);
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(contents) == contents.size()) << name.toStdString();
        return file;
    }

    static QByteArray readFile(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(unreadable)");
    }

    // Opens the files of the folder by name and lets the load run to its end.
    void openFiles(const QStringList& names, const bool confirmed = true)
    {
        QStringList paths;
        for (const QString& name : names)
            paths << path(name);
        model.opening().open(paths, confirmed);
        tasks->settle();
    }

    // A clip with a caption file beside it, opened.
    void openCaptioned(const QString& video, const QString& captionFile, const QByteArray& contents)
    {
        placeVideo(video);
        placeFile(captionFile, contents);
        openFiles({captionFile});
    }

private:
    QTemporaryDir dir_;
};
