/*
 * Works out the split panel's texts and word marks from the values passed in, without changing the
 * captions: splitWords cuts the caption's text, and each word falls on one side of splitAt.
 */
#include "ui/editor/panels/split_choice.h"

#include "platform/time_texts.h"

std::optional<SplitChoice> SplitChoice::of(const std::vector<Captions::Line>& lines, std::optional<int> splitting,
                                           int splitAt, std::optional<double> splitTime)
{
    if (!splitting || *splitting < 0 || *splitting >= static_cast<int>(lines.size()))
        return std::nullopt;
    const QStringList words = splitWords(lines[*splitting].text);

    SplitChoice choice;
    choice.title = QStringLiteral("Split caption %1").arg(*splitting + 1);
    choice.instruction = QStringLiteral("Click the word that starts the second caption.");
    if (splitTime)
        choice.instruction += QStringLiteral(" They meet at the red line (%1).").arg(precisionTimeText(*splitTime));
    QStringList before;
    QStringList after;
    for (int index = 0; index < words.size(); ++index) {
        // With splitAt 2 and four words, words 0 and 1 stay in the first caption, word 2 gets the
        // scissors, and words 2 and 3 go to the second.
        const bool second = index >= splitAt;
        choice.words.push_back({words[index], index == splitAt, second});
        (second ? after : before).append(words[index]);
    }
    choice.first = QStringLiteral("1. ") + before.join(u' ');
    choice.second = QStringLiteral("2. ") + after.join(u' ');
    return choice;
}
