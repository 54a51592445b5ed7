/*
 * Paints rows straight from the caption lines, which it takes from the list model by row number,
 * together with one Look shared by all rows. Painting runs left to right: fixed-width cells come
 * first and the caption text gets whatever width is left. When the Look changes, the new one has
 * to be set before rowLookChanged is asked, since that compares the old Look it is given with the
 * stored one. Bold text follows the caption's times while the yellow background follows the single
 * line at the playhead, so the two can differ on a row.
 */
#include "ui/editor/list/caption_row_delegate.h"

#include "captions/color_from_hex.h"
#include "captions/reading_speed.h"
#include "editor/editor_model.h"
#include "platform/time_texts.h"
#include "ui/editor/list/caption_list_model.h"
#include "ui/editor/clock_text.h"
#include "ui/editor/list/reading_speed_color.h"
#include "ui/kit/fonts.h"
#include "ui/kit/symbols.h"
#include "ui/kit/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int numberWidth = 34;
constexpr int timeWidth = 80;
constexpr int speedWidth = 36;
constexpr int nameWidth = 70;
constexpr int dotSize = 8;
constexpr int typoSize = 11;
// Room beside a reading speed's figure inside its capsule.
constexpr int capsulePadding = 4;
// The row backgrounds stand this far inside the list's edges.
constexpr int backgroundInset = 6;

const QColor playheadFill = Theme::withAlpha(Theme::yellow, 0.22);

// The text of every line the playhead is in is bold, not only the one line
// at the playhead.
bool playsAt(const Captions::Line& line, const double playhead)
{
    // The start belongs to the caption and the end doesn't: one from 2 to 4 s is bold at 2.0 and
    // at 3.9 but not at 4.0, so of two captions that touch only the later one is bold there.
    return playhead >= line.start && line.end > playhead;
}

}  // namespace

CaptionRowDelegate::CaptionRowDelegate(EditorModel& editor, const CaptionListModel& rows, QObject* parent)
    : QStyledItemDelegate(parent)
    , editor_(editor)
    , rows_(rows)
    , mono_(Fonts::mono(12))
    , name_(Fonts::rounded(12, QFont::DemiBold))
    , text_(Fonts::rounded(13))
    , boldText_(Fonts::rounded(13, QFont::Bold))
    , symbol_(Fonts::symbols(typoSize))
{
}

bool CaptionRowDelegate::rowLookChanged(const Look& before, const int row) const
{
    // The mode and the style's colour bear on every row, so a difference settles the answer
    // without looking at the line.
    if (before.advanced != look_.advanced || before.styleTextColor != look_.styleTextColor)
        return true;
    const Captions::Line& line = rows_.line(row);
    // Background and bold are tested apart. When the line at the playhead goes from 3 to 4, the
    // first test holds for rows 3 and 4 only; another row counts as changed when the playhead went
    // into or out of its times.
    return (before.lineAtPlayhead == row) != (look_.lineAtPlayhead == row)
           || playsAt(line, before.playhead) != playsAt(line, look_.playhead);
}

QSize CaptionRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // Only a hint for the width: paint lays out by the rectangle the view hands it.
    return {200, rowHeight};
}

void CaptionRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The row must be one the list model holds now, as line() doesn't check the range.
    const Captions::Line& line = rows_.line(index.row());
    const bool selected = option.state & QStyle::State_Selected;
    const QRect row = option.rect;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);

    // One pixel off the top and the bottom leaves a gap of two between the backgrounds of
    // neighbouring rows.
    const QRectF background = QRectF(row).adjusted(backgroundInset, 1, -backgroundInset, -1);
    if (selected) {
        QPainterPath shape;
        shape.addRoundedRect(background, 6, 6);
        painter->fillPath(shape, Theme::accent);
    } else if (look_.lineAtPlayhead == index.row()) {
        QPainterPath shape;
        shape.addRoundedRect(background, 6, 6);
        painter->fillPath(shape, playheadFill);
    }

    // On the accent colour the dimmed texts would not read.
    const QColor secondary = selected ? Theme::accentText : Theme::secondaryText;
    const QColor tertiary = selected ? QColor(255, 255, 255, 0xc0) : Theme::tertiaryText;
    const int top = row.top();
    const int height = row.height();
    int x = row.left() + padding;
    // Hands out the next cell and moves x past it and the spacing, so the order of the calls is
    // the order on screen and each cell may be taken only once. With the row's left at 0 the
    // number stands at 18, the start time at 62, and what follows begins at 152, or at 288 in
    // Advanced mode after the end and the speed.
    auto cell = [&](int width) {
        const QRect rect(x, top, width, height);
        x += width + spacing;
        return rect;
    };

    painter->setFont(mono_);
    painter->setPen(tertiary);
    painter->drawText(cell(numberWidth), Qt::AlignRight | Qt::AlignVCenter, QString::number(line.number + 1));
    painter->setPen(secondary);
    painter->drawText(cell(timeWidth), Qt::AlignLeft | Qt::AlignVCenter,
                      look_.advanced ? precisionTimeText(line.start) : clockText(line.start));
    if (look_.advanced) {
        painter->drawText(cell(timeWidth), Qt::AlignLeft | Qt::AlignVCenter, precisionTimeText(line.end));
        const ReadingSpeed speed = ReadingSpeed::of(line.text, line.start, line.end);
        const ReadingSpeedLook speedLook = readingSpeedLook(speed.level, selected, secondary);
        // Kept in a variable because the capsule and the figure both need it; a second call would
        // give the next cell.
        const QRect speedCell = cell(speedWidth);
        const QString figure = speed.text();
        if (speedLook.capsule) {
            const QFontMetrics metrics(mono_);
            const int capsuleWidth = metrics.horizontalAdvance(figure) + 2 * capsulePadding;
            const int capsuleHeight = metrics.height() + 2;
            // QRect::right() is one less than the true edge, hence the + 1. The capsule reaches
            // its padding beyond the cell, into the spacing, so the figure stays aligned with
            // those of rows without one: a cell from 242 to 278 has its capsule end at 282.
            const QRectF capsule(speedCell.right() + 1 + capsulePadding - capsuleWidth,
                                 speedCell.center().y() + 1 - capsuleHeight / 2.0, capsuleWidth, capsuleHeight);
            QPainterPath shape;
            shape.addRoundedRect(capsule, capsuleHeight / 2.0, capsuleHeight / 2.0);
            painter->fillPath(shape, *speedLook.capsule);
        }
        painter->setPen(speedLook.text);
        painter->drawText(speedCell, Qt::AlignRight | Qt::AlignVCenter, figure);
    }

    // A name or a dot takes a cell only when it is drawn, so the text of an unmarked row starts
    // further left.
    if (line.info) {
        const QString& own = line.info->color ? *line.info->color : look_.styleTextColor;
        if (line.info->speaker) {
            painter->setFont(name_);
            painter->setPen(colorFromHex(own));
            const QRect rect = cell(nameWidth);
            painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                              QFontMetrics(name_).elidedText(*line.info->speaker, Qt::ElideRight, rect.width()));
        } else if (line.info->color && line.info->color->toUpper() != look_.styleTextColor.toUpper()) {
            // The dot is for a colour of the caption's own that differs from the style's, whatever
            // the case of the hex digits: "ff0000" counts as "FF0000". A name needs no dot, being
            // painted in that colour itself.
            const QRect rect = cell(dotSize);
            painter->setPen(Qt::NoPen);
            painter->setBrush(colorFromHex(*line.info->color));
            painter->drawEllipse(QRectF(rect.left(), top + (height - dotSize) / 2.0, dotSize, dotSize));
            painter->setBrush(Qt::NoBrush);
        }
    }

    // The misspelling mark follows the text, which gives up room for it.
    const bool typo = editor_.find().isTypo(line.text);
    // In a row 400 wide with text from 152, 399 - 18 - 152 leaves 229, or 208 beside a misspelling
    // mark. A row too narrow gives 0, not a negative width.
    const int room = std::max(0, row.right() - padding - x - (typo ? typoSize + spacing : 0));
    const QFont& font = playsAt(line, look_.playhead) ? boldText_ : text_;
    // Line breaks become a visible sign before the text is measured and cut, so a caption of
    // several lines fits in one and the cut counts the signs too.
    QString text = editor_.displayText(line);
    text.replace(u'\n', QStringLiteral(" ↵ "));
    const QFontMetrics metrics(font);
    text = metrics.elidedText(text, Qt::ElideRight, room);
    // The mark follows the drawn text, not the end of the row: text 50 wide from 152 puts it at
    // 212. The limit keeps it inside the right padding when the text fills its room.
    const int textWidth = std::min(room, metrics.horizontalAdvance(text));
    painter->setFont(font);
    painter->setPen(Theme::primaryText);
    painter->drawText(QRect(x, top, room, height), Qt::AlignLeft | Qt::AlignVCenter, text);

    if (typo)
        Symbols::paint(*painter, QRectF(x + textWidth + spacing, top, typoSize, height),
                       u"textformat.abc.dottedunderline", selected ? Theme::accentText : Theme::red, typoSize);
    painter->restore();
}
