#pragma once

#include "captions/caption_file.h"
#include "captions/captions.h"
#include "captions/sidecar_files.h"
#include "editor/editor_document.h"
#include "editor/editor_edits.h"
#include "editor/editor_find.h"
#include "editor/editor_opening.h"
#include "editor/editor_playback.h"
#include "editor/editor_playback_timing.h"
#include "editor/editor_ports.h"
#include "editor/editor_thumbnails.h"
#include "editor/editor_timeline_window.h"
#include "editor/editor_video_export.h"
#include "editor/editor_word_timing.h"

#include <QObject>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>
#include <set>
#include <vector>

class StyleStore;

// The caption editor's one model, the front the screens use: the video being
// edited, the selection, the passing modes (typing, adding, splitting,
// tap-along) and the notice line, and the parts it owns: the caption
// document with its undo steps and saving, the edits the screens make, word
// timing, opening, playback, the timeline's window and thumbnails, finding
// and spelling, and the video export. Lives on the main thread; every
// published field has a change signal, emitted on real changes only.
class EditorModel final : public QObject {
    Q_OBJECT

public:
    using Ports = EditorPorts;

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
    EditorEdits& edits() { return edits_; }
    EditorWordTiming& wordTiming() { return wordTiming_; }
    const EditorWordTiming& wordTiming() const { return wordTiming_; }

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

    // --- Selection -----------------------------------------------------------
    // An index outside the lines clears the selection.
    void select(std::optional<int> index, bool seek);
    void selectAt(double time);
    // -1 the previous caption, +1 the next.
    void selectAdjacent(int step);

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
    // Opening replaces the video, its captions and what is shown of them;
    // edits move the selection and the passing modes with the captions.
    friend class EditorOpening;
    friend class EditorEdits;

    void setSelection(std::optional<int> selection);
    void setNewAt(std::optional<double> time);
    void setSplitTime(std::optional<double> time);
    void setVideoSize(QSizeF size);
    void setFrameRate(double rate);
    void setSigning(std::vector<CaptionFile::SigningSpan> signing);
    void setLoading(std::optional<QString> text);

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

    EditorDocument document_;
    EditorOpening opening_;
    EditorTimelineWindow timeline_{*this};
    EditorThumbnails thumbnails_;
    EditorVideoExport videoExport_;
    EditorFind find_;
    EditorEdits edits_{*this};
    EditorWordTiming wordTiming_{*this};
    // Last, so that a play ends before anything it uses goes.
    EditorPlayback playback_;
};
