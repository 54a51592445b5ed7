#include "editor/editor_document.h"

#include "editor/editor_model.h"
#include "editor/losses_text.h"

#include "captions/style_store.h"
#include "platform/atomic_file.h"
#include "platform/same_file.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

using Format = CaptionFile::Format;

// The chosen file with the format's extension: a name without it gets it,
// and the user is asked before that name replaces a file, which the save
// panel only asked about for the name as typed. Nothing when they decline.
std::optional<QString> withExtension(const QString& path, const QString& extension,
                                     const CaptionFile::ReplacePrompt& askReplace)
{
    if (QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) == 0)
        return path;
    const QString named = path + u'.' + extension;
    if (QFileInfo::exists(named) && !askReplace(CaptionFile::replaceQuestion(named)))
        return std::nullopt;
    return named;
}

}  // namespace

bool EditorDocument::hasColoredWord() const
{
    return std::ranges::any_of(captions_.words, [](const Word& word) { return word.a && word.a->color; });
}

void EditorDocument::save()
{
    // The words tapped so far belong in the file.
    editor_.wordTiming().finishTapAlong();
    if (fileURL_ && (fileFormat_ == Format::srt || fileFormat_ == Format::ass)) {
        write(*fileFormat_, *fileURL_);
        return;
    }
    saveAs(hasColoredWord() ? Format::ass : Format::srt);
}

void EditorDocument::saveAs(const Format format)
{
    const std::optional<QString> named = fileURL_ ? fileURL_ : editor_.sourceURL();
    saveAsNamed(format, named ? QFileInfo(*named).completeBaseName() : QStringLiteral("Captions"));
}

void EditorDocument::saveAsNamed(const Format format, const QString& base)
{
    editor_.wordTiming().finishTapAlong();
    if (format == Format::srt && hasColoredWord()) {
        const std::optional<int> answer = dialogs_->choose({
            .message = QStringLiteral("Colors aren't kept in .srt files"),
            .informative = QStringLiteral("Some lines have their own color. Save as .ass to keep the colors."),
            .buttons = {QStringLiteral("Save as .ass…"), QStringLiteral("Save as .srt…"), QStringLiteral("Cancel")},
        });
        if (answer == 0)
            saveAsNamed(Format::ass, base);
        if (answer != 1)
            return;
    }
    const std::optional<QString> named = fileURL_ ? fileURL_ : editor_.sourceURL();
    const std::optional<QString> folder = named ? std::optional(QFileInfo(*named).absolutePath()) : std::nullopt;
    const QString extension = rawText(CaptionFile::formats, format);
    const CaptionFile::ReplacePrompt askReplace = [this](const CaptionFile::ReplaceQuestion& question) {
        return dialogs_->askReplace(question);
    };
    const std::optional<QString> chosen = CaptionFile::confirmedSaveURL(
        dialogs_->chooseSaveFile(base + u'.' + extension, folder, extension), askReplace);
    const std::optional<QString> path = chosen ? withExtension(*chosen, extension, askReplace) : std::nullopt;
    // A file that was not written must not become the target of Save, nor
    // take the kept .ass header with it.
    if (!path || !write(format, *path))
        return;
    // A text file holds no timing: Save keeps writing the caption file.
    if (format == Format::txt)
        return;
    if (fileFormat_ && path == fileURL_)
        return;
    if (format != Format::ass)
        assHeader_.reset();
    bindFile(path, format);
    fileStamp_ = FileStamp::of(*path);
}

bool EditorDocument::confirmLosses(const Format format)
{
    const CaptionFile::ScriptLosses& losses = opened_->losses;
    const std::optional<int> answer = dialogs_->choose({
        .message = QStringLiteral("Saving over ") + QFileInfo(opened_->path).fileName() + QStringLiteral(" will drop ")
                   + lossesText(losses) + QStringLiteral(" that Kelvo doesn't keep."),
        .informative = {},
        .buttons = {QStringLiteral("Save"), QStringLiteral("Save As…"), QStringLiteral("Cancel")},
        .defaultButton = 1,
    });
    if (answer == 1)
        saveAsNamed(format, QFileInfo(opened_->path).completeBaseName() + QStringLiteral(" edited"));
    return answer == 0;
}

bool EditorDocument::confirmOverwrite(const Format format, const QString& path)
{
    const std::optional<FileStamp> now = FileStamp::of(path);
    // A file that is gone holds nothing a save could lose.
    if (!fileStamp_ || !now || *now == *fileStamp_)
        return true;
    const std::optional<int> answer = dialogs_->choose({
        .message = QFileInfo(path).fileName() + QStringLiteral(" was changed by another program since it was opened."),
        .informative = {},
        .buttons = {QStringLiteral("Save Anyway"), QStringLiteral("Save As…"), QStringLiteral("Cancel")},
        .defaultButton = 1,
    });
    if (answer == 1)
        saveAsNamed(format, QFileInfo(path).completeBaseName() + QStringLiteral(" edited"));
    return answer == 0;
}

void EditorDocument::replaceRecord(const QString& path, const QString& record)
{
    const QString file = QFileInfo(path).absoluteFilePath();
    const QString previous = records_.value(file);
    records_.insert(file, record);
    if (!previous.isEmpty() && previous != record && !records_.values().contains(previous))
        QFile::remove(previous);
    removeStaleTemporaries(QFileInfo(record).absolutePath());
}

bool EditorDocument::write(const Format format, const QString& path)
{
    // Another program's changes to the bound file are not replaced unasked.
    const bool overBound = fileURL_ && (*fileURL_ == path || sameFile(*fileURL_, path));
    if (overBound && !confirmOverwrite(format, path))
        return false;
    // The file as read holds more than the document: the first save over it asks.
    const bool overOpened = opened_ && (opened_->path == path || sameFile(opened_->path, path));
    if (overOpened && opened_->losses.any() && !confirmLosses(format))
        return false;
    const QString text = fileText(format);
    if (const std::optional<QString> failure = writeFileAtomically(path, text.toUtf8())) {
        editor_.setMessage(QStringLiteral("Couldn't save: ") + *failure);
        return false;
    }
    if (overBound)
        fileStamp_ = FileStamp::of(path);
    const QFileInfo file(path);
    const bool otherEncoding = overOpened && opened_->encoding;
    QString notice = QStringLiteral("Saved ") + file.fileName() + (otherEncoding ? QStringLiteral(" as UTF-8.") : QStringLiteral("."));
    if (overOpened) {
        // What the file holds now is what was written.
        opened_->losses = {};
        opened_->encoding.reset();
    }
    if (format != Format::txt) {
        setDirty(false);
        // Opening the file again gets the word times back from this record;
        // without it the words are built from the captions alone, so the
        // user hears when it could not be kept.
        if (const std::optional<QByteArray> data = captions_.toJsonData()) {
            const QString record = CaptionFile::wordTimingURL(text);
            if (const std::optional<QString> failure = writeFileAtomically(record, *data))
                notice += QStringLiteral(" Couldn't save the word timing: ") + *failure;
            else
                replaceRecord(path, record);
        }
    }
    editor_.setMessage(notice);
    log(QStringLiteral("Saved ") + file.absoluteFilePath() + QStringLiteral(" (") + QString::number(lines_.size())
        + QStringLiteral(" lines)"));
    if (editor_.onSaved)
        editor_.onSaved();
    return true;
}

QString EditorDocument::fileText(const Format format) const
{
    const CaptionStyle& style = styles_.style();
    const double hold = style.clearAfter;
    const Captions document = captions_.atOnce(Captions::linesAtOnceSetting(), hold);
    switch (format) {
    case Format::srt:
        return document.srtText(style.lines == 1, hold);
    case Format::ass: {
        const std::optional<QString>& source = editor_.sourceURL();
        const QSizeF size = editor_.videoSize();
        return document.assText(style, source ? QFileInfo(*source).fileName() : QStringLiteral("Captions"), assHeader_,
                                hold, size.width(), size.height());
    }
    case Format::txt:
        return document.plainText(hold);
    }
    return {};
}
