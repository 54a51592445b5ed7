#pragma once

#include "captions/caption_file.h"
#include "captions/captions.h"
#include "editor/editor_log.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CaptionsDifference;
class EditorDialogs;
class EditorModel;
class QUndoStack;
class StyleStore;
struct WordChange;

// The caption document being edited and the lines laid out from it, the
// caption file it is bound to, and its undo steps and log: every change is
// one named step on the window's undo stack and one entry in the editor log.
// Lives on the main thread; every published field has a change signal,
// emitted on real changes only.
class EditorDocument final : public QObject {
    Q_OBJECT

public:
    // The opened caption file as it was read: what the first save over it
    // would leave out, which the user is asked about, the encoding it was
    // read in, which the notice of that save names, the file's state then,
    // against which a save checks that no other program changed it, and its
    // word-timing record.
    struct OpenedFile {
        QString path;
        CaptionFile::ScriptLosses losses;
        std::optional<QString> encoding;
        std::optional<FileStamp> stamp;
        QString record;
    };

    // The document of the video `editor` has open, laid out with the style
    // of `styles`, read at every edit.
    EditorDocument(EditorModel& editor, EditorDialogs* dialogs, const StyleStore& styles);
    ~EditorDocument() override;

    const Captions& captions() const { return captions_; }
    // One line per caption, laid out from `captions`; line i has number i.
    const std::vector<Captions::Line>& lines() const { return lines_; }
    bool dirty() const { return dirty_; }
    // The caption file Save writes to (the last one opened or saved as .srt
    // or .ass), its format, and the header kept from an opened .ass file.
    const std::optional<QString>& fileURL() const { return fileURL_; }
    std::optional<CaptionFile::Format> fileFormat() const { return fileFormat_; }
    const std::optional<QString>& assHeader() const { return assHeader_; }

    // Lays the lines out again after every change.
    void setCaptions(Captions captions);
    void setDirty(bool dirty);
    // Recomputes `lines` from the document with the style's hold.
    void relayout();
    // How long a caption stays after its last word, in the style.
    double hold() const;
    // Binds the document to a caption file read as `opened` (none: to none),
    // keeping its .ass header.
    void bindOpened(const std::optional<OpenedFile>& opened, std::optional<CaptionFile::Format> format,
                    std::optional<QString> assHeader);

    // --- Undo steps and the editor log ---------------------------------------
    // The window's undo stack, held weakly; none: changes are not undoable.
    void setUndoStack(QUndoStack* stack);
    void clearUndoHistory();
    // Makes the change, when it changes anything, one undo step named
    // `action`: lays the lines out, marks the document unsaved, writes the
    // edit entry and keeps the selection inside the lines.
    void apply(const QString& action, const std::function<void(Captions&)>& change);
    void apply(const QString& action, Captions document);
    // The steps registered while `actions` run undo and redo together, named
    // after the last: one user action that commits the typed text and then
    // changes the caption is one step.
    void asOneStep(const std::function<void()>& actions);
    // Makes the change from `before` to the document, already made and laid
    // out without a step, one step named `action`; false when there is none.
    bool keepAsStep(const QString& action, const Captions& before);
    // Makes the words timed by tap-along one step.
    void commitTaps(Captions work);
    void log(const QString& text);
    void logEdit(const QString& text, std::optional<int> selection, const std::vector<Captions::Line>& oldLines,
                 const std::vector<Captions::Line>& newLines);
    static QString removedNeverShownMessage(int count);

    // --- Saving caption files ------------------------------------------------
    void save();
    void saveAs(CaptionFile::Format format);
    // True when the caption file was written.
    bool write(CaptionFile::Format format, const QString& path);
    // Save As with the name the panel proposes, without its extension.
    void saveAsNamed(CaptionFile::Format format, const QString& base);
    // Whether a save over the opened file may leave out what it can't keep;
    // "Save As…" saves elsewhere instead.
    bool confirmLosses(CaptionFile::Format format);
    // Whether a save may replace the bound file at `path` although another
    // program changed it since it was read or written here; "Save As…"
    // saves elsewhere instead.
    bool confirmOverwrite(CaptionFile::Format format, const QString& path);
    QString fileText(CaptionFile::Format format) const;

signals:
    void captionsChanged();
    void linesChanged();
    void dirtyChanged();
    // The bound caption file or its format changed (and with them the title).
    void fileChanged();

private:
    class UndoStep;

    void bindFile(const std::optional<QString>& path, std::optional<CaptionFile::Format> format);
    bool hasColoredWord() const;
    // The caption file's new word-timing record takes the place of its
    // previous one, which is deleted unless another file's text has it too.
    void replaceRecord(const QString& path, const QString& record);
    // After the document was replaced by one that differs from it: lays out
    // again only the captions the change reaches when it changed words only.
    void captionsReplaced(const std::optional<WordChange>& change);
    // Ends a running tap-along, keeping its taps, and gives the document
    // `edited` with its change made on top of them when the two touch
    // different words.
    Captions afterTapAlong(Captions edited);
    // Registers the step that turns the current document back into the one
    // before, and writes its entry to the editor log; `selected` and
    // `oldLines` are the selection and lines before the change.
    void registerStep(const QString& action, CaptionsDifference back, std::optional<int> selected,
                      const std::vector<Captions::Line>& oldLines);
    // Makes the drag of the captions on the video so far, when one is under
    // way, a step before the change about to be made.
    void keepDragSoFar();
    // Undo and redo: swaps the step's document in.
    void restore(UndoStep& step, bool undoing);
    // Undos and redos that came while tap-along ran act only after the taps
    // became their own step: the stack is moved back over them, the taps are
    // committed, and they are made again in turn (a redo finds nothing left
    // to redo, as after any new step).
    void replayPassedSteps();
    // Where on the stack the step lies, itself or in a group of steps.
    int placeOnStack(const UndoStep& step) const;

    EditorModel& editor_;
    EditorDialogs* const dialogs_;
    const StyleStore& styles_;
    EditorLog editorLog_;

    Captions captions_;
    std::vector<Captions::Line> lines_;
    double linesHold_ = 0;  // the hold `lines` were laid out with
    bool dirty_ = false;
    std::optional<QString> fileURL_;
    std::optional<CaptionFile::Format> fileFormat_;
    std::optional<QString> assHeader_;
    std::optional<OpenedFile> opened_;
    // The bound file as it was last read or written here.
    std::optional<FileStamp> fileStamp_;
    // Each caption file's word-timing record as last read or written here,
    // by the file's absolute path.
    QHash<QString, QString> records_;

    QPointer<QUndoStack> undoStack_;
    // Counts the stacks handed over: a step of an earlier stack was made
    // against documents the current one has since changed.
    quint64 stackGeneration_ = 0;
    // Steps of an open asOneStep, registered together when it closes.
    int stepGroupDepth_ = 0;
    std::vector<std::unique_ptr<UndoStep>> groupedSteps_;
    // Set while an undo or redo swaps the document.
    bool restoring_ = false;
    // The undos and redos the stack made from when tap-along or a drag of
    // the captions ran until the drag and the taps are steps of their own,
    // left unswapped meanwhile; cleared when the first step passed over is
    // deleted.
    struct PassedSteps {
        UndoStep* first = nullptr;
        int index = 0;     // the stack's index before them
        int lastPlace = 0;  // where on the stack the last one passed over lies
        std::vector<bool> undoing;  // one per undo or redo, in turn
        std::optional<Captions> taps;
    };
    std::optional<PassedSteps> passedSteps_;
    // Set while the stack moves the passed-over step back.
    bool replaying_ = false;
};
