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
        const std::vector<Captions::Speaker> speakers = captions_.speakers();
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
    apply(action, [&](Captions& document) {
        for (const Segment& caption : document.segments()) {
            const SharedLineInfo& info = document.words[std::size_t(caption.id)].a;
            if (info && info->speaker == name)
                document.setColor(caption.id, color);
        }
    });
}

void EditorModel::setShowNames(const QString& action, const bool show)
{
    apply(action, [&](Captions& document) { document.showNames = show; });
}

void EditorModel::setPosition(const QString& action, const Captions::Position position,
                              const std::optional<double> height)
{
    apply(action, [&](Captions& document) {
        document.position = position;
        if (height)
            document.height = height;
    });
}

void EditorModel::dragCaptions(const double height)
{
    if (!dragBefore_)
        dragBefore_ = captions_;
    Captions document = captions_;
    document.position = Captions::Position::custom;
    document.height = height;
    setCaptions(std::move(document));
}

void EditorModel::endMoveCaptions()
{
    if (!dragBefore_)
        return;
    const Captions before = *std::exchange(dragBefore_, std::nullopt);
    CaptionsDifference back = CaptionsDifference::between(captions_, before);
    if (back.isEmpty())
        return;
    setDirty(true);
    Captions::saveDefaultPosition(captions_.position);
    Captions::saveDefaultHeight(captions_.height);
    // Moving the captions on the video changes no line.
    registerStep(QStringLiteral("Move Captions"), std::move(back), selection_, lines_);
}
