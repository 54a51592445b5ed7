/*
 * Builds the start screen and turns what the user does on its two cards into calls on the model or
 * posted notifications. The transcription card acts through chooseVideo and dropVideo, while the
 * caption card only posts an edit request and leaves the change of mode to the receiver. The view
 * holds references to the model and the notifications, and the cards' callbacks use them, so both
 * must outlive it.
 */
#include "ui/main/home_view.h"

#include "transcribe/app_model.h"
#include "ui/shared/start_card.h"
#include "ui/kit/fonts.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"
#include "ui/main/app_notifications.h"
#include "ui/main/file_routing.h"
#include "ui/main/open_files.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

HomeView::HomeView(AppModel& model, AppNotifications& notifications, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , notifications_(notifications)
{
    transcribeCard_ = new StartCard(
        {QStringLiteral("hand.raised.fingers.spread.fill"), QStringLiteral("Transcribe a video"),
         QStringLiteral("Play a video of someone signing and get a written transcript, with times, as it plays."),
         QStringLiteral("Choose video…"), QStringLiteral("or drop a video here")},
        [this] { chooseVideo(); }, [this](const QList<QUrl>& urls) { dropVideo(localPaths(urls)); }, this);
    // Posting std::nullopt means that no files are named yet: MainView then opens the editor's
    // chooser. A drop posts its paths instead.
    editCard_ = new StartCard(
        {QStringLiteral("captions.bubble.fill"), QStringLiteral("Edit captions"),
         QStringLiteral("Fix the words and timing of .srt or .ass captions while watching the video."),
         QStringLiteral("Open video and captions…"), QStringLiteral("or drop them here")},
        [this] { notifications_.postEditFiles(std::nullopt); },
        [this](const QList<QUrl>& urls) { notifications_.postEditFiles(localPaths(urls)); }, this);

    auto* cards = new QWidget(this);
    // The window is never narrower than the cards need.
    cards->setFixedWidth(900);
    auto* row = new QHBoxLayout(cards);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(22);
    // Equal stretch factors share the fixed width: (900 - 22) / 2 gives each card 439 pixels, as
    // long as its own minimum allows that.
    row->addWidget(transcribeCard_, 1);
    row->addWidget(editCard_, 1);

    auto* question = textLabel(QStringLiteral("What would you like to do?"), Fonts::rounded(26, QFont::Bold),
                               Theme::primaryText, this);
    auto* hint = textLabel(QStringLiteral("You can switch at any time at the top of the window."),
                           Fonts::rounded(14), Theme::secondaryText, this);
    question->setAlignment(Qt::AlignCenter);
    hint->setAlignment(Qt::AlignCenter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // This stretch and the equal one at the end keep the block centred vertically, however tall
    // the window is.
    column->addStretch(1);
    column->addWidget(question);
    column->addSpacing(6);
    column->addWidget(hint);
    column->addSpacing(26);
    column->addWidget(cards, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void HomeView::chooseVideo()
{
    model_.setMode(AppMode::transcribe);
    model_.chooseVideo();
}

void HomeView::dropVideo(const QStringList& paths)
{
    openFiles(model_, notifications_, paths);
}
