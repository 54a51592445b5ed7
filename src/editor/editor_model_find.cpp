/*
 * Searches the captions for text or misspellings and replaces text throughout. findNext and
 * nextTypo share firstAfterSelection, which wraps round the end, and select what it finds.
 * Spelling answers are cached by line text in typoCache_, so a line whose text changes is checked
 * again while the rest are not; nextTypo empties the cache first.
 */
#include "editor/editor_model.h"
#include "editor/spell_checker.h"

#include <algorithm>

void EditorModel::findNext(const QString& text)
{
    if (text.isEmpty() || lines_.empty())
        return;
    const std::optional<int> found = firstAfterSelection(
        [&](const Captions::Line& line) { return line.text.contains(text, Qt::CaseInsensitive); });
    if (found)
        select(*found, true);
    else
        setMessage(u'"' + text + QStringLiteral("\" isn't in the captions."));
}

// The replacement is made on a copy, which is then applied as one named action; the result of the
// document's own replaceAll goes back through count.
void EditorModel::replaceAll(const QString& action, const QString& find, const QString& replacement, int& count)
{
    Captions document = captions_;
    count = document.replaceAll(find, replacement);
    apply(action, std::move(document));
}

bool EditorModel::isTypo(const QString& text)
{
    if (const auto cached = typoCache_.constFind(text); cached != typoCache_.cend())
        return *cached;
    const bool typo = spelling().hasMisspelling(text);
    typoCache_.insert(text, typo);
    return typo;
}

int EditorModel::typoCount()
{
    return int(std::count_if(lines_.begin(), lines_.end(), [this](const Captions::Line& line) {
        return isTypo(line.text);
    }));
}

void EditorModel::nextTypo()
{
    // The user may have learnt words since the answers were cached.
    clearTypoCache();
    if (lines_.empty())
        return;
    if (const std::optional<int> found =
            firstAfterSelection([this](const Captions::Line& line) { return isTypo(line.text); }))
        select(*found, true);
}

void EditorModel::clearTypoCache()
{
    typoCache_.clear();
}

std::optional<int> EditorModel::firstAfterSelection(const std::function<bool(const Captions::Line&)>& matches) const
{
    const int count = int(lines_.size());
    const bool selected = selection_ && *selection_ >= 0 && *selection_ < count;
    const int start = selected ? *selection_ + 1 : 0;
    for (int step = 0; step < count; ++step) {
        const int index = (start + step) % count;
        if (matches(lines_[std::size_t(index)]))
            return index;
    }
    return std::nullopt;
}

SpellChecker& EditorModel::spelling() const
{
    return ports_.spelling ? *ports_.spelling : SpellChecker::shared();
}
