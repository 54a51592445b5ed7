#include "editor/editor_model.h"

#include "captions/style_store.h"
#include "platform/atomic_file.h"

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

bool EditorModel::hasColoredWord() const
{
    return std::ranges::any_of(captions_.words, [](const Word& word) { return word.a && word.a->color; });
}

void EditorModel::save()
{
    // The words tapped so far belong in the file.
    finishTapAlong();
    if (fileURL_ && (fileFormat_ == Format::srt || fileFormat_ == Format::ass)) {
        write(*fileFormat_, *fileURL_);
        return;
    }
    saveAs(hasColoredWord() ? Format::ass : Format::srt);
}

void EditorModel::saveAs(const Format format)
{
    finishTapAlong();
    if (format == Format::srt && hasColoredWord()) {
        const std::optional<int> answer = ports_.dialogs->choose({
            .message = QStringLiteral("Colors aren't kept in .srt files"),
            .informative = QStringLiteral("Some lines have their own color. Save as .ass to keep the colors."),
            .buttons = {QStringLiteral("Save as .ass…"), QStringLiteral("Save as .srt…"), QStringLiteral("Cancel")},
        });
        if (answer == 0)
            saveAs(Format::ass);
        if (answer != 1)
            return;
    }
    const std::optional<QString> named = fileURL_ ? fileURL_ : sourceURL_;
    const QString base = named ? QFileInfo(*named).completeBaseName() : QStringLiteral("Captions");
    const std::optional<QString> folder = named ? std::optional(QFileInfo(*named).absolutePath()) : std::nullopt;
    const QString extension = rawText(CaptionFile::formats, format);
    const CaptionFile::ReplacePrompt askReplace = [this](const CaptionFile::ReplaceQuestion& question) {
        return ports_.dialogs->askReplace(question);
    };
    const std::optional<QString> chosen = CaptionFile::confirmedSaveURL(
        ports_.dialogs->chooseSaveFile(base + u'.' + extension, folder, extension), askReplace);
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
}

bool EditorModel::write(const Format format, const QString& path)
{
    const QString text = fileText(format);
    if (const std::optional<QString> failure = writeFileAtomically(path, text.toUtf8())) {
        setMessage(QStringLiteral("Couldn't save: ") + *failure);
        return false;
    }
    const QFileInfo file(path);
    QString notice = QStringLiteral("Saved ") + file.fileName() + u'.';
    if (format != Format::txt) {
        setDirty(false);
        // Opening the file again gets the word times back from this record;
        // without it the words are built from the captions alone, so the
        // user hears when it could not be kept.
        if (const std::optional<QByteArray> data = captions_.toJsonData())
            if (const std::optional<QString> failure = writeFileAtomically(CaptionFile::wordTimingURL(text), *data))
                notice += QStringLiteral(" Couldn't save the word timing: ") + *failure;
    }
    setMessage(notice);
    log(QStringLiteral("Saved ") + file.absoluteFilePath() + QStringLiteral(" (") + QString::number(lines_.size())
        + QStringLiteral(" lines)"));
    if (onSaved)
        onSaved();
    return true;
}

QString EditorModel::fileText(const Format format) const
{
    const CaptionStyle& style = styles_.style();
    const double hold = style.clearAfter;
    const Captions document = captions_.atOnce(Captions::linesAtOnceSetting(), hold);
    switch (format) {
    case Format::srt:
        return document.srtText(style.lines == 1, hold);
    case Format::ass:
        return document.assText(style, sourceURL_ ? QFileInfo(*sourceURL_).fileName() : QStringLiteral("Captions"),
                                assHeader_, hold, videoSize_.width(), videoSize_.height());
    case Format::txt:
        return document.plainText(hold);
    }
    return {};
}
