#pragma once

#include "captions/style_store.h"
#include "editor/editor_model.h"
#include "editor/fake_video_export_ports.h"
#include "editor/spell_checker.h"
#include "editor/standard_editor_ports.h"
#include "platform/folders.h"
#include "platform/user_defaults.h"
#include "support/manual_tasks.h"
#include "support/qt_printers.h"
#include "scripted_media.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUndoStack>

#include <deque>

#include <gtest/gtest.h>

// Answers every confirmation with `answer` and remembers the questions.
// Panels and alerts take their answers from the lists, first to last, and
// count as cancelled once their list is empty; every one shown is kept.
struct FakeDialogs final : EditorDialogs {
    bool answer = true;
    QStringList asked;

    std::deque<QStringList> files;           // open panels
    std::deque<std::optional<int>> choices;  // alerts with buttons
    std::deque<QString> saveFiles;           // save panels
    bool replaces = false;
    std::vector<OpenPanel> panels;
    std::vector<Alert> alerts;
    QStringList offered;  // "name|folder|extension" of every save panel
    QStringList replaceQuestions;

    std::optional<QString> chooseVideo(const QString&, const QString&) override { return std::nullopt; }
    bool confirm(const QString& title, const QString& text, const QString& confirmButton) override
    {
        asked << title + u'|' + text + u'|' + confirmButton;
        return answer;
    }
    std::optional<QString> chooseSaveFile(const QString& name, const std::optional<QString>& folder,
                                          const QString& extension) override
    {
        offered << name + u'|' + folder.value_or(QStringLiteral("(none)")) + u'|' + extension;
        return next(saveFiles);
    }
    bool askReplace(const CaptionFile::ReplaceQuestion& question) override
    {
        replaceQuestions << question.message;
        return replaces;
    }
    QStringList openFiles(const OpenPanel& panel) override
    {
        panels.push_back(panel);
        return next(files).value_or(QStringList());
    }
    std::optional<int> choose(const Alert& alert) override
    {
        alerts.push_back(alert);
        return next(choices).value_or(std::nullopt);
    }

private:
    template <typename T>
    static std::optional<T> next(std::deque<T>& answers)
    {
        if (answers.empty())
            return std::nullopt;
        T answer = std::move(answers.front());
        answers.pop_front();
        return answer;
    }
};

// A caption of the space-separated words, spread from `start`, ending at `end`.
inline std::vector<Word> caption(const char* texts, double start, double end, std::optional<LineInfo> info = {})
{
    const QStringList pieces = QString::fromUtf8(texts).split(u' ');
    std::vector<Word> words;
    for (qsizetype i = 0; i < pieces.size(); ++i)
        words.push_back(Word{.w = pieces[i], .t = start + 0.2 * double(i)});
    words.front().a = std::move(info);
    words.back().e = end;
    return words;
}

// The captions one after the other, with offset 0: display times and
// document times are the same.
inline Captions document(std::initializer_list<std::vector<Word>> captions)
{
    Captions result;
    result.offset = 0;
    for (const std::vector<Word>& words : captions)
        result.words.insert(result.words.end(), words.begin(), words.end());
    return result;
}

// `count` two-word captions, caption i from 2i to 2i + 1.5.
inline Captions numberedDocument(int count)
{
    Captions result;
    result.offset = 0;
    for (int i = 0; i < count; ++i) {
        const QByteArray texts = QStringLiteral("c%1 x%1").arg(i).toUtf8();
        const std::vector<Word> words = caption(texts.constData(), 2.0 * i, 2.0 * i + 1.5);
        result.words.insert(result.words.end(), words.begin(), words.end());
    }
    return result;
}

inline QStringList lineTexts(const EditorModel& model)
{
    QStringList texts;
    for (const Captions::Line& line : model.document().lines())
        texts << line.text;
    return texts;
}

// A model on a style of its own with an undo stack, whose log starts empty.
class EditorTest : public testing::Test {
protected:
    EditorTest() : EditorTest(std::nullopt) {}

    // The model reads videos and runs its slow steps through `ports`;
    // without them, through the scripted media and the manual tasks below.
    explicit EditorTest(std::optional<EditorModel::Ports> ports, EditorPlaybackTiming timing = {})
        : defaults_(folder_.filePath(QStringLiteral("defaults.json")))
        , styles(defaults_)
        , model(withTestPorts(std::move(ports)), styles, timing)
    {
        QFile::remove(logPath());
        model.document().setUndoStack(&stack);
    }

    // The document as if just opened with a video of that length.
    void open(const Captions& captions, double duration = 100)
    {
        model.document().setCaptions(captions);
        model.setDuration(duration);
        model.document().setDirty(false);
    }

    static QString logPath() { return Folders::appState() + QStringLiteral("/editor.log"); }

    // The entries of the log without their time stamps, continuation lines
    // joined with their line feeds.
    static QStringList logEntries()
    {
        QFile file(logPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList entries;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(QStringLiteral("    ")) && !entries.isEmpty())
                entries.back() += u'\n' + line;
            else
                entries << line.mid(line.indexOf(u' ') + 1);
        }
        return entries;
    }

    static QStringList heads(const QStringList& entries)
    {
        QStringList result;
        for (const QString& entry : entries)
            result << entry.section(u':', 0, 0);
        return result;
    }

private:
    EditorModel::Ports withTestPorts(std::optional<EditorModel::Ports> given)
    {
        EditorModel::Ports ports = standardEditorPorts(given ? std::move(*given) : scriptedPorts());
        auto fake = std::make_unique<FakeDialogs>();
        dialogs = fake.get();
        ports.dialogs = std::move(fake);
        auto exporting = std::make_unique<FakeVideoExportPorts>();
        exports = exporting.get();
        ports.exporting = std::move(exporting);
        ports.spelling = &spelling;
        return ports;
    }

    EditorModel::Ports scriptedPorts()
    {
        auto manual = std::make_unique<ManualTasks>();
        tasks = manual.get();
        return {.media = media, .tasks = std::move(manual)};
    }

    QTemporaryDir folder_;
    UserDefaults defaults_;

protected:
    FakeDialogs* dialogs = nullptr;
    ManualTasks* tasks = nullptr;
    std::shared_ptr<ScriptedMedia> media = std::make_shared<ScriptedMedia>();
    FakeVideoExportPorts* exports = nullptr;
    // The tiny dictionary of the test fixtures.
    SpellChecker spelling{SpellChecker::Dictionary{QStringLiteral("en_TEST"),
                                                   QStringLiteral(KELVO_FIXTURES_DIR "/spelling/en_TEST.aff"),
                                                   QStringLiteral(KELVO_FIXTURES_DIR "/spelling/en_TEST.dic")},
                          folder_.filePath(QStringLiteral("Learned words.txt"))};
    StyleStore styles;
    QUndoStack stack;
    EditorModel model;
};
