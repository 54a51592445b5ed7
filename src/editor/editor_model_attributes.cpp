/*
 * Changes who speaks the captions, their colors, whether names show and where the captions sit.
 * These edits go through editSelected or document_.apply under an action name. A drag works
 * differently: dragCaptions writes straight to the document on each move, with dragBefore_ holding
 * the captions from before the first one, and endMoveCaptions turns the whole drag into one step.
 */
#include "editor/editor_model.h"

#include "editor/captions_difference.h"

#include <algorithm>

void EditorModel::colorEdit(Captions& document, const Segment& caption, const std::optional<QString>& color)
{
    document.setColor(caption.id, color);
}

void EditorModel::setSigner(const std::optional<QString>& name)
{
    std::optional<QString> color;
    if (name) {
        const std::vector<Captions::Speaker> speakers = document_.captions().speakers();
        // A name already in use brings its color along, so the caption matches that speaker; an
        // unknown name, or none, leaves the color unset.
        const auto known = std::find_if(speakers.begin(), speakers.end(),
                                        [&](const Captions::Speaker& speaker) { return speaker.name == *name; });
        if (known != speakers.end())
            color = known->color;
    }
    const std::optional<Captions::Line> selected = selectedLine();
    if (!selected)
        return;
    editSelected(
        QStringLiteral("Change Signer"),
        [&](Captions& document, const Segment& caption) { document.setSpeaker(caption.id, name, color); },
        *selected);
}

void EditorModel::setSignerColor(const QString& action, const QString& name, const std::optional<QString>& color)
{
    document_.apply(action, [&](Captions& document) {
        for (const Segment& caption : document.segments()) {
            const SharedLineInfo& info = document.words[std::size_t(caption.id)].a;
            if (info && info->speaker == name)
                document.setColor(caption.id, color);
        }
    });
}

void EditorModel::setShowNames(const QString& action, const bool show)
{
    document_.apply(action, [&](Captions& document) { document.showNames = show; });
}

void EditorModel::setPosition(const QString& action, const Captions::Position position,
                              const std::optional<double> height)
{
    document_.apply(action, [&](Captions& document) {
        document.position = position;
        // Without a height the document keeps the one it has.
        if (height)
            document.height = height;
    });
}

void EditorModel::dragCaptions(const double height)
{
    // Only the first move of a drag takes the copy; later ones would overwrite the starting point
    // with a half-moved state.
    if (!dragBefore_)
        dragBefore_ = document_.captions();
    Captions document = document_.captions();
    document.position = Captions::Position::custom;
    document.height = height;
    document_.setCaptions(std::move(document));
}

void EditorModel::endMoveCaptions()
{
    if (!dragBefore_)
        return;
    // Emptying dragBefore_ here lets the next drag take its own copy, even when keepAsStep refuses
    // and the defaults stay unsaved.
    const Captions before = *std::exchange(dragBefore_, std::nullopt);
    if (!document_.keepAsStep(QStringLiteral("Move Captions"), before))
        return;
    Captions::saveDefaultPosition(document_.captions().position);
    Captions::saveDefaultHeight(document_.captions().height);
}
