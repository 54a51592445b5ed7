/*
 * Keeps the layer's visibility in step with its wanted flag, its content and whether that content
 * is hidden; changes to these end in refresh().
 */
#include "ui/main/overlay_layer.h"

#include <QEvent>
#include <QVBoxLayout>

OverlayLayer::OverlayLayer(const QString& name, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    hide();
}

void OverlayLayer::setContent(QWidget* content)
{
    delete content_;
    content_ = content;
    if (content) {
        layout()->addWidget(content);
        content->installEventFilter(this);
    }
    refresh();
}

void OverlayLayer::setWanted(const bool wanted)
{
    wanted_ = wanted;
    refresh();
}

bool OverlayLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_ && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        refresh();
    return QWidget::eventFilter(watched, event);
}

void OverlayLayer::refresh()
{
    // isHidden() tells only the content's own state. isVisible() is also false while this layer is
    // hidden, so the layer could never show again.
    setVisible(wanted_ && content_ && !content_->isHidden());
}
