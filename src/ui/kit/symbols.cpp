/*
 * Maps symbol names to characters of an icon font and draws them as text. paint() asks glyph(),
 * which searches table(), so the table alone decides which names can be drawn. An unknown name is
 * not an error: glyph() gives an empty optional and paint() returns with the painter untouched.
 */
#include "ui/kit/symbols.h"

#include "ui/kit/fonts.h"

#include <QPainter>

namespace Symbols {

// Built on the first call and shared by later ones. The keys are views, not copies, so each must
// point at text that outlives the table, as the string literals do. Each glyph must fit one 16-bit
// QChar, which holds for the codes here; one above 0xffff would need a surrogate pair and another
// value type. Two names may share a glyph, as both arrow.right.to.line names do with 0xe5dd, so a
// glyph does not lead back to a single name.
const std::vector<std::pair<QStringView, QChar>>& table()
{
    // The closest Material Icons glyph for each symbol the screens name.
    static const std::vector<std::pair<QStringView, QChar>> names{
        {u"arrow.clockwise", QChar(0xe5d5)},               // refresh
        {u"arrow.counterclockwise", QChar(0xe042)},        // replay
        {u"arrow.down.circle", QChar(0xf181)},             // arrow_circle_down
        {u"arrow.down.to.line", QChar(0xe258)},            // vertical_align_bottom
        {u"arrow.left.and.right", QChar(0xe8d4)},          // swap_horiz
        {u"arrow.left.to.line.compact", QChar(0xe5dc)},    // first_page
        {u"arrow.merge", QChar(0xe0b3)},                   // call_merge
        {u"arrow.right.to.line", QChar(0xe5dd)},           // last_page
        {u"arrow.right.to.line.compact", QChar(0xe5dd)},   // last_page
        {u"backward.end.alt", QChar(0xe045)},              // skip_previous
        {u"backward.frame.fill", QChar(0xe5de)},           // arrow_left
        {u"captions.bubble.fill", QChar(0xe01c)},          // closed_caption
        {u"checkmark", QChar(0xe5ca)},                     // check
        {u"checkmark.circle.fill", QChar(0xe86c)},         // check_circle
        {u"chevron.down", QChar(0xe5cf)},                  // expand_more
        {u"chevron.left.2", QChar(0xeac3)},                // keyboard_double_arrow_left
        {u"chevron.up.chevron.down", QChar(0xe5d7)},       // unfold_more
        {u"chevron.right.2", QChar(0xeac9)},               // keyboard_double_arrow_right
        {u"circle.fill", QChar(0xe3fa)},                   // lens
        {u"doc.on.doc", QChar(0xe14d)},                    // content_copy
        {u"doc.text", QChar(0xe873)},                      // description
        {u"envelope.badge", QChar(0xf18a)},                // mark_email_unread
        {u"eye.fill", QChar(0xe8f4)},                      // visibility
        {u"film", QChar(0xe02c)},                          // movie
        {u"folder", QChar(0xe2c7)},                        // folder
        {u"forward.end.alt", QChar(0xe044)},               // skip_next
        {u"forward.frame.fill", QChar(0xe5df)},            // arrow_right
        {u"gearshape", QChar(0xe8b8)},                     // settings
        {u"hand.draw", QChar(0xe155)},                     // gesture
        {u"hand.raised.fingers.spread.fill", QChar(0xe925)},  // pan_tool
        {u"hand.tap.fill", QChar(0xe913)},                 // touch_app
        {u"hourglass", QChar(0xe88b)},                     // hourglass_empty
        {u"info.circle", QChar(0xe88f)},                   // info_outline
        {u"link", QChar(0xe157)},                          // link
        {u"lock.fill", QChar(0xe897)},                     // lock
        {u"magnifyingglass", QChar(0xe8b6)},               // search
        {u"minus.magnifyingglass", QChar(0xe900)},         // zoom_out
        {u"pause.fill", QChar(0xe034)},                    // pause
        {u"person.2.fill", QChar(0xe7fb)},                 // people
        {u"person.badge.plus", QChar(0xe7fe)},             // person_add
        {u"person.crop.circle", QChar(0xe853)},            // account_circle
        {u"play.fill", QChar(0xe037)},                     // play_arrow
        {u"play.rectangle", QChar(0xe41b)},                // slideshow
        {u"power", QChar(0xe8ac)},                         // power_settings_new
        {u"plus.magnifyingglass", QChar(0xe8ff)},          // zoom_in
        {u"rectangle.split.2x1", QChar(0xe8ec)},           // view_column
        {u"scissors", QChar(0xe14e)},                      // content_cut
        {u"slider.horizontal.below.rectangle", QChar(0xe429)},  // tune
        {u"square.and.arrow.down", QChar(0xe171)},         // save_alt
        {u"square.split.2x1", QChar(0xe949)},              // vertical_split
        {u"stop.fill", QChar(0xe047)},                     // stop
        {u"text.alignleft", QChar(0xe236)},                // format_align_left
        {u"text.below.photo", QChar(0xe06e)},              // featured_video
        {u"text.bubble", QChar(0xe0cb)},                   // chat_bubble_outline
        {u"text.word.spacing", QChar(0xe256)},             // space_bar
        {u"textformat", QChar(0xe165)},                    // text_format
        {u"textformat.abc.dottedunderline", QChar(0xe8ce)},  // spellcheck
        {u"wifi.exclamationmark", QChar(0xe648)},          // wifi_off
        {u"xmark", QChar(0xe5cd)},                         // close
        {u"xmark.circle.fill", QChar(0xe5c9)},             // cancel
    };
    return names;
}

std::optional<QChar> glyph(QStringView name)
{
    // A scan from the top, as the entries are not strictly sorted: chevron.up.chevron.down stands
    // before chevron.right.2, and power before plus.magnifyingglass, so a binary search could miss
    // names. If a name were listed twice, the first entry would win.
    for (const auto& [symbol, character] : table()) {
        // The whole name must match, case included: arrow.right.to.line does not stand for
        // arrow.right.to.line.compact, which has its own entry.
        if (symbol == name)
            return character;
    }
    return std::nullopt;
}

void paint(QPainter& painter, const QRectF& rect, QStringView name, const QColor& color, int pixelSize)
{
    const std::optional<QChar> character = glyph(name);
    if (!character)
        return;
    // The font and pen are set on the caller's painter, so they are put back afterwards. Opacity
    // is left as it is, which lets SymbolIcon fade a symbol by setting it before the call.
    painter.save();
    painter.setFont(Fonts::symbols(pixelSize));
    painter.setPen(color);
    // The rectangle only places the glyph; its size comes from the font. For play.fill the text is
    // the single character 0xe037.
    painter.drawText(rect, Qt::AlignCenter, QString(*character));
    painter.restore();
}

}  // namespace Symbols
