#include "captions/first_appearances.h"

#include "captions/normalized_text.h"

#include "platform/graphemes.h"

#include <algorithm>

namespace {

constexpr qsizetype lookBack = 40;  // characters before a text's offset where it may show

struct Search {
    QStringView text;
    qsizetype from = 0;
    qsizetype characters = 0;
    std::optional<double> time;
    // The last snapshot searched in full from `unit` on: the next one needs
    // searching only where it changed.
    std::optional<std::ptrdiff_t> searched;
    qsizetype unit = 0;
};

}  // namespace

// Walks the history once, all texts together. Snapshots mostly repeat the
// one before with a changed end, and a text not found in one can only be
// found in the next where that one changed.
std::vector<std::optional<double>> firstAppearances(const TranscriptHistory& history,
                                                    const std::vector<TranscriptRecorder::Chunk>& texts)
{
    std::vector<Search> searches;
    searches.reserve(texts.size());
    for (const TranscriptRecorder::Chunk& text : texts) {
        Search& search = searches.emplace_back();
        search.text = text.text;
        search.from = std::max<qsizetype>(0, text.offset - lookBack);
        search.characters = graphemeCount(text.text);
    }
    std::vector<Search*> pending;
    for (Search& search : searches) {
        if (!search.text.isEmpty())
            pending.push_back(&search);
    }
    std::stable_sort(pending.begin(), pending.end(), [](const Search* a, const Search* b) { return a->from < b->from; });

    NormalizedText text;
    std::ptrdiff_t index = 0;
    for (TranscriptHistory::Reader reader(history); !reader.atEnd() && !pending.empty(); ++index) {
        const TranscriptHistory::Entry& entry = reader.advance();
        text.update(reader.text(), entry.kept);
        const qsizetype characters = text.characters();
        for (Search* search : pending) {
            if (search->from >= characters)
                break;
            if (characters < search->characters)
                continue;
            const qsizetype unit = text.unitOf(search->from);
            qsizetype from = unit;
            if (search->searched == index - 1 && search->unit == unit)
                from = std::max(unit, text.unchanged() - search->text.size() + 1);
            if (QStringView(text.text()).indexOf(search->text, from) >= 0) {
                search->time = entry.time;
            } else {
                search->searched = index;
                search->unit = unit;
            }
        }
        std::erase_if(pending, [](const Search* search) { return search->time.has_value(); });
    }

    std::vector<std::optional<double>> times;
    times.reserve(searches.size());
    for (const Search& search : searches)
        times.push_back(search.time);
    return times;
}
