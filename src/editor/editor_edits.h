#pragma once

#include "captions/captions.h"
#include "platform/raw_enum.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

class EditorModel;

// The edits the screens make to the captions: adding, typing and deleting,
// times, splitting and joining, attributes and placement. Each is one undo
// step named as the user sees it; times are display times.
class EditorEdits final {
public:
    // Which captions "Shift Times" moves, in the order the panel lists them.
    enum class ShiftScope { all, selectedOnward, selected };
    static constexpr std::array<RawCase<ShiftScope>, 3> shiftScopes{{
        {ShiftScope::all, u"All captions"},
        {ShiftScope::selectedOnward, u"Selected caption and after"},
        {ShiftScope::selected, u"Selected caption only"},
    }};

    explicit EditorEdits(EditorModel& editor);

    // --- Adding, typing and deleting -----------------------------------------
    void newCaption();
    void newAtPlayhead();
    void addCaption(const QString& text);
    // A text without words deletes the caption.
    void commitText(int index, const QString& text);
    void deleteSelected();
    void deleteCaptions(const QString& action, const Segment& caption);

    // --- Times of the selected caption ---------------------------------------
    void setStart(double start);
    void setEnd(double end);
    // The end `length` after the start, the shortest caption at least.
    void setLength(double length);
    // Moves the start or the end by a small step: -1 earlier, +1 later.
    void nudgeStart(int direction);
    void nudgeEnd(int direction);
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
    // None: the style's colour.
    void setColor(const std::optional<QString>& color);
    void setSigner(const std::optional<QString>& name);
    void setSignerColor(const QString& action, const QString& name, const std::optional<QString>& color);
    void setShowNames(const QString& action, bool show);
    void setPosition(const QString& action, Captions::Position position, std::optional<double> height);
    // A live drag of the captions on the video: every change moves them,
    // and the drag's end makes the whole drag one step.
    void dragCaptions(double height);
    void endMoveCaptions();
    // A drag of the captions on the video is under way.
    bool movingCaptions() const { return dragBefore_.has_value(); }

private:
    // Edits the document copy handed to it, a caption addressed by its segment.
    using ChangeRule = std::function<void(Captions& document, const Segment& caption)>;

    // One step on the selected caption; nothing without a selection.
    void editSelected(const QString& action, const ChangeRule& rule);

    EditorModel& editor_;
    // The document from before a drag of the captions on the video.
    std::optional<Captions> dragBefore_;
};
