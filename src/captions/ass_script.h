#pragma once

#include <QStringList>
#include <QStringView>

// The part of the .ass grammar that reading and writing share: which section
// a line belongs to and which columns the event lines of [Events] have.
class AssScript {
public:
    enum class LineKind { eventFormat, dialogue, comment, other };

    // The columns that every event line this system writes follows.
    static const QStringList& standardColumns();
    static QString standardFormatLine();  // "Format: Layer, Start, …" without a line break
    // The same columns of the older SubStation Alpha v4 scripts, which have
    // "Marked" in place of "Layer".
    static const QStringList& substationColumns();

    // A whole header of a script with one style "Default": its 22 values
    // after the name, for a video of that size (rounded).
    static QString header(const QString& title, double width, double height, const QStringList& defaultStyle);

    // Takes the next line of a script: updates the section and the columns,
    // and tells what the line is. Format, Dialogue and Comment lines count
    // only inside [Events].
    LineKind take(QStringView line);

    bool inEvents() const { return inEvents_; }
    const QStringList& columns() const { return columns_; }

    // Whether the script so far styles its events the SubStation Alpha v4
    // way: a "[V4 Styles]" section and none of the later "[V4+ Styles]".
    bool isSubstation() const { return substationStyles_ && !advancedStyles_; }
    // The columns its events are written in: the standard ones, or those of
    // SubStation Alpha v4.
    const QStringList& writtenColumns() const { return isSubstation() ? substationColumns() : standardColumns(); }

    // Whether dialogue lines after this point are read in the columns they
    // are written in.
    bool readsWrittenEvents() const { return inEvents_ && columns_ == writtenColumns(); }

private:
    bool inEvents_ = false;
    bool substationStyles_ = false;
    bool advancedStyles_ = false;
    QStringList columns_ = standardColumns();
};
