#pragma once

#include "captions/captions.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>

class EditorModel;
class SpellChecker;

// Finding text and misspelt words in the captions, and replacing text.
class EditorFind final {
public:
    // Searches the captions `editor` has open; `spelling` none: the shared
    // spell checker.
    EditorFind(EditorModel& editor, SpellChecker* spelling);

    // Selects the next caption holding the text, ignoring case, the
    // selected one last; says so when none does.
    void findNext(const QString& text);
    // One undo step named `action`; `count` gets the number of replacements.
    void replaceAll(const QString& action, const QString& find, const QString& replacement, int& count);
    // Whether the caption text has a misspelt word; answers are cached per text.
    bool isTypo(const QString& text);
    int typoCount();
    // Selects the next caption with a misspelt word, asking afresh for each.
    void nextTypo();
    // Forgets the cached answers, as when a caption is loaded for typing.
    void clearTypoCache();
    // The spell checker the captions are judged with; the screens underline with it too.
    SpellChecker& spelling() const;

private:
    // The first line, from the one after the selection round to the
    // selected one, that matches.
    std::optional<int> firstAfterSelection(const std::function<bool(const Captions::Line&)>& matches) const;

    EditorModel& editor_;
    SpellChecker* const spelling_;
    QHash<QString, bool> typoCache_;
};
