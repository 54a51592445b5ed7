#pragma once

#include "captions/caption_file.h"
#include "captions/captions.h"
#include "captions/sidecar_files.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_log.h"
#include "editor/editor_playback_timing.h"
#include "editor/editor_video.h"
#include "editor/ffmpeg_editor_video.h"
#include "editor/video_export_ports.h"
#include "media/shown_size.h"
#include "platform/raw_enum.h"
#include "platform/serial_queue.h"
#include "transcribe/model_ports.h"
#include "transcribe/standard_model_ports.h"
#include "transcribe/video_item.h"

#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <vector>

class CaptionsDifference;
class SpellChecker;
struct WordChange;
class QUndoStack;
class StyleStore;
class VideoExportRun;
class VideoPlayer;

// The caption editor's one model: the video being edited, its caption
// document and the lines laid out from it, the selection, the timeline's
// window, playback, the passing modes (typing, adding, splitting, tap-along),
// the notice line and the bookkeeping of saving, exporting and thumbnails.
// Every change of the document is one named step on the window's undo stack
// and one entry in the editor log. Lives on the main thread; every published
// field has a change signal, emitted on real changes only.
class EditorModel final : public QObject {
    Q_OBJECT

public:
    // Which captions "Shift Times" moves, in the order the panel lists them.
    enum class ShiftScope { all, selectedOnward, selected };
    static constexpr std::array<RawCase<ShiftScope>, 3> shiftScopes{{
        {ShiftScope::all, u"All captions"},
        {ShiftScope::selectedOnward, u"Selected caption and after"},
        {ShiftScope::selected, u"Selected caption only"},
    }};

    // Tap-along timing in progress: the caption, the next word unit to time
    // and the working copy of the document.
    struct TapAlong {
        int line = 0;
        int next = 0;
        Captions work;

        friend bool operator==(const TapAlong&, const TapAlong&) = default;
    };

    // A thumbnail waiting to be made for the timeline.
    struct ThumbRequest {
        QString key;
        double time = 0;
    };

    // Edits the document copy handed to it, a caption addressed by its segment.
    using ChangeRule = std::function<void(Captions& document, const Segment& caption)>;

    // What the model needs of the world outside it; the window gives the
    // real ones, tests give fakes.
    struct Ports {
        std::unique_ptr<EditorDialogs> dialogs;
        // Probes and converts the videos opened, and gives still pictures;
        // shared with the reads still under way.
        std::shared_ptr<VideoMedia> media = std::make_shared<FFmpegVideoMedia>();
        // Frames of plays, key frames and timeline thumbnails.
        std::shared_ptr<EditorVideo> video = std::make_shared<FFmpegEditorVideo>();
        std::unique_ptr<ModelTasks> tasks = std::make_unique<PooledModelTasks>();
        // Paces the plays and spaces the pictures they hand to the screen.
        std::shared_ptr<PlaybackClock> clock = std::make_shared<SteadyPlaybackClock>();
        // Saving a video with captions; none: FFmpeg and the desktop.
        std::unique_ptr<VideoExportPorts> exporting;
        // None: the shared spell checker.
        SpellChecker* spelling = nullptr;
    };

    // Lays captions out with the style of `styles`, read at every edit.
    EditorModel(Ports ports, StyleStore& styles, EditorPlaybackTiming timing = {}, QObject* parent = nullptr);
    ~EditorModel() override;

    // Called after each successful save; set by the application at launch.
    std::function<void()> onSaved;

    // --- Published fields (times in seconds; display times unless noted) ---
    // The file played (the opened file or its playable copy) and the file the
    // user opened; both set or both unset.
    const std::optional<QString>& videoURL() const { return videoURL_; }
    const std::optional<QString>& sourceURL() const { return sourceURL_; }
    double duration() const { return duration_; }
    QSizeF videoSize() const { return videoSize_; }
    double frameRate() const { return frameRate_; }
    const Captions& captions() const { return captions_; }
    // One line per caption, laid out from `captions`; line i has number i.
    const std::vector<Captions::Line>& lines() const { return lines_; }
    const std::vector<CaptionFile::SigningSpan>& signing() const { return signing_; }
    // Meant to index `lines`; read the caption through selectedLine().
    std::optional<int> selection() const { return selection_; }
    // Word units of the selected caption picked in the word-timing bar.
    const std::set<int>& pickedWords() const { return pickedWords_; }
    // Where a caption is being added.
    std::optional<double> newAt() const { return newAt_; }
    // Typed for the selected caption and not yet committed.
    const std::optional<QString>& typingText() const { return typingText_; }
    bool dirty() const { return dirty_; }
    const QString& message() const { return message_; }
    // Progress text while a video opens; the screen shows it instead of the work.
    const std::optional<QString>& loading() const { return loading_; }
    // The caption in the split panel, the word that starts its second part,
    // and the cut time when the playhead sat in a gap between words.
    std::optional<int> splitting() const { return splitting_; }
    int splitAt() const { return splitAt_; }
    std::optional<double> splitTime() const { return splitTime_; }
    const std::optional<TapAlong>& tapAlong() const { return tapAlong_; }
    double playhead() const { return playhead_; }
    // Null when there is none.
    const QImage& frame() const { return frame_; }
    bool playing() const { return playing_; }
    bool playingCaption() const { return playingCaption_; }
    // Playback was asked for and its first picture is not shown yet.
    bool starting() const { return starting_; }
    // The timeline's window.
    double viewStart() const { return viewStart_; }
    double span() const { return span_; }
    // 0 to 1 while a video with captions is being saved.
    std::optional<double> exportProgress() const { return exportProgress_; }
    const std::optional<QString>& exportError() const { return exportError_; }
    const QHash<QString, QImage>& thumbs() const { return thumbs_; }

    // The caption file Save writes to (the last one opened or saved as .srt
    // or .ass), its format, and the header kept from an opened .ass file.
    const std::optional<QString>& fileURL() const { return fileURL_; }
    std::optional<CaptionFile::Format> fileFormat() const { return fileFormat_; }
    const std::optional<QString>& assHeader() const { return assHeader_; }

    // --- Derived values ----------------------------------------------------
    bool hasVideo() const { return videoURL_.has_value(); }
    // The caption file's name, else the video's name without its
    // extension, else "Captions".
    QString title() const;
    std::optional<Captions::Line> selectedLine() const;
    // What a list row or timeline block shows: the typed text on the
    // selected line, the line's own text elsewhere.
    QString displayText(const Captions::Line& line) const;

    // --- Set by the screens --------------------------------------------------
    // The window's undo stack, held weakly; none: changes are not undoable.
    void setUndoStack(QUndoStack* stack);
    void setTypingText(std::optional<QString> text);
    void setPickedWords(std::set<int> words);
    void setTapAlong(std::optional<TapAlong> tapAlong);
    void setSplitAt(int index);
    void setSplitting(std::optional<int> caption);
    void setMessage(const QString& message);
    // The play under way plays the selected caption (its button shows pause).
    void setPlayingCaption(bool playingCaption);
    // The timeline's window; the timeline keeps the start inside the video.
    void setViewStart(double start);
    void setSpan(double span);

    // --- Set by opening and saving -------------------------------------------
    void setVideoURL(std::optional<QString> url);
    // Lays the lines out again after every change.
    void setCaptions(Captions captions);
    void setDirty(bool dirty);
    void setDuration(double duration);
    // The file played (the opened video or its playable copy) and the video
    // the user opened; both set or both unset.
    void setVideo(const std::optional<QString>& played, const std::optional<QString>& source);

    // --- Modes and questions -------------------------------------------------
    // Recomputes `lines` from the document with the style's hold.
    void relayout();
    // Asks before the document is replaced while it has unsaved changes;
    // true to go on.
    bool confirmReplace();
    // Ends tap-along (keeping the words timed so far as one step) or playback.
    void stop();
    // Leaves tap-along without keeping its work, and closes the split panel.
    void cancelModes();
    void resetThumbs();

    // --- Playback and still frames -------------------------------------------
    // From the playhead when `from` is none (from 0 when it stands at the
    // end), to the end of the video when `until` is none; `finish` runs when
    // the play ends on its own, not when it is stopped or replaced.
    void play(std::optional<double> from, std::optional<double> until, double rate,
              std::function<void()> finish = {});
    void playCaption();
    // Stops a play; otherwise plays the selected caption, from the playhead
    // when it stands inside it, or the video when none is selected.
    void togglePlay();
    // Moves the playhead, ending playback and tap-along first, and shows a
    // quick picture there, then the exact frame once the playhead rests.
    void seek(double time);
    // Negative: back.
    void jumpToKeyframe(int direction);
    // To the previous or next caption start or end; 0 does nothing.
    void jumpToEdge(int direction);
    // Moves the timeline's window by a third of its width.
    void pageView(int direction);
    // The size in device pixels the screen paints played frames at; plays
    // scale their pictures to it (up to their own bound). Any thread.
    void setShownFrameSize(QSize size) { shownFrameSize_->set(size); }

    // --- Word timing and tap-along -------------------------------------------
    bool showsWordTiming() const;
    // The selected caption's word units, as word ranges counted from its
    // first word, in `document` (none: the current one).
    std::vector<Captions::WordRange> wordUnits(const std::optional<Captions>& document = std::nullopt) const;
    void zoomToSelection();
    // `word` counts from the caption's first word; `time` is a display time.
    void moveWord(int line, int word, double time);
    void togglePick(int unit);
    void showTogether();
    void showOneByOne();
    // "New Screen" or "Same Screen" on the one picked unit.
    void toggleNewScreen();
    bool pickedStartsScreen() const;
    void setWordsOneByOne(const QString& action, const Captions::Line& line, bool oneByOne, double hold);
    // Plays the selected caption at half speed; each tapWord() times the
    // next word unit at the playhead.
    void startTapAlong();
    void tapWord();
    void finishTapAlong();

    // --- Timeline thumbnails -------------------------------------------------
    // The picture for the timeline's slot `key`; null while it is being made,
    // after asking for it once.
    QImage thumbnail(const QString& key, double time);
    void startThumbWorker();

    // --- Undo steps and the editor log ---------------------------------------
    // Makes the change, when it changes anything, one undo step named
    // `action`: lays the lines out, marks the document unsaved, writes the
    // edit entry and keeps the selection inside the lines.
    void apply(const QString& action, const std::function<void(Captions&)>& change);
    void apply(const QString& action, Captions document);
    // The steps registered while `actions` run undo and redo together, named
    // after the last: one user action that commits the typed text and then
    // changes the caption is one step.
    void asOneStep(const std::function<void()>& actions);
    void log(const QString& text);
    void logEdit(const QString& text, std::optional<int> selection, const std::vector<Captions::Line>& oldLines,
                 const std::vector<Captions::Line>& newLines);
    static QString removedNeverShownMessage(int count);

    // --- Opening captions and videos (editor_model_open.cpp) -------------------
    // Asks before replacing unsaved captions, then opens what the user picks.
    void openPanel();
    // Pairs the files into one caption file and one video, finds or asks for
    // a missing partner and loads them. `confirmed`: the caller has already
    // asked before replacing unsaved captions.
    void open(const QStringList& paths, bool confirmed);
    static std::optional<QString> siblingVideo(const QString& captionFile);
    static std::optional<QString> siblingCaptions(const QString& video);
    std::optional<QString> askForVideo(const QString& captionFile);
    // Reads the caption file, then probes (and when needed converts) the
    // video off the main thread; the newest load replaces the editor's
    // video and captions in one go, an older one is dropped.
    void load(const QString& video, const std::optional<QString>& captionFile);
    // Sets `frameRate` from the video when the file states a rate.
    void probeFrameRate();
    // Takes a finished transcription over: its video, captions and signing.
    void openTranscription(const VideoItem& item, Captions captions, std::vector<CaptionFile::SigningSpan> signing,
                           double end);

    // --- Saving caption files (editor_model_save.cpp) --------------------------
    void save();
    void saveAs(CaptionFile::Format format);
    // True when the caption file was written.
    bool write(CaptionFile::Format format, const QString& path);
    // Save As with the name the panel proposes, without its extension.
    void saveAsNamed(CaptionFile::Format format, const QString& base);
    // Whether a save over the opened file may leave out what it can't keep;
    // "Save As…" saves elsewhere instead.
    bool confirmLosses(CaptionFile::Format format);
    QString fileText(CaptionFile::Format format) const;

    // --- Selection -----------------------------------------------------------
    // An index outside the lines clears the selection.
    void select(std::optional<int> index, bool seek);
    void selectAt(double time);
    // -1 the previous caption, +1 the next.
    void selectAdjacent(int step);

    // --- Adding, typing and deleting -----------------------------------------
    void newCaption();
    void newAtPlayhead();
    void addCaption(const QString& text);
    // A text without words deletes the caption.
    void commitText(int index, const QString& text);
    void deleteSelected();
    void deleteCaptions(const QString& action, const Segment& caption);

    // --- Times ---------------------------------------------------------------
    void editSelected(const QString& action, const ChangeRule& rule, const Captions::Line& line);
    static void changeStartEdit(Captions& document, const Segment& caption, double start, double hold);
    static void changeEndEdit(Captions& document, const Segment& caption, double end, double duration, double hold);
    void setEnd(double end);
    // For the timeline's drags: "Change Start", "Move Caption" or "Change End".
    void commitDrag(int index, const QString& action, double start, double end);
    // A negative amount moves earlier.
    void shiftTimes(ShiftScope scope, double amount);

    // --- Splitting and joining -----------------------------------------------
    void splitAtPlayhead();
    // Opens the split panel on the selected caption.
    void beginSplit();
    void finishSplit(int index, int splitAt);
    void joinWithNext();

    // --- Caption attributes and placement ------------------------------------
    static void colorEdit(Captions& document, const Segment& caption, const std::optional<QString>& color);
    void setSigner(const std::optional<QString>& name);
    void setSignerColor(const QString& action, const QString& name, const std::optional<QString>& color);
    void setShowNames(const QString& action, bool show);
    void setPosition(const QString& action, Captions::Position position, std::optional<double> height);
    // A live drag of the captions on the video: every change moves them,
    // and the drag's end makes the whole drag one step.
    void dragCaptions(double height);
    void endMoveCaptions();

    // --- Find, replace and spelling ----------------------------------------
    // Selects the next caption holding the text, ignoring case, the
    // selected one last; says so when none does.
    void findNext(const QString& text);
    // One undo step named `action`; `count` gets the number of replacements.
    void replaceAll(const QString& action, const QString& find, const QString& replacement, int& count);
    // Whether the caption text has a misspelt word; answers are cached per text.
    bool isTypo(const QString& text);
    int typoCount();
    // Selects the next caption with a misspelt word, asking afresh for each.
    void nextTypo();
    // Forgets the cached answers, as when a caption is loaded for typing.
    void clearTypoCache();
    // The spell checker the model judges captions with; the screens underline with it too.
    SpellChecker& spelling() const;

    // --- Saving a video with captions --------------------------------------
    // Asks where, then saves a copy of the video with the captions drawn in,
    // showing its progress; one save at a time.
    void exportVideo();

signals:
    void videoURLChanged();
    void sourceURLChanged();
    void durationChanged();
    void videoSizeChanged();
    void frameRateChanged();
    void captionsChanged();
    void linesChanged();
    void signingChanged();
    void selectionChanged();
    void pickedWordsChanged();
    void newAtChanged();
    void typingTextChanged();
    void dirtyChanged();
    void messageChanged();
    void loadingChanged();
    void splittingChanged();
    void splitAtChanged();
    void splitTimeChanged();
    void tapAlongChanged();
    void playheadChanged();
    void frameChanged();
    void playingChanged();
    void playingCaptionChanged();
    void startingChanged();
    void viewStartChanged();
    void spanChanged();
    void exportProgressChanged();
    void exportErrorChanged();
    void thumbsChanged();
    // The bound caption file or its format changed (and with them `title`).
    void fileChanged();

private:
    class UndoStep;

    void setSelection(std::optional<int> selection);
    void setNewAt(std::optional<double> time);
    void setSplitTime(std::optional<double> time);
    void setPlayhead(double time);
    void setPlaying(bool playing);
    void setStarting(bool starting);
    void setThumbs(QHash<QString, QImage> thumbs);
    void setVideoSize(QSizeF size);
    void setFrameRate(double rate);
    void setSigning(std::vector<CaptionFile::SigningSpan> signing);
    void setLoading(std::optional<QString> text);
    void bindFile(const std::optional<QString>& path, std::optional<CaptionFile::Format> format);

    // Opening: a probed video, and the steps of a load numbered `load`.
    struct OpenedVideo {
        QString played;  // the file itself or its playable copy
        QString source;  // the file the user opened
        VideoPlayer::Probe probe;  // of `played`
    };
    using LoadedFile = std::shared_ptr<const CaptionFile::Loaded>;
    void offMain(std::function<ModelTasks::Continuation()> work);
    void convertVideo(quint64 load, const QString& video, const QString& reason,
                      const std::optional<QString>& captionFile, const LoadedFile& loaded);
    void loadFailed(quint64 load, const QString& error);
    void finishLoad(quint64 load, const OpenedVideo& video, const std::optional<QString>& captionFile,
                    const LoadedFile& loaded);
    void frameRateFound(std::optional<double> rate);
    void clearUndoHistory();
    bool hasColoredWord() const;
    void setFrame(const QImage& frame);

    // The frame, start and end notices of the play `generation`; they count
    // only while that play is the current one.
    bool isCurrentPlay(quint64 generation) const;
    void showPlayedFrame(quint64 generation, const QImage& picture, double time);
    void playStarted(quint64 generation);
    void playEnded(quint64 generation, std::optional<double> until, const std::function<void()>& finish);
    void showStillFrame(const QString& path, double time);
    void showExactFrame(const std::stop_source& task, const QString& path, double time);
    // Ends a running tap-along, keeping its taps, and gives the document
    // `edited` with its change made on top of them when the two touch
    // different words.
    Captions afterTapAlong(Captions edited);
    // Makes the words timed by tap-along one step.
    void commitTaps(Captions work);
    // Undos and redos that came while tap-along ran act only after the taps
    // became their own step: the stack is moved back over them, the taps are
    // committed, and they are made again in turn (a redo finds nothing left
    // to redo, as after any new step).
    void replayPassedSteps();
    // Where on the stack the step lies, itself or in a group of steps.
    int placeOnStack(const UndoStep& step) const;
    // Whether every picked unit is one of `units`.
    bool picksWithin(const std::vector<Captions::WordRange>& units) const;
    void makeNextThumb(const std::stop_source& worker, const QString& path, std::shared_ptr<ThumbnailMaker> maker);
    void endThumbWorker(const std::stop_source& worker);

    double hold() const;
    // After the document was replaced by one that differs from it: lays out
    // again only the captions the change reaches when it changed words only.
    void captionsReplaced(const std::optional<WordChange>& change);
    // The first line, from the one after the selection round to the
    // selected one, that matches.
    std::optional<int> firstAfterSelection(const std::function<bool(const Captions::Line&)>& matches) const;
    VideoExportPorts& exportPorts();
    void setExportProgress(std::optional<double> fraction);
    void setExportError(std::optional<QString> sentence);
    void exportFinished(const QString& name, const std::optional<QString>& failure);
    // Keeps the selection inside the lines after the document changed.
    void clampSelection();
    // Registers the step that turns the current document back into the one
    // before, and writes its entry to the editor log; `selected` and
    // `oldLines` are the selection and lines before the change.
    void registerStep(const QString& action, CaptionsDifference back, std::optional<int> selected,
                      const std::vector<Captions::Line>& oldLines);
    // Undo and redo: swaps the step's document in.
    void restore(UndoStep& step, bool undoing);

    Ports ports_;
    StyleStore& styles_;
    const EditorPlaybackTiming timing_;
    EditorLog editorLog_;

    std::optional<QString> videoURL_;
    std::optional<QString> sourceURL_;
    double duration_ = 0;
    QSizeF videoSize_{1920, 1080};
    double frameRate_ = 30.0;
    Captions captions_;
    std::vector<Captions::Line> lines_;
    double linesHold_ = 0;  // the hold `lines` were laid out with
    std::vector<CaptionFile::SigningSpan> signing_;
    std::optional<int> selection_;
    std::set<int> pickedWords_;
    std::optional<double> newAt_;
    std::optional<QString> typingText_;
    bool dirty_ = false;
    QString message_;
    std::optional<QString> loading_;
    std::optional<int> splitting_;
    int splitAt_ = 1;
    std::optional<double> splitTime_;
    std::optional<TapAlong> tapAlong_;
    double playhead_ = 0;
    QImage frame_;
    bool playing_ = false;
    bool playingCaption_ = false;
    bool starting_ = false;
    double viewStart_ = 0;
    double span_ = 30.0;
    std::optional<double> exportProgress_;
    std::optional<QString> exportError_;
    QHash<QString, QImage> thumbs_;

    // The caption file last opened or saved (the target of Save), its
    // format, and the header kept from an opened .ass file.
    std::optional<QString> fileURL_;
    std::optional<CaptionFile::Format> fileFormat_;
    std::optional<QString> assHeader_;
    // The opened caption file as it was read: what the first save over it
    // would leave out, which the user is asked about, and the encoding it was
    // read in, which the notice of that save names.
    struct OpenedFile {
        QString path;
        CaptionFile::ScriptLosses losses;
        std::optional<QString> encoding;
    };
    std::optional<OpenedFile> opened_;
    // Every load gets the next number; only the newest may apply its result.
    quint64 loadGeneration_ = 0;
    QPointer<QUndoStack> undoStack_;
    // Counts the stacks handed over: a step of an earlier stack was made
    // against documents the current one has since changed.
    quint64 stackGeneration_ = 0;
    // Steps of an open asOneStep, registered together when it closes.
    int stepGroupDepth_ = 0;
    std::vector<std::unique_ptr<UndoStep>> groupedSteps_;
    // Set while an undo or redo swaps the document.
    bool restoring_ = false;
    // The undos and redos the stack made from when tap-along ran until the
    // taps are a step of their own, left unswapped meanwhile; cleared when
    // the first step passed over is deleted.
    struct PassedSteps {
        UndoStep* first = nullptr;
        int index = 0;     // the stack's index before them
        int lastPlace = 0;  // where on the stack the last one passed over lies
        std::vector<bool> undoing;  // one per undo or redo, in turn
        Captions taps;
    };
    std::optional<PassedSteps> passedSteps_;
    // Set while the stack moves the passed-over step back.
    bool replaying_ = false;
    std::shared_ptr<VideoPlayer> player_;
    // Counts the plays: a notice of an earlier one comes too late.
    quint64 playGeneration_ = 0;
    // Cancels the task making the picture at the playhead.
    std::optional<std::stop_source> frameTask_;
    QHash<QString, bool> typoCache_;
    // The document from before a drag of the captions on the video.
    std::optional<Captions> dragBefore_;
    std::vector<ThumbRequest> thumbQueue_;
    std::optional<std::stop_source> thumbWorker_;
    QSet<QString> thumbAsked_;
    // The save of a video with captions under way.
    std::unique_ptr<VideoExportRun> exportRun_;
    // Shared with the thread of each play.
    std::shared_ptr<ShownSize> shownFrameSize_ = std::make_shared<ShownSize>();

    // Last, so that its thread ends before anything a play uses goes.
    SerialQueue playQueue_{QStringLiteral("editor.play")};
};
