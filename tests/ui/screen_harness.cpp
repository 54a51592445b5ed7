#include "screen_harness.h"

#include "ui/kit/app_look.h"
#include "ui/kit/motion.h"
#include "ui/kit/reaction_pump.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The look is the program's: the screenshots show what a user would see,
// where each change ends; the tests of motion set their own pace.
class LookEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        AppLook::apply(*qApp);
        Motion::setPace(0);
    }
};

const testing::Environment* const look = testing::AddGlobalTestEnvironment(new LookEnvironment);

// A drag event as a file manager's drag arrives: its source proposes a move
// wherever it offers one, whatever the platform makes of the modifiers.
template <class Event>
class FileManagerDrag : public Event {
public:
    FileManagerDrag(const QPoint& at, const Qt::DropActions offered, const QMimeData* data)
        : Event(at, offered, data, Qt::LeftButton, Qt::ShiftModifier)
    {
        if (offered.testFlag(Qt::MoveAction))
            this->m_defaultAction = this->m_dropAction = Qt::MoveAction;
    }
};

}  // namespace

namespace ScreenHarness {

void settle()
{
    // Each round may queue reactions and events for the next; a screen that
    // keeps queueing work forever is a fault the bound lets the test show.
    for (int round = 0; round < 50; ++round) {
        ReactionPump::shared().flush();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents(QEventLoop::AllEvents);
        if (round > 0 && !ReactionPump::shared().pending())
            return;
    }
    ADD_FAILURE() << "the screen did not settle";
}

Backdrop::Backdrop(QWidget* panel, int margin)
{
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(panel);
    show();
    settle();
    // A window takes the height its content wants at its width only when
    // told; a screen's layout would grant it.
    if (layout->hasHeightForWidth()) {
        resize(width(), layout->totalHeightForWidth(width()));
        settle();
    }
}

bool dropFiles(QWidget* target, const QStringList& paths)
{
    return dropFilesOffering(target, paths, Qt::CopyAction).dropped == Qt::CopyAction;
}

DropTaken dropFilesOffering(QWidget* target, const QStringList& paths, const Qt::DropActions offered)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    // File managers put the paths in as text too.
    data.setText(paths.join(u'\n'));
    const QPoint centre = target->rect().center();
    DropTaken taken;
    FileManagerDrag<QDragEnterEvent> enter(centre, offered, &data);
    QApplication::sendEvent(target, &enter);
    if (enter.isAccepted())
        taken.whileOver = enter.dropAction();
    FileManagerDrag<QDropEvent> drop(centre, offered, &data);
    QApplication::sendEvent(target, &drop);
    settle();
    if (drop.isAccepted())
        taken.dropped = drop.dropAction();
    return taken;
}

void saveScreen(QWidget& widget, const QString& screen, const QString& state)
{
    settle();
    QDir().mkpath(QStringLiteral(KELVO_SCREENS_DIR));
    const QString file = QStringLiteral(KELVO_SCREENS_DIR "/%1-%2.png").arg(screen, state);
    EXPECT_TRUE(widget.window()->grab().save(file)) << file.toStdString();
}

void saveScreenWithPopup(QWidget& widget, QWidget& popup, const QString& screen, const QString& state)
{
    settle();
    QDir().mkpath(QStringLiteral(KELVO_SCREENS_DIR));
    const QString file = QStringLiteral(KELVO_SCREENS_DIR "/%1-%2.png").arg(screen, state);
    QWidget* window = widget.window();
    QPixmap shot = window->grab();
    QPainter painter(&shot);
    painter.drawPixmap(popup.mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)), popup.grab());
    painter.end();
    EXPECT_TRUE(shot.save(file)) << file.toStdString();
}

}  // namespace ScreenHarness
