/*
 * Finds text and misspelt words in the captions, and replaces text. findNext and nextTypo both
 * walk the lines through firstAfterSelection, each with its own test, and select the match, so
 * repeated calls go from one match to the next and round to the beginning. Spelling answers are
 * kept by caption text, so counting asks the spell checker only about texts not yet in the cache.
 */
#include "editor/editor_find.h"

#include "editor/editor_model.h"
#include "editor/spell_checker.h"

#include <algorithm>

EditorFind::EditorFind(EditorModel& editor, SpellChecker* const spelling) : editor_(editor), spelling_(spelling) {}

void EditorFind::findNext(const QString& text)
{
    if (text.isEmpty() || editor_.document().lines().empty())
        return;
    const std::optional<int> found = firstAfterSelection(
        [&](const Captions::Line& line) { return line.text.contains(text, Qt::CaseInsensitive); });
    if (found)
        editor_.select(*found, true);
    else
        editor_.setMessage(u'"' + text + QStringLiteral("\" isn't in the captions."));
}

void EditorFind::replaceAll(const QString& action, const QString& find, const QString& replacement, int& count)
{
    // The replacing is done on a copy, which gives the count, and the finished copy is then
    // applied as one step.
    Captions document = editor_.document().captions();
    count = document.replaceAll(find, replacement);
    editor_.document().apply(action, std::move(document));
}

bool EditorFind::isTypo(const QString& text)
{
    // The key is the text itself, so a changed caption is checked anew while equal captions share
    // one answer. Only a change in the spell checker's words makes an answer stale.
    if (const auto cached = typoCache_.constFind(text); cached != typoCache_.cend())
        return *cached;
    const bool typo = spelling().hasMisspelling(text);
    typoCache_.insert(text, typo);
    return typo;
}

int EditorFind::typoCount()
{
    const std::vector<Captions::Line>& lines = editor_.document().lines();
    return int(std::count_if(lines.begin(), lines.end(), [this](const Captions::Line& line) {
        return isTypo(line.text);
    }));
}

void EditorFind::nextTypo()
{
    // The user may have learnt words since the answers were cached.
    clearTypoCache();
    if (editor_.document().lines().empty())
        return;
    if (const std::optional<int> found =
            firstAfterSelection([this](const Captions::Line& line) { return isTypo(line.text); }))
        editor_.select(*found, true);
}

void EditorFind::clearTypoCache()
{
    typoCache_.clear();
}

std::optional<int> EditorFind::firstAfterSelection(const std::function<bool(const Captions::Line&)>& matches) const
{
    const std::vector<Captions::Line>& lines = editor_.document().lines();
    const std::optional<int> selection = editor_.selection();
    const int count = int(lines.size());
    const bool selected = selection && *selection >= 0 && *selection < count;
    // With five lines and index 3 selected, the order is 4, 0, 1, 2, 3, so the selected line is
    // tried last. Without a valid selection it is 0 to 4. With no lines the loop doesn't run, so
    // the remainder is never taken by zero.
    const int start = selected ? *selection + 1 : 0;
    for (int step = 0; step < count; ++step) {
        const int index = (start + step) % count;
        if (matches(lines[std::size_t(index)]))
            return index;
    }
    return std::nullopt;
}

SpellChecker& EditorFind::spelling() const
{
    // The shared checker is asked for only when none was given to the constructor.
    return spelling_ ? *spelling_ : SpellChecker::shared();
}
