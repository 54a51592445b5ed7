#include "ui/main/overlay_layer.h"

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
    if (content)
        layout()->addWidget(content);
    refresh();
}

void OverlayLayer::setWanted(const bool wanted)
{
    wanted_ = wanted;
    refresh();
}

void OverlayLayer::refresh()
{
    setVisible(wanted_ && content_);
}
