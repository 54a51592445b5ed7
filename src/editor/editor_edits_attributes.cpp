/*
 * Changes how captions look and where they sit. The colour and signer of one caption go through
 * editSelected, while the changes to the whole document go straight to the document's apply as one
 * named step. A drag on the video takes another path: dragCaptions puts each new height into the
 * document at once, and endMoveCaptions hands the copy kept in dragBefore_ to keepAsStep. Each
 * drag therefore has to finish with endMoveCaptions, or movingCaptions() stays true.
 */
#include "editor/editor_edits.h"

#include "editor/editor_model.h"

#include "editor/captions_difference.h"

#include <algorithm>

EditorEdits::EditorEdits(EditorModel& editor)
    : editor_(editor)
{
}

void EditorEdits::setColor(const std::optional<QString>& color)
{
    editSelected(QStringLiteral("Change Color"),
                 [&](Captions& document, const Segment& caption) { document.setColor(caption.id, color); });
}

void EditorEdits::setSigner(const std::optional<QString>& name)
{
    // Stays none when the signer is removed or the name is new to the captions.
    std::optional<QString> color;
    if (name) {
        const std::vector<Captions::Speaker> speakers = editor_.document().captions().speakers();
        const auto known = std::find_if(speakers.begin(), speakers.end(),
                                        [&](const Captions::Speaker& speaker) { return speaker.name == *name; });
        if (known != speakers.end())
            color = known->color;
    }
    editSelected(QStringLiteral("Change Signer"),
                 [&](Captions& document, const Segment& caption) { document.setSpeaker(caption.id, name, color); });
}

void EditorEdits::setSignerColor(const QString& action, const QString& name, const std::optional<QString>& color)
{
    editor_.document().apply(action, [&](Captions& document) {
        for (const Segment& caption : document.segments()) {
            // A segment's id also indexes document.words. The line info found there can be null,
            // so it is tested before the speaker is read.
            const SharedLineInfo& info = document.words[std::size_t(caption.id)].a;
            if (info && info->speaker == name)
                document.setColor(caption.id, color);
        }
    });
}

void EditorEdits::setShowNames(const QString& action, const bool show)
{
    editor_.document().apply(action, [&](Captions& document) { document.showNames = show; });
}

void EditorEdits::setPosition(const QString& action, const Captions::Position position,
                              const std::optional<double> height)
{
    editor_.document().apply(action, [&](Captions& document) {
        document.position = position;
        // Without a height the document keeps the one it has, so choosing another position doesn't
        // lose it.
        if (height)
            document.height = height;
    });
}

void EditorEdits::dragCaptions(const double height)
{
    // Only the first call of a drag takes the copy. Taking it again would overwrite the state from
    // before the drag with captions already moved.
    if (!dragBefore_)
        dragBefore_ = editor_.document().captions();
    Captions document = editor_.document().captions();
    document.position = Captions::Position::custom;
    document.height = height;
    editor_.document().setCaptions(std::move(document));
}

void EditorEdits::endMoveCaptions()
{
    if (!dragBefore_)
        return;
    // The exchange empties dragBefore_ first, so the drag counts as over while the step is made.
    const Captions before = *std::exchange(dragBefore_, std::nullopt);
    if (!editor_.document().keepAsStep(QStringLiteral("Move Captions"), before))
        return;
    // Reached only when keepAsStep returns true, so a drag that left no step doesn't touch the
    // saved defaults.
    Captions::saveDefaultPosition(editor_.document().captions().position);
    Captions::saveDefaultHeight(editor_.document().captions().height);
}
