#pragma once

#include "captions/captions.h"

#include <QString>

#include <optional>
#include <vector>

class EditorModel;

// Tap-along timing in progress: the caption, the next word unit to time and
// the working copy of the document.
struct TapAlong {
    int line = 0;
    int next = 0;
    Captions work;

    friend bool operator==(const TapAlong&, const TapAlong&) = default;
};

// Timing the words of the selected caption: moving them, grouping the picked
// units, and tap-along. The picks and the tap-along run are the model's
// published state; this part changes them.
class EditorWordTiming final {
public:
    explicit EditorWordTiming(EditorModel& editor);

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
    void setWordsOneByOne(const QString& action, bool oneByOne);
    // Plays the selected caption at half speed; each tapWord() times the
    // next word unit at the playhead.
    void startTapAlong();
    void tapWord();
    void finishTapAlong();

private:
    // Whether every picked unit is one of `units`.
    bool picksWithin(const std::vector<Captions::WordRange>& units) const;

    EditorModel& editor_;
};
