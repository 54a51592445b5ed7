#pragma once

#include "captions/caption_file.h"
#include "captions/captions.h"
#include "captions/sidecar_files.h"
#include "editor/editor_dialogs.h"
#include "editor/editor_document.h"
#include "editor/editor_find.h"
#include "editor/editor_opening.h"
#include "editor/editor_playback.h"
#include "editor/editor_playback_timing.h"
#include "editor/editor_thumbnails.h"
#include "editor/editor_timeline_window.h"
#include "editor/editor_video.h"
#include "editor/editor_video_export.h"
#include "editor/video_export_ports.h"
#include "media/playback_clock.h"
#include "platform/raw_enum.h"
#include "transcribe/model_ports.h"

#include <QObject>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class SpellChecker;
class StyleStore;

// The caption editor's one model, the front the screens use: the video being
// edited, the selection, the passing modes (typing, adding, splitting,
// tap-along) and the notice line, and the parts it owns: the caption
// document with its undo steps and saving, opening, playback, the timeline's
// window and thumbnails, finding and spelling, and the video export. Lives
// on the main thread; every published field has a change signal, emitted on
// real changes only.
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

    // Edits the document copy handed to it, a caption addressed by its segment.
    using ChangeRule = std::function<void(Captions& document, const Segment& caption)>;

    // What the model needs of the world outside it; standardEditorPorts()
    // gives the real ones, tests give fakes.
    struct Ports {
        std::unique_ptr<EditorDialogs> dialogs;
        // Probes and converts the videos opened, and gives still pictures;
        // shared with the reads still under way.
        std::shared_ptr<VideoMedia> media;
        // Frames of plays, key frames and timeline thumbnails.
        std::shared_ptr<EditorVideo> video;
        std::unique_ptr<ModelTasks> tasks;
        // Paces the plays and spaces the pictures they hand to the screen.
        std::shared_ptr<PlaybackClock> clock;
        // Saving a video with captions.
        std::unique_ptr<VideoExportPorts> exporting;
        // None: the shared spell checker.
        SpellChecker* spelling = nullptr;
    };

    // Lays captions out with the style of `styles`, read at every edit.
    EditorModel(Ports ports, StyleStore& styles, EditorPlaybackTiming timing = {}, QObject* parent = nullptr);
    ~EditorModel() override;

    EditorDocument& document() { return document_; }
    const EditorDocument& document() const { return document_; }
    EditorOpening& opening() { return opening_; }
    EditorPlayback& playback() { return playback_; }
    const EditorPlayback& playback() const { return playback_; }
    EditorTimelineWindow& timeline() { return timeline_; }
    const EditorTimelineWindow& timeline() const { return timeline_; }
    EditorThumbnails& thumbnails() { return thumbnails_; }
    const EditorThumbnails& thumbnails() const { return thumbnails_; }
    EditorVideoExport& videoExport() { return videoExport_; }
    const EditorVideoExport& videoExport() const { return videoExport_; }
    EditorFind& find() { return find_; }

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
    const std::vector<CaptionFile::SigningSpan>& signing() const { return signing_; }
    // Meant to index `lines`; read the caption through selectedLine().
    std::optional<int> selection() const { return selection_; }
    // Word units of the selected caption picked in the word-timing bar.
    const std::set<int>& pickedWords() const { return pickedWords_; }
    // Where a caption is being added.
    std::optional<double> newAt() const { return newAt_; }
    // Typed for the selected caption and not yet committed.
    const std::optional<QString>& typingText() const { return typingText_; }
    const QString& message() const { return message_; }
    // Progress text while a video opens; the screen shows it instead of the work.
    const std::optional<QString>& loading() const { return loading_; }
    // The caption in the split panel, the word that starts its second part,
    // and the cut time when the playhead sat in a gap between words.
    std::optional<int> splitting() const { return splitting_; }
    int splitAt() const { return splitAt_; }
    std::optional<double> splitTime() const { return splitTime_; }
    const std::optional<TapAlong>& tapAlong() const { return tapAlong_; }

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
    void setTypingText(std::optional<QString> text);
    void setPickedWords(std::set<int> words);
    void setTapAlong(std::optional<TapAlong> tapAlong);
    void setSplitAt(int index);
    void setSplitting(std::optional<int> caption);
    void setMessage(const QString& message);

    // --- Set by opening and saving -------------------------------------------
    void setVideoURL(std::optional<QString> url);
    void setDuration(double duration);
    // The file played (the opened video or its playable copy) and the video
    // the user opened; both set or both unset.
    void setVideo(const std::optional<QString>& played, const std::optional<QString>& source);

    // --- Modes and questions -------------------------------------------------
    // Asks before the document is replaced while it has unsaved changes;
    // true to go on.
    bool confirmReplace();
    // Keeps the selection inside the lines after the document changed.
    void clampSelection();
    // Ends tap-along (keeping the words timed so far as one step) or playback.
    void stop();
    // Leaves tap-along without keeping its work, and closes the split panel.
    void cancelModes();


    // --- Word timing and tap-along -------------------------------------------
    bool showsWordTiming() const;
    // The selected caption's word units, as word ranges counted from its
    // first word, in `document` (none: the current one).
    std::vector<Captions::WordRange> wordUnits(const std::optional<Captions>& document = std::nullopt) const;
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


signals:
    void videoURLChanged();
    void sourceURLChanged();
    void durationChanged();
    void videoSizeChanged();
    void frameRateChanged();
    void signingChanged();
    void selectionChanged();
    void pickedWordsChanged();
    void newAtChanged();
    void typingTextChanged();
    void messageChanged();
    void loadingChanged();
    void splittingChanged();
    void splitAtChanged();
    void splitTimeChanged();
    void tapAlongChanged();

private:
    // Opening replaces the video, its captions and what is shown of them.
    friend class EditorOpening;

    void setSelection(std::optional<int> selection);
    void setNewAt(std::optional<double> time);
    void setSplitTime(std::optional<double> time);
    void setVideoSize(QSizeF size);
    void setFrameRate(double rate);
    void setSigning(std::vector<CaptionFile::SigningSpan> signing);
    void setLoading(std::optional<QString> text);

    // Whether every picked unit is one of `units`.
    bool picksWithin(const std::vector<Captions::WordRange>& units) const;

    Ports ports_;
    StyleStore& styles_;

    std::optional<QString> videoURL_;
    std::optional<QString> sourceURL_;
    double duration_ = 0;
    QSizeF videoSize_{1920, 1080};
    double frameRate_ = 30.0;
    std::vector<CaptionFile::SigningSpan> signing_;
    std::optional<int> selection_;
    std::set<int> pickedWords_;
    std::optional<double> newAt_;
    std::optional<QString> typingText_;
    QString message_;
    std::optional<QString> loading_;
    std::optional<int> splitting_;
    int splitAt_ = 1;
    std::optional<double> splitTime_;
    std::optional<TapAlong> tapAlong_;

    // The document from before a drag of the captions on the video.
    std::optional<Captions> dragBefore_;

    EditorDocument document_;
    EditorOpening opening_;
    EditorTimelineWindow timeline_{*this};
    EditorThumbnails thumbnails_;
    EditorVideoExport videoExport_;
    EditorFind find_;
    // Last, so that a play ends before anything it uses goes.
    EditorPlayback playback_;
};
