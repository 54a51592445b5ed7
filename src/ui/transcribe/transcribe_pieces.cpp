#include "ui/transcribe/transcribe_pieces.h"

#include "ui/editor/area_slot.h"
#include "ui/kit/theme.h"

namespace TranscribePieces {

QWidget* videoStage(AppModel&, QWidget* parent)
{
    return new AreaSlot(QStringLiteral("videoStage"), QColor(0, 0, 0), Theme::cardRadius, parent);
}

QWidget* timeline(AppModel&, QWidget* parent)
{
    auto* place = new AreaSlot(QStringLiteral("timeline"), Theme::card, Theme::cardRadius, parent);
    place->setFixedHeight(64);
    return place;
}

QWidget* transcriptPanel(AppModel&, EditorModel&, UserDefaults&, QWidget* parent)
{
    return new AreaSlot(QStringLiteral("transcriptPanel"), Theme::card, 18, parent);
}

QWidget* signerNameField(AppModel&, QWidget* parent)
{
    auto* place = new AreaSlot(QStringLiteral("signerNameField"), Theme::field, Theme::fieldRadius, parent);
    place->setFixedHeight(Theme::largeControlHeight);
    return place;
}

QWidget* signersList(AppModel&, QWidget* parent)
{
    auto* place = new AreaSlot(QStringLiteral("signersList"), Qt::transparent, 0, parent);
    place->setFixedHeight(0);
    return place;
}

}  // namespace TranscribePieces
