#pragma once

#include "captions/line_info.h"
#include "captions/roll_state.h"
#include "platform/raw_enum.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

struct CaptionStyle;
struct ImportedCaptions;
struct TranscriptSnapshot;

// One word of a caption document. The flags count as set only when true, but
// an explicit false is kept apart from an absent flag (equality, JSON).
struct Word {
    QString w;
    double t = 0;             // start, document time
    std::optional<double> e;  // explicit end: the word ends its caption
    std::optional<bool> j;    // joined to the word before
    std::optional<bool> b;    // begins a new screen inside its caption
    std::optional<bool> n;    // begins a new text line
    SharedLineInfo a;         // attributes of the caption it begins

    bool joined() const { return j == true; }
    bool beginsScreen() const { return b == true; }
    bool beginsLine() const { return n == true; }

    friend bool operator==(const Word&, const Word&) = default;
};

// One caption as grouped from the words.
struct Segment {
    int id = 0;        // index of the caption's first word
    double start = 0;  // t of the first word
    double end = 0;    // t of the last word (not when the caption stops showing)
    QString text;      // the words joined by single spaces

    friend bool operator==(const Segment&, const Segment&) = default;
};

// The words of one line of a split or lines-breaking result.
struct LineWord {
    QString word;
    bool beginsLine = false;

    friend bool operator==(const LineWord&, const LineWord&) = default;
};

// Splits at spaces, line feeds and tabs and drops empty pieces. Works on whole
// characters: a carriage return with its line feed, a no-break space or any
// other white space stays inside a word.
QStringList splitWords(QStringView text);

// splitWords per line of the text; the first word of every line after the
// first that follows some word begins a new line.
std::vector<LineWord> splitLines(QStringView text);

// A word of an old list matched with a word of a new list.
struct AlignedWords {
    int oldIndex = 0;
    int newIndex = 0;

    friend bool operator==(const AlignedWords&, const AlignedWords&) = default;
};

// The longest common subsequence of two word lists, both indices strictly
// increasing. Words match when they agree in their lower-cased letters and
// digits, so "Hello," matches "hello"; on ties an old word is skipped first.
std::vector<AlignedWords> alignWords(const QStringList& oldWords, const QStringList& newWords);

// The caption document: a flat list of timed words and a few settings of the
// whole document. Captions are runs of words, worked out from the words.
// Operations change the caller's own copy and never fail: arguments that do
// not fit the document leave it unchanged.
struct Captions {
    enum class Position { bottom, middle, top, custom };
    static constexpr std::array<RawCase<Position>, 4> positions{{
        {Position::bottom, u"bottom"},
        {Position::middle, u"middle"},
        {Position::top, u"top"},
        {Position::custom, u"custom"},
    }};

    // One caption as a row of the caption list, in display times.
    struct Line {
        int number = 0;
        Segment seg;
        double start = 0;
        double end = 0;
        QString text;  // with line feeds where words begin new lines
        SharedLineInfo info;

        friend bool operator==(const Line&, const Line&) = default;
    };

    // A half-open range of word indices.
    struct WordRange {
        int from = 0;
        int to = 0;

        friend bool operator==(const WordRange&, const WordRange&) = default;
    };

    // One line of a caption as shown on screen, in document times.
    struct DisplayLine {
        double start = 0;
        double end = 0;
        WordRange words;

        friend bool operator==(const DisplayLine&, const DisplayLine&) = default;
    };

    struct ShownText {
        QString text;
        std::optional<QString> color;

        friend bool operator==(const ShownText&, const ShownText&) = default;
    };

    struct RollUp {
        QString text;
        std::optional<QString> color;
        std::optional<std::vector<std::optional<QString>>> colors;

        friend bool operator==(const RollUp&, const RollUp&) = default;
    };

    // A speaker with the colour of their first caption.
    struct Speaker {
        QString name;
        std::optional<QString> color;

        friend bool operator==(const Speaker&, const Speaker&) = default;
    };

    // The words of a transcript as snapshots of the recognised text come in:
    // closed utterances, and the one the recogniser is still revising.
    struct SnapshotMerge {
        std::vector<Word> finished;
        std::vector<Word> current;
    };

    struct Cue;          // cue.h
    struct ImportedCue;  // imported_cue.h
    struct SignerTrack;  // signer_track.h

    // Seconds: no edit of a caption's times leaves it shorter than this.
    static constexpr double shortestCaption = 0.3;

    std::vector<Word> words;
    double offset = 1.5;  // display time = document time − offset
    bool sound = true;
    bool fixedLines = false;  // only explicit ends break captions
    Position position = Position::bottom;
    std::optional<double> height;  // of the custom position: 0 top, 1 bottom
    bool wordTimed = true;
    bool showNames = true;

    // The default document, placed where the user last put captions.
    Captions();

private:
    // A document without the user's placement, to be filled in.
    struct Unplaced {};
    explicit Captions(Unplaced) {}

public:

    friend bool operator==(const Captions&, const Captions&) = default;

    // --- JSON form ----------------------------------------------------------
    // Reading fails as a whole on a wrong type, a word without "w" or "t", or
    // an unknown position; writing fails as a whole on a NaN or infinity.
    static std::optional<Captions> fromJson(const QJsonValue& json);
    static std::optional<Captions> fromJsonData(const QByteArray& data);
    std::optional<QJsonObject> toJson() const;
    std::optional<QByteArray> toJsonData() const;  // compact

    // --- Settings -----------------------------------------------------------
    static Position defaultPosition();
    static std::optional<double> defaultHeight();
    static void saveDefaultPosition(Position position);
    // None removes the setting.
    static void saveDefaultHeight(std::optional<double> height);
    // Whether a word-timed document shows its lines whole rather than word
    // by word; the settings store it under this key.
    static bool linesAtOnceSetting();
    static QString linesAtOnceKey();

    // --- Text ---------------------------------------------------------------
    // Characters of the words [first, end) joined by single spaces; −1 for an
    // empty range.
    int textLength(int first, int end) const;

    // --- Grouping (document times; hold = seconds a caption stays on after
    // its last word when nothing ends it earlier) ---------------------------
    std::vector<Segment> segments() const;
    double segmentEnd(const Segment& segment, double hold) const;
    void fixLines(double hold);
    Captions atOnce(bool linesAtOnce, double hold) const;
    std::vector<WordRange> wordGroups(int from, int to) const;
    std::vector<DisplayLine> displayLines(double hold) const;
    std::vector<Line> captionLines(double hold) const;
    QString captionText(const Segment& segment) const;
    Position effectivePosition(const CaptionStyle& style) const;

    // --- Shown at a playhead time (display time) ----------------------------
    ShownText shownText(bool oneLine, bool rollUp, double time, double hold) const;
    RollState rollState(double time, double hold) const;
    RollUp rollUp(double time, double hold) const;
    std::optional<Segment> segmentStartedBy(double time) const;
    QString segmentTextAt(double time, double hold) const;
    QString lineTextAt(double time, double hold) const;
    // "Name: " before the caption that begins at word `index`, or empty.
    QString speakerLabel(int index) const;
    // The same with the document's segments in word order, as segments() gives.
    QString speakerLabel(int index, const std::vector<Segment>& segments) const;
    // The words that decide what shows at `time` and a little after it: whole
    // runs between words that always end a caption, from far enough back for
    // a full roll-up with its names, over the next run, and back over the
    // words a word-by-word text with this hold runs on from. None when the
    // words' times run backwards, where any word may matter.
    std::optional<WordRange> wordsAround(double time, double hold) const;
    // The same for the lines-at-once form of the document, whose captions
    // all end where their own words say: whole captions from far enough back
    // for a full roll-up with its names over the next two, found by display
    // `time` among `lines`, the document's captionLines(). So a transcript
    // signed without a pause costs no more than a short one. None when the
    // lines' starts run backwards.
    std::optional<WordRange> wordsAroundLines(const std::vector<Line>& lines, double time) const;
    // The words of `range` with the document's settings.
    Captions excerpt(WordRange range) const;
    // The captions holding words [from, to) show whole from their start to
    // their end, as in a lines-at-once display.
    void showAtOnce(WordRange range, double hold);

    // --- Text and speaker edits -------------------------------------------
    // A caption is addressed by its segment: its first word and as many words
    // as its text holds. Matching words keep their times.
    void replaceText(const Segment& segment, const QString& text);
    void sortSegments();
    void normalizeFlags();
    // Case-insensitive, without overlaps; a caption left without words goes.
    int replaceAll(const QString& find, const QString& replacement);
    int countMatches(const QString& text) const;
    // On the caption that begins at word `index`.
    void setSpeaker(int index, const std::optional<QString>& name, const std::optional<QString>& color);
    void setColor(int index, const std::optional<QString>& color);
    std::vector<Speaker> speakers() const;

    // --- Builders and repair ------------------------------------------------
    static void applySnapshot(SnapshotMerge& merge, const QString& text, double time);
    static Captions fromSnapshots(const std::vector<TranscriptSnapshot>& snapshots, double lag);
    static Captions fromTracks(const std::vector<SignerTrack>& tracks, double hold);
    static ImportedCaptions fromImported(const std::vector<ImportedCue>& cues);
    // Both return the number of captions removed for being too short.
    int repair(double hold);
    int repairUntil(std::optional<double> end, double hold);

    // --- File texts (caption_file_writer.h) ---------------------------------
    // One cue per caption, or per display line; display times, never before
    // 0, each at least 0.3 s long unless the next cue starts earlier.
    std::vector<Cue> exportCues(bool perLine, double hold) const;
    Cue lineCue(const DisplayLine& line, const std::vector<Segment>& segments) const;
    QString plainText(double hold) const;
    QString srtText(bool perLine, double hold) const;
    // With the header kept from an imported file, or one built from the style
    // for a video of that size.
    QString assText(const CaptionStyle& style, const QString& title, const std::optional<QString>& header,
                    double hold, double width, double height) const;

    // --- Timing and split edits ---------------------------------------------
    // Document times, but for insertText, splitAtTime, splitIndexAt and
    // splitAtWordAndTime, which take display times. `k` counts words inside
    // the caption.
    void retime(const Segment& segment, double start, double end, double hold);
    void setTimes(const Segment& segment, double start, double end, double hold);
    void splitAtWord(const Segment& segment, int k, double hold);
    void moveWord(const Segment& segment, int k, double time, double hold);
    void spreadWords(const Segment& segment, bool oneByOne, double hold);
    void insertText(const QString& text, double time, double hold);
    // Returns the shift applied, 0 when nothing moved.
    double shiftTimes(int first, int count, bool toEnd, double amount, double hold);
    void joinNext(const Segment& segment);
    void splitAtTime(const Segment& segment, double time, double hold);
    std::optional<int> splitIndexAt(const Segment& segment, double time, double hold) const;
    void splitAtWordAndTime(const Segment& segment, int k, double time, double hold);

    int wordCount() const { return int(words.size()); }
};
