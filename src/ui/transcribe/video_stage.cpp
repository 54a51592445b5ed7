/*
 * Paints the video frame with the signer box over it and turns mouse drags into changes of the
 * model's area, which is held in fractions of the picture. Model signals lead to refresh(), which
 * updates the child widgets and the border's fade, places the children and asks for a repaint. A
 * press only records its point; enough movement starts a drag, each further move writes the area,
 * and the release settles it. Painting reads the model again and copies from two cached images, so
 * a drag needn't scale the frame at each step.
 */
#include "ui/transcribe/video_stage.h"

#include "transcribe/app_model.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/fonts.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/spinner.h"
#include "ui/kit/symbols.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"
#include "ui/transcribe/engine_look.h"
#include "ui/transcribe/zoom_inset.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QVBoxLayout>
#include <QtMath>

namespace {

constexpr qreal radius = 18;
constexpr int padding = 12;
// A press must travel this far before it counts as a drag.
constexpr qreal dragStart = 2;
const QString hintText = QStringLiteral("Drag across the person signing");

// The corner radius shrinks with the inset so that the inner outline stays parallel to the outer
// one: an inset of 1 gives a radius of 17.
QPainterPath stageShape(const QRectF& rect, qreal inset)
{
    QPainterPath shape;
    shape.addRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
    return shape;
}

}  // namespace

VideoStage::VideoStage(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , inset_(new ZoomInset(this))
    , clear_(new CapsuleButton(QStringLiteral("Clear box"), this))
    , escape_(new QShortcut(QKeySequence(Qt::Key_Escape), this))
    , loading_(new QWidget(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Without tracking, move events arrive only while a button is held, which is all a drag needs.
    setMouseTracking(false);

    clear_->setSymbol(QStringLiteral("xmark"));
    clear_->setLabelFont(Fonts::rounded(13, QFont::DemiBold));
    clear_->setToolTip(QStringLiteral("Remove the box and watch the whole picture again (Esc)"));
    connect(clear_, &QAbstractButton::clicked, this, &VideoStage::clearBox);
    // Escape works wherever the focus is in the window, not just on the stage.
    escape_->setContext(Qt::WindowShortcut);
    connect(escape_, &QShortcut::activated, this, &VideoStage::clearBox);

    auto* stack = new QVBoxLayout(loading_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(14);
    stack->addWidget(new Spinner(32, loading_), 0, Qt::AlignHCenter);
    loadingText_ = textLabel(QString(), Fonts::rounded(15, QFont::Medium), Theme::secondaryText, loading_);
    loadingText_->setAlignment(Qt::AlignHCenter);
    stack->addWidget(loadingText_, 0, Qt::AlignHCenter);
    loading_->setAttribute(Qt::WA_TransparentForMouseEvents);

    border_.setDuration(400);
    border_.setEasingCurve(QEasingCurve::OutCubic);
    // Both ends start at the present colour, so the border has a valid colour before any animation
    // runs and the first refresh() starts no fade.
    border_.setStartValue(borderTarget());
    border_.setEndValue(borderTarget());
    connect(&border_, &QVariantAnimation::valueChanged, this, [this] { update(); });

    ReactionPump& pump = ReactionPump::shared();
    for (const auto signal : {&AppModel::videoChanged, &AppModel::frameChanged, &AppModel::loadingVideoChanged,
                              &AppModel::areaChanged, &AppModel::runChanged, &AppModel::warmingChanged,
                              &AppModel::modelReadyChanged, &AppModel::connectedChanged,
                              &AppModel::connectionLostChanged})
        pump.attach(&model_, signal, this, [this] { refresh(); });
    refresh();
}

// Uses the video's size rather than the frame's, so mouse positions can be mapped before the first
// frame has come.
QRectF VideoStage::pictureRect() const
{
    const auto& video = model_.video();
    return fitRect(size(), video ? video->size : QSizeF());
}

QColor VideoStage::borderTarget() const
{
    const EngineLook look = engineLook(model_.engine());
    return Theme::withAlpha(look.color, look.active ? 0.9 : 0.25);
}

bool VideoStage::showsPicture() const
{
    return model_.video() && !model_.frame().isNull();
}

// Called for model changes and also when a drag starts or ends, since drag_ is not part of the
// model and no signal tells of it.
void VideoStage::refresh()
{
    const bool video = model_.video().has_value();
    const bool box = !SignerBox::isWholePicture(model_.area());
    // Escape follows the button's offer, not whether it is on screen now: the
    // stage may be away while the model changes.
    const bool clearOffered = video && box && !drag_;
    clear_->setVisible(clearOffered);
    escape_->setEnabled(clearOffered);
    inset_->setVisible(video && box && !model_.frame().isNull());
    if (inset_->isVisible())
        inset_->setPicture(model_.frame(), model_.area());
    loading_->setVisible(!showsPicture() && model_.loadingVideo());
    loadingText_->setText(model_.loadingVideo().value_or(QString()));

    const QColor target = borderTarget();
    // Compares with the colour being faded to, not the one on show, so frames arriving during a
    // fade don't restart it.
    if (border_.endValue().value<QColor>() != target) {
        border_.stop();
        // Starting from the colour on show avoids a jump when the target changes halfway through a
        // fade.
        border_.setStartValue(border_.currentValue());
        border_.setEndValue(target);
        border_.start();
    }
    // Comes after the texts and the crop are set, because place() measures the children by their
    // content.
    place();
    update();
}

// These children are in no layout of the stage, so they are put in place here after each refresh
// and resize.
void VideoStage::place()
{
    clear_->adjustSize();
    clear_->move((width() - clear_->width()) / 2, padding);
    loading_->adjustSize();
    loading_->move((width() - loading_->width()) / 2, (height() - loading_->height()) / 2);
    inset_->adjustSize();
    const Qt::Alignment corner = SignerBox::insetCorner(model_.area());
    // On a stage 720 wide, an inset 216 wide goes to x = 12 on the left or 720 - 12 - 216 = 492 on
    // the right.
    const int x = corner & Qt::AlignLeft ? padding : width() - padding - inset_->width();
    const int y = corner & Qt::AlignTop ? padding : height() - padding - inset_->height();
    inset_->move(x, y);
}

void VideoStage::clearBox()
{
    // Double-clicks and the shortcut come here too, so the video is checked again. The unit
    // rectangle stands for the whole picture, which means no box.
    if (model_.video())
        model_.setArea(QRectF(0, 0, 1, 1));
}

void VideoStage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void VideoStage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (showsPicture()) {
        const QRectF picture = pictureRect();
        const Layers& layers = pictureLayers(picture);
        const QRectF area = model_.area();
        if (SignerBox::isWholePicture(area)) {
            painter.drawImage(QPointF(), layers.plain);
            // The hint goes away while a run is active. It passes no bounds, so it is clipped to
            // the rounded shape in every case.
            if (!isActive(model_.run()))
                paintClipped(painter, [&] { paintHint(painter, picture); });
        } else {
            const QRectF box = SignerBox::boxRect(area, picture);
            paintBoxLayer(painter, layers, box);
        }
    } else {
        painter.save();
        painter.setClipPath(stageShape(rect(), 0));
        painter.fillRect(rect(), Qt::black);
        painter.restore();
    }
    // Drawn last so that neither the picture nor the box covers it.
    paintBorder(painter);
}

const VideoStage::Layers& VideoStage::pictureLayers(const QRectF& picture) const
{
    // The picture, in the stage's rounded shape, and the same dimmed: built
    // once per frame and stage size, so a step of a drag only copies the
    // box's part of the picture over the dimmed one.
    const QImage& frame = model_.frame();
    const qreal ratio = devicePixelRatioF();
    // The layers are kept in device pixels: a 720 by 440 stage at a ratio of 2 needs 1440 by 880.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (layers_.plain.size() == pixels && layers_.frame == frame.cacheKey())
        return layers_;
    const QPainterPath shape = stageShape(rect(), 0);
    layers_.plain = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // Set before painting, so the painters below can use the stage's own coordinates.
    layers_.plain.setDevicePixelRatio(ratio);
    // What the clip leaves out, the corners beyond the rounded shape, stays transparent.
    layers_.plain.fill(Qt::transparent);
    {
        QPainter painter(&layers_.plain);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(shape);
        painter.fillRect(rect(), Qt::black);
        painter.drawImage(picture.topLeft(),
                          frame.scaled(picture.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    // The painter above has ended with its block, so the finished image can be shared here;
    // painting on the copy then detaches it and leaves the plain one as it was.
    layers_.dimmed = layers_.plain;
    {
        QPainter painter(&layers_.dimmed);
        // This mode keeps the alpha already there, so the transparent corners don't turn dark.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        // Only the picture is dimmed, as the bars are black already. A channel value of 200 drops
        // to about 90.
        painter.fillRect(picture, Theme::withAlpha(Qt::black, 0.55));
    }
    layers_.frame = frame.cacheKey();
    return layers_;
}

// Null bounds mean the extent is unknown, so the clip is set. The save and restore also undo the
// pens and brushes that the callback sets.
void VideoStage::paintClipped(QPainter& painter, const std::function<void()>& paint, const QRectF& bounds) const
{
    // Clipping to the rounded shape costs much: only what reaches into its
    // corners needs it.
    const QPainterPath shape = stageShape(rect(), 0);
    const bool inside = !bounds.isNull() && shape.contains(bounds);
    painter.save();
    if (!inside)
        painter.setClipPath(shape);
    paint();
    painter.restore();
}

void VideoStage::paintBoxLayer(QPainter& painter, const Layers& layers, const QRectF& box) const
{
    painter.drawImage(QPointF(), layers.dimmed);
    // The pixels whose centres lie in the box, as a fill without
    // antialiasing covers them.
    const QRect clear(QPoint(qCeil(box.left() - 0.5), qCeil(box.top() - 0.5)),
                      QPoint(qCeil(box.right() - 0.5) - 1, qCeil(box.bottom() - 0.5) - 1));
    // The target is in stage units but the source in device pixels. A box from 10.3 to 20.7 across
    // covers columns 10 to 20, whose centres are 10.5 to 20.5; at a ratio of 2 the source starts
    // at 20 and is 22 wide.
    const qreal ratio = layers.plain.devicePixelRatio();
    painter.drawImage(QRectF(clear), layers.plain,
                      QRectF(QPointF(clear.topLeft()) * ratio, QSizeF(clear.size()) * ratio));

    paintClipped(
        painter,
        [&] {
            // A soft green glow, then the 2-point line inside the box's edge.
            for (const auto& [spread, alpha] : {std::pair{6.0, 0.12}, std::pair{3.0, 0.25}}) {
                painter.setPen(
                    QPen(Theme::withAlpha(Theme::green, alpha), spread, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
                // Relies on the painter still having no brush, or the glow would fill the box.
                painter.drawRect(box);
            }
            QPen outline(Theme::green, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            outline.setMiterLimit(10);
            painter.setPen(outline);
            painter.setBrush(Qt::NoBrush);
            // Moved in by half the pen's width, the line covers the 2 points just inside the edge.
            painter.drawRect(box.adjusted(1, 1, -1, -1));

            painter.setBrush(Theme::green);
            painter.setPen(QPen(Theme::withAlpha(Qt::black, 0.5), 1));
            for (const SignerBox::Corner corner : SignerBox::corners) {
                const QPointF centre = SignerBox::cornerPoint(box, corner);
                // A radius of 5.5 and half of the 1-point pen make up the 6 points allowed for
                // below.
                painter.drawEllipse(QRectF(centre - QPointF(5.5, 5.5), QSizeF(11, 11)));
            }
        },
        // The glow and the handles reach 6 points beyond the box's edge.
        box.adjusted(-6, -6, 6, 6));
}

void VideoStage::paintHint(QPainter& painter, const QRectF& picture) const
{
    const QFont font = Fonts::rounded(13, QFont::DemiBold);
    const QFontMetricsF metrics(font);
    constexpr qreal symbolSize = 16;
    constexpr qreal gap = 6;
    // Text 200 wide gives 12 + 16 + 6 + 200 + 12 = 246; the text starts 34 from the capsule's left
    // edge, the same sum as in the last call.
    const qreal width = 12 + symbolSize + gap + metrics.horizontalAdvance(hintText) + 12;
    const qreal height = metrics.height() + 14;
    const QRectF capsule(picture.topLeft() + QPointF(12, 12), QSizeF(width, height));
    painter.setPen(QPen(Theme::cardBorder, 1));
    painter.setBrush(QColor(0x2a, 0x2a, 0x2e, 0xd0));
    // Half a unit inwards keeps the 1-unit outline within the capsule.
    painter.drawRoundedRect(capsule.adjusted(0.5, 0.5, -0.5, -0.5), height / 2, height / 2);
    Symbols::paint(painter, QRectF(capsule.left() + 12, capsule.top(), symbolSize, height), u"hand.draw",
                   Theme::primaryText, int(symbolSize));
    painter.setFont(font);
    painter.setPen(Theme::primaryText);
    painter.drawText(capsule.adjusted(12 + symbolSize + gap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, hintText);
}

void VideoStage::paintBorder(QPainter& painter) const
{
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(border_.currentValue().value<QColor>(), 2));
    // An inset of 1 with a pen of 2 keeps the whole line inside the widget, where its outer half
    // isn't cut off.
    painter.drawPath(stageShape(rect(), 1));
}

// Nothing changes yet, so a plain click leaves the box alone.
void VideoStage::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && model_.video())
        pressedAt_ = event->position();
}

void VideoStage::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressedAt_ || !model_.video())
        return;
    const QRectF picture = pictureRect();
    if (!drag_) {
        const QPointF travel = event->position() - *pressedAt_;
        // A travel of (1, 1) is about 1.41 and still a click; (2, 1) is about 2.24 and starts the
        // drag.
        if (std::hypot(travel.x(), travel.y()) < dragStart)
            return;
        // The mode comes from where the press was, not from where the pointer is now, and is kept
        // until the release. It is set before refresh(), which then hides the clear button for the
        // drag.
        drag_ = SignerBox::dragMode(*pressedAt_, model_.area(), picture);
        refresh();
    }
    // With no box returned, the area stays as the last move left it.
    if (const auto box = SignerBox::dragged(*drag_, event->position(), picture))
        model_.setArea(*box);
}

// Releasing another button doesn't end a drag. The press is forgotten even if no drag began, and
// drag_ is reset before refresh() so that the clear button can come back.
void VideoStage::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    pressedAt_.reset();
    if (!drag_)
        return;
    drag_.reset();
    model_.setArea(SignerBox::dragEnded(model_.area()));
    refresh();
}

// Qt sends this in place of the second press, so no press point is recorded and moving on
// afterwards starts no drag.
void VideoStage::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        clearBox();
}
