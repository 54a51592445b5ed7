/*
 * Builds both faces of the transcription screen once and afterwards only switches, fills, shows
 * and enables their parts. The constructor makes the widgets first, because refresh() touches
 * parts of both faces, then attaches the model's signals to refresh() and calls it once for the
 * initial state. User actions go the other way, into model calls such as chooseVideo() and
 * openVideo(). refresh() rereads all it shows each time, so it does not matter which signal came
 * or in what order.
 */
#include "ui/transcribe/transcribe_view.h"

#include "platform/service_config.h"
#include "transcribe/app_model.h"
#include "ui/shared/start_card.h"
#include "ui/kit/capsule_button.h"
#include "ui/kit/fonts.h"
#include "ui/kit/glass_card.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"
#include "ui/shared/save_menu.h"
#include "ui/transcribe/next_steps.h"
#include "ui/transcribe/play_buttons.h"
#include "ui/transcribe/transcribe_pieces.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int cardWidth = 560;
constexpr int sideColumnWidth = 380;

}  // namespace

TranscribeView::TranscribeView(AppModel& model, EditorModel& editor, UserDefaults& defaults, QWidget* parent)
    : QWidget(parent)
    , model_(model)
{
    faces_ = new QStackedWidget(this);
    emptyFace_ = makeEmptyFace();
    workingFace_ = makeWorkingFace(editor, defaults);
    faces_->addWidget(emptyFace_);
    faces_->addWidget(workingFace_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(faces_);

    auto& pump = ReactionPump::shared();
    for (auto changed : {&AppModel::videoChanged, &AppModel::loadingVideoChanged, &AppModel::openingFailureChanged,
                         &AppModel::statusChanged, &AppModel::busyChanged, &AppModel::runChanged,
                         &AppModel::signersChanged, &AppModel::linesChanged, &AppModel::inProgressChanged})
        pump.attach(&model_, changed, this, [this] { refresh(); });
    refresh();
}

QWidget* TranscribeView::makeEmptyFace()
{
    auto* face = new QWidget(this);
    startCard_ = new StartCard(
        {QStringLiteral("film"), QStringLiteral("Choose a video of someone signing"),
         QStringLiteral("It plays here in real time while the signing becomes text. MP4 and MOV work best."),
         QStringLiteral("Choose video…"), QStringLiteral("or drop a video anywhere in this window")},
        [this] { model_.chooseVideo(); },
        [this](const QList<QUrl>& urls) {
            QStringList paths;
            for (const QUrl& url : urls)
                paths << url.toLocalFile();
            dropOnCard(paths);
        },
        face);
    startCard_->setMaximumWidth(cardWidth);
    failureLine_ = textLabel(QString(), Fonts::rounded(14, QFont::Medium), Theme::orange, face);
    failureLine_->setWordWrap(true);
    failureLine_->setAlignment(Qt::AlignCenter);
    // Centred in the column, a wrapping label would take its own preferred width; fixing it makes
    // the message wrap at the card's greatest width.
    failureLine_->setFixedWidth(cardWidth);

    auto* column = new QVBoxLayout(face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addStretch(1);
    column->addWidget(startCard_, 0, Qt::AlignHCenter);
    column->addWidget(failureLine_, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return face;
}

QWidget* TranscribeView::makeWorkingFace(EditorModel& editor, UserDefaults& defaults)
{
    auto* face = new QWidget(this);
    auto* videoColumn = new QWidget(face);
    videoStage_ = TranscribePieces::videoStage(model_, videoColumn);
    timeline_ = TranscribePieces::timeline(model_, videoColumn);
    statusLine_ = textLabel(QString(), Fonts::rounded(14, QFont::Medium), Theme::secondaryText, videoColumn);
    statusLine_->setWordWrap(true);
    statusLine_->setContentsMargins(4, 0, 4, 0);
    // A long status may fill two lines and no more, so that it cannot take further height from the
    // video: at a line spacing of 17 the limit is 2 * 17 + 2 = 36.
    statusLine_->setMaximumHeight(2 * statusLine_->fontMetrics().lineSpacing() + 2);
    auto* column = new QVBoxLayout(videoColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(videoStage_, 1);
    column->addWidget(timeline_);
    column->addWidget(statusLine_);
    // The bar is made as a child of the view; adding it to this layout moves it into the video
    // column.
    column->addWidget(makeControlBar());

    sideColumn_ = new QStackedWidget(face);
    // One width for both pages, so that going from the guide to the transcript does not resize the
    // video.
    sideColumn_->setFixedWidth(sideColumnWidth);
    nextSteps_ = new NextSteps(model_, editor, ServiceConfig::current().baseUrl.host(), sideColumn_);
    transcriptPanel_ = TranscribePieces::transcriptPanel(model_, editor, defaults, sideColumn_);
    sideColumn_->addWidget(nextSteps_);
    sideColumn_->addWidget(transcriptPanel_);

    auto* row = new QHBoxLayout(face);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(18);
    row->addWidget(videoColumn, 1);
    row->addWidget(sideColumn_);
    return face;
}

QWidget* TranscribeView::makeControlBar()
{
    controlBar_ = new GlassCard(this, 22);
    controlBar_->setObjectName(QStringLiteral("controlBar"));
    playButtons_ = new PlayButtons(model_, controlBar_);
    otherVideo_ = new CapsuleButton(QStringLiteral("Other video…"), controlBar_);
    otherVideo_->setSymbol(QStringLiteral("film"));
    otherVideo_->setSize(CapsuleButton::Size::large);
    connect(otherVideo_, &CapsuleButton::clicked, &model_, &AppModel::chooseVideo);
    saveMenu_ = new SaveMenu(model_, controlBar_);
    // An empty place with a layout ready: code that gets it through settingsButtonSlot() can add a
    // widget to that layout and have it fill the slot.
    settingsButtonSlot_ = new QWidget(controlBar_);
    settingsButtonSlot_->setObjectName(QStringLiteral("settingsButtonSlot"));
    (new QHBoxLayout(settingsButtonSlot_))->setContentsMargins(0, 0, 0, 0);

    auto* row = new QHBoxLayout(controlBar_);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(12);
    row->addWidget(playButtons_);
    row->addWidget(otherVideo_);
    row->addSpacing(8);
    row->addStretch(1);
    row->addWidget(saveMenu_);
    row->addWidget(settingsButtonSlot_);
    return controlBar_;
}

// Only the first file counts, whatever its kind: the model says when it is
// not a video.
void TranscribeView::dropOnCard(const QStringList& paths)
{
    if (!paths.isEmpty())
        model_.openVideo(paths.first());
}

void TranscribeView::refresh()
{
    // A video being opened already counts as not empty, so the working face shows during loading;
    // when opening fails with no video left, the next refresh returns to the card.
    const bool empty = !model_.video() && !model_.loadingVideo();
    faces_->setCurrentWidget(empty ? emptyFace_ : workingFace_);
    // The card keeps saying why the last opening failed, also once the
    // status has moved on (to the sign-in it asks for, say): the status line
    // that told it is part of the working face, which such a failure leaves.
    failureLine_->setText(model_.openingFailure());
    failureLine_->setVisible(!model_.openingFailure().isEmpty());

    const bool underWay = isActive(model_.run());
    // While a first video loads, the working face is shown without a timeline, as there is no
    // length to draw yet.
    timeline_->setVisible(model_.video().has_value());
    statusLine_->setText(model_.status());
    statusLine_->setVisible(!model_.status().isEmpty());
    controlBar_->setEnabled(!model_.busy());
    // Disabling the bar disables its children too, so this button works only when the model is not
    // busy, no run is active and no video is loading.
    otherVideo_->setEnabled(!underWay && !model_.loadingVideo());
    // Signers without a transcript are enough to offer saving.
    saveMenu_->setVisible(model_.hasTranscript() || !model_.signers().empty());
    // The transcript panel shows from the moment a run is active, before there is a transcript. A
    // run that ends without one brings the guide back; one that leaves a transcript keeps the
    // panel.
    sideColumn_->setCurrentWidget(!model_.hasTranscript() && !underWay ? static_cast<QWidget*>(nextSteps_)
                                                                       : transcriptPanel_);
}
