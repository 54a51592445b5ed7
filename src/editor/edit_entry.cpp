/*
 * Writes the log text for one edit by comparing the captions before and after it. linesByText()
 * indexes the old lines by text and repeat count, changedLines() looks each new line up there and
 * describes those that are new or have other times, and editEntry() puts the parts together.
 * Removed captions are not listed; they show only in the line counts and, if selected, in the
 * "was" part.
 */
#include "editor/edit_entry.h"

#include "platform/graphemes.h"

#include <cmath>

namespace {

// More changed captions than this are only counted.
constexpr int listedChanges = 12;
constexpr qsizetype shownCharacters = 40;
// Times closer than this count as unchanged.
constexpr double sameTime = 0.005;

const QString continuation = QStringLiteral("\n    ");

QString shortText(const QString& text)
{
    QString flat = text;
    flat.replace(u'\n', u' ');
    const std::vector<qsizetype> boundaries = graphemeBoundaries(flat);
    // There is one more boundary than characters, hence the + 1. Cutting at a boundary keeps an
    // accent or a joined emoji whole.
    if (qsizetype(boundaries.size()) > shownCharacters + 1)
        flat.truncate(boundaries[std::size_t(shownCharacters)]);
    return flat;
}

QString description(const Captions::Line& line)
{
    // Numbers are logged from 1. The text is appended rather than formatted, so a percent sign in
    // it has no effect.
    return QString::asprintf("#%d %.2f-%.2f \"", line.number + 1, line.start, line.end) + shortText(line.text) + u'"';
}

struct Changes {
    QStringList listed;  // the first ones, described
    int count = 0;
};

Changes changedLines(const std::vector<Captions::Line>& oldLines, const std::vector<Captions::Line>& newLines)
{
    const QHash<LineKey, int> oldKeys = linesByText(oldLines);
    QHash<QString, int> seen;
    seen.reserve(qsizetype(newLines.size()));
    Changes changes;
    for (const Captions::Line& line : newLines) {
        // The count before the increment is the number of earlier lines with this text, so the
        // second "Yes" looks for the old line with key {1, "Yes"}. This must count as
        // linesByText() does, or repeated captions would be paired wrongly.
        const auto old = oldKeys.constFind(LineKey{seen[line.text]++, line.text});
        const Captions::Line* before = old == oldKeys.cend() ? nullptr : &oldLines[std::size_t(*old)];
        if (before && std::abs(line.start - before->start) < sameTime && std::abs(line.end - before->end) < sameTime)
            continue;
        // Counting goes on past the limit, so 15 changes give 12 descriptions and "... 3 more".
        if (++changes.count > listedChanges)
            continue;
        changes.listed << description(line)
                              + (before ? QString::asprintf(" (was %.2f-%.2f)", before->start, before->end)
                                        : QStringLiteral(" (new text)"));
    }
    return changes;
}

}  // namespace

QHash<LineKey, int> linesByText(const std::vector<Captions::Line>& lines)
{
    QHash<QString, int> seen;
    seen.reserve(qsizetype(lines.size()));
    QHash<LineKey, int> keys;
    keys.reserve(qsizetype(lines.size()));
    // The running count makes each key unique, so no insert replaces an earlier line's index.
    for (std::size_t i = 0; i < lines.size(); ++i)
        keys.insert(LineKey{seen[lines[i].text]++, lines[i].text}, int(i));
    return keys;
}

QString editEntry(const QString& text, const std::optional<int> selection, const std::vector<Captions::Line>& oldLines,
                  const std::vector<Captions::Line>& newLines)
{
    QString entry = text + QStringLiteral(": selected ")
                    + (selection ? u'#' + QString::number(*selection + 1) : QStringLiteral("none"))
                    + QStringLiteral(", lines ") + QString::number(oldLines.size()) + QStringLiteral(" -> ")
                    + QString::number(newLines.size());
    // A selection outside the old lines is still named in the first line, but has no caption to
    // describe.
    if (selection && *selection >= 0 && std::size_t(*selection) < oldLines.size())
        entry += continuation + QStringLiteral("was ") + description(oldLines[std::size_t(*selection)]);

    const Changes changes = changedLines(oldLines, newLines);
    for (const QString& item : changes.listed)
        entry += continuation + QStringLiteral("now ") + item;
    if (changes.count > listedChanges)
        entry += continuation + QStringLiteral("... ") + QString::number(changes.count - listedChanges)
                 + QStringLiteral(" more");
    return entry;
}
