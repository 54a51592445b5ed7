/*
 * Turns word-timing actions on the selected caption into named changes of the document. A
 * caption's id is also the index of its first word, and wordUnits() gives ranges relative to it,
 * so adding the id to a range leads back to the document's words. The grouping actions check the
 * model's picks against fresh units, change the words through apply() and then clear the picks, as
 * unit numbers may mean other words afterwards.
 */
#include "editor/editor_word_timing.h"

#include "editor/editor_model.h"

#include <algorithm>

namespace {

// "Show One by One" spreads a unit's words this far apart at most.
constexpr double spreadStep = 0.4;

}  // namespace

EditorWordTiming::EditorWordTiming(EditorModel& editor)
    : editor_(editor)
{
}

bool EditorWordTiming::showsWordTiming() const
{
    const std::optional<Captions::Line> line = editor_.selectedLine();
    return editor_.document().captions().wordTimed && !Captions::linesAtOnceSetting() && line &&
           splitWords(line->seg.text).size() >= 2;
}

std::vector<Captions::WordRange> EditorWordTiming::wordUnits(const std::optional<Captions>& document) const
{
    const std::optional<Captions::Line> line = editor_.selectedLine();
    if (!line)
        return {};
    const Captions& words = document ? *document : editor_.document().captions();
    // The caption is looked up again by id in the given document, so its words are counted there;
    // when no caption starts at that word, there are no units.
    const int id = line->seg.id;
    const std::vector<Segment> segments = words.segments();
    const auto caption = std::find_if(segments.begin(), segments.end(), [&](const Segment& s) { return s.id == id; });
    if (caption == segments.end())
        return {};
    std::vector<Captions::WordRange> units = words.wordGroups(id, id + int(splitWords(caption->text).size()));
    // With id 10, the absolute range 12 to 14 becomes 2 to 4; `to` is one past the last word.
    for (Captions::WordRange& unit : units)
        unit = {unit.from - id, unit.to - id};
    return units;
}

void EditorWordTiming::moveWord(const int line, const int word, const double time)
{
    if (line < 0 || std::size_t(line) >= editor_.document().lines().size())
        return;
    const Segment caption = editor_.document().lines()[std::size_t(line)].seg;
    const double hold = editor_.document().hold();
    // The document's offset turns the display time into a stored one: 2.0 on display with an
    // offset of 0.5 is stored as 2.5.
    editor_.document().apply(QStringLiteral("Move Word"),
                             [&](Captions& document) { document.moveWord(caption, word, time + document.offset, hold); });
}

void EditorWordTiming::togglePick(const int unit)
{
    std::set<int> picked = editor_.pickedWords();
    if (!picked.erase(unit))
        picked.insert(unit);
    editor_.setPickedWords(std::move(picked));
}

bool EditorWordTiming::picksWithin(const std::vector<Captions::WordRange>& units) const
{
    // Having no picks also passes, so callers check the number of picks themselves before they
    // dereference the set.
    return std::all_of(editor_.pickedWords().begin(), editor_.pickedWords().end(),
                       [&](const int unit) { return unit >= 0 && std::size_t(unit) < units.size(); });
}

void EditorWordTiming::showTogether()
{
    const std::optional<Captions::Line> line = editor_.selectedLine();
    const std::vector<Captions::WordRange> units = wordUnits();
    if (!line || editor_.pickedWords().size() < 2 || !picksWithin(units))
        return;
    const int id = line->seg.id;
    // The set is ordered, so the first and last picks bound the range, and unpicked units between
    // them join too. With id 10 and units 0-1, 1-3 and 3-4, picking units 0 and 2 gives from 10
    // and to 14.
    const int from = id + units[std::size_t(*editor_.pickedWords().begin())].from;
    const int to = id + units[std::size_t(*editor_.pickedWords().rbegin())].to;
    editor_.document().apply(QStringLiteral("Show Together"), [&](Captions& document) {
        // Words after the first take its time and lose b, so that no new screen starts inside the
        // group; the loop leaves the first word alone.
        for (int i = from + 1; i < to; ++i) {
            Word& word = document.words[std::size_t(i)];
            word.j = true;
            word.b.reset();
            word.t = document.words[std::size_t(from)].t;
        }
        document.normalizeFlags();
    });
    editor_.setPickedWords({});
}

void EditorWordTiming::showOneByOne()
{
    const std::optional<Captions::Line> line = editor_.selectedLine();
    const std::vector<Captions::WordRange> units = wordUnits();
    if (!line || editor_.pickedWords().size() != 1 || !picksWithin(units))
        return;
    const Captions::WordRange unit = units[std::size_t(*editor_.pickedWords().begin())];
    const int first = line->seg.id + unit.from;
    const int after = line->seg.id + unit.to;
    const int count = after - first;
    const int captionEnd = line->seg.id + int(splitWords(line->seg.text).size());
    const double hold = editor_.document().hold();
    editor_.document().apply(QStringLiteral("Show One by One"), [&](Captions& document) {
        if (count <= 1)
            return;
        const double start = document.words[std::size_t(first)].t;
        const double limit =
            after < captionEnd ? document.words[std::size_t(after)].t : document.segmentEnd(line->seg, hold);
        // Three words at 5.0 with a limit of 5.9 get min(1.2, 0.9) = 0.9 and land on 5.0, 5.3 and
        // 5.6. A limit before the start gives 0, so they all stay at the start time.
        const double spread = std::max(0.0, std::min(spreadStep * count, limit - start));
        for (int k = 0; k < count; ++k) {
            Word& word = document.words[std::size_t(first + k)];
            word.j.reset();
            word.t = start + k * spread / count;
        }
    });
    editor_.setPickedWords({});
}

void EditorWordTiming::toggleNewScreen()
{
    const std::optional<Captions::Line> line = editor_.selectedLine();
    const std::vector<Captions::WordRange> units = wordUnits();
    // Unit 0 is refused because it opens the caption: there is no earlier word in it to share a
    // screen with.
    if (!line || editor_.pickedWords().size() != 1 || !picksWithin(units) || *editor_.pickedWords().begin() == 0)
        return;
    const int index = line->seg.id + units[std::size_t(*editor_.pickedWords().begin())].from;
    const bool starts = editor_.document().captions().words[std::size_t(index)].beginsScreen();
    const QString action = starts ? QStringLiteral("Same Screen") : QStringLiteral("New Screen");
    editor_.document().apply(action, [&](Captions& document) {
        document.words[std::size_t(index)].b = starts ? std::nullopt : std::optional<bool>(true);
        document.normalizeFlags();
    });
    editor_.setPickedWords({});
}

bool EditorWordTiming::pickedStartsScreen() const
{
    const std::optional<Captions::Line> line = editor_.selectedLine();
    const std::vector<Captions::WordRange> units = wordUnits();
    // The same conditions as in toggleNewScreen(), so the answer is about the word that a toggle
    // would change.
    if (!line || editor_.pickedWords().size() != 1 || !picksWithin(units) || *editor_.pickedWords().begin() == 0)
        return false;
    const int index = line->seg.id + units[std::size_t(*editor_.pickedWords().begin())].from;
    return editor_.document().captions().words[std::size_t(index)].beginsScreen();
}

void EditorWordTiming::setWordsOneByOne(const QString& action, const bool oneByOne)
{
    const std::optional<Captions::Line> line = editor_.selectedLine();
    if (!line)
        return;
    const double hold = editor_.document().hold();
    editor_.document().apply(action, [&](Captions& document) { document.spreadWords(line->seg, oneByOne, hold); });
}
