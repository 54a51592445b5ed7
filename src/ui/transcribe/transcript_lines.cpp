#include "ui/transcribe/transcript_lines.h"

#include "platform/time_texts.h"
#include "transcribe/app_model.h"
#include "ui/kit/fonts.h"
#include "ui/kit/reaction_pump.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

namespace {

constexpr int timeWidth = 44;
const QColor inProgressText{0x8e, 0x8e, 0x93};

// A wrapping label that remembers its measures until its text or font
// changes: laying out a long transcript asks every row again whenever one of
// them changes, and a selectable label lays its text out anew for each
// question.
class WrappedText : public QLabel {
public:
    explicit WrappedText(QWidget* parent)
        : QLabel(parent)
    {
        setWordWrap(true);
    }

    QSize sizeHint() const override { return measured().sizeHint; }
    QSize minimumSizeHint() const override { return measured().minimumSizeHint; }
    int heightForWidth(int width) const override
    {
        // Layouts ask for a few widths in turn (with and without the scroll
        // bar, say): each is remembered.
        QHash<int, int>& heights = measured().heights;
        const auto found = heights.constFind(width);
        if (found != heights.cend())
            return *found;
        return heights[width] = QLabel::heightForWidth(width);
    }

private:
    struct Measures {
        QString text;
        QFont font;
        QSize sizeHint;
        QSize minimumSizeHint;
        QHash<int, int> heights;
    };

    Measures& measured() const
    {
        if (!measures_ || measures_->text != text() || measures_->font != font())
            measures_ = Measures{text(), font(), QLabel::sizeHint(), QLabel::minimumSizeHint(), {}};
        return *measures_;
    }

    mutable std::optional<Measures> measures_;
};

}  // namespace

// One row: the time right-aligned in its fixed cell, and the text wrapping
// beside it, both on the text's first baseline.
class TranscriptLines::Row : public QWidget {
public:
    explicit Row(QWidget* parent)
        : QWidget(parent)
        , time_(textLabel(QString(), Fonts::mono(12, QFont::Medium), Theme::secondaryText, this))
        , text_(new WrappedText(this))
    {
        auto* cells = new QHBoxLayout(this);
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setSpacing(10);
        time_->setFixedWidth(timeWidth);
        time_->setAlignment(Qt::AlignRight | Qt::AlignTop);
        text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        cells->addWidget(time_, 0, Qt::AlignTop);
        cells->addWidget(text_, 1);
    }

    // A settled sentence's time, none for the text in progress.
    void fill(std::optional<double> time, const QString& text, bool settled, bool showTimes, double textSize)
    {
        // Most rows are unchanged when the transcript grows: leave them be,
        // so that only the changed ones are laid out again.
        if (time == shownTime_ && text == text_->text() && settled == settled_ && showTimes == showTimes_ &&
            textSize == textSize_)
            return;
        settled_ = settled;
        showTimes_ = showTimes;
        time_->setVisible(showTimes);
        if (time != shownTime_) {
            shownTime_ = time;
            time_->setText(time ? playTimeText(*time) : QString());
        }
        if (textSize != textSize_) {
            textSize_ = textSize;
            const QFont font = Fonts::rounded(int(textSize), QFont::DemiBold);
            text_->setFont(font);
            // The time's baseline on the text's first one.
            const int drop = QFontMetrics(font).ascent() - time_->fontMetrics().ascent();
            time_->setContentsMargins(0, std::max(0, drop), 0, 0);
        }
        QPalette palette = text_->palette();
        palette.setColor(QPalette::WindowText, settled ? Theme::primaryText : inProgressText);
        text_->setPalette(palette);
        text_->setText(text);
    }

    QLabel* time_;
    QLabel* text_;
    std::optional<double> shownTime_;
    bool settled_ = true;
    bool showTimes_ = true;
    double textSize_ = 0;
};

TranscriptLines::TranscriptLines(AppModel& model, double textSize, QWidget* parent)
    : QScrollArea(parent)
    , model_(model)
    , textSize_(textSize)
    , column_(new QWidget)
    , settled_(new QWidget(column_))
    , settledRows_(new QVBoxLayout(settled_))
    , inProgressRow_(new Row(column_))
    , lineCount_(qsizetype(model.lines().size()))
    , inProgress_(model.inProgress())
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // It keeps to the newest sentence by itself: a Tab stop here would show
    // nothing and take no keys.
    setFocusPolicy(Qt::NoFocus);
    // The panel's glass shows through.
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    clear.setColor(QPalette::Window, Qt::transparent);
    setPalette(clear);
    viewport()->setAutoFillBackground(false);
    // The settled sentences sit in a block of their own, so that the text in
    // progress changing lays out only its own row, not the whole transcript.
    constexpr int spacing = 10;
    settledRows_->setContentsMargins(0, 0, 0, 0);
    settledRows_->setSpacing(spacing);
    auto* rows = new QVBoxLayout(column_);
    rows->setContentsMargins(0, 4, 0, 4);
    rows->setSpacing(spacing);
    rows->addWidget(settled_);
    rows->addWidget(inProgressRow_);
    rows->addStretch();
    setWidget(column_);
    // Set after setWidget(), which turns it on.
    column_->setAutoFillBackground(false);

    ReactionPump& pump = ReactionPump::shared();
    for (const auto signal : {&AppModel::linesChanged, &AppModel::inProgressChanged, &AppModel::showTimesChanged})
        pump.attach(&model_, signal, this, [this] { refresh(); });
    refresh();
}

void TranscriptLines::setTextSize(double textSize)
{
    if (textSize_ == textSize)
        return;
    textSize_ = textSize;
    refresh();
}

int TranscriptLines::rowCount() const
{
    return settledRows_->count() + (inProgressRow_->isHidden() ? 0 : 1);
}

TranscriptLines::Row* TranscriptLines::row(int index) const
{
    if (index == settledRows_->count())
        return inProgressRow_;
    return static_cast<Row*>(settledRows_->itemAt(index)->widget());
}

QLabel* TranscriptLines::timeCell(int index) const
{
    Row* r = row(index);
    return r->time_->isVisibleTo(r) ? r->time_ : nullptr;
}

QLabel* TranscriptLines::textCell(int index) const
{
    return row(index)->text_;
}

void TranscriptLines::refresh()
{
    const auto& lines = model_.lines();
    const QString& inProgress = model_.inProgress();
    const int count = int(lines.size());
    // Rows are kept and refilled, so a growing transcript adds one row at a
    // time.
    while (settledRows_->count() < count)
        settledRows_->addWidget(new Row(settled_));
    while (settledRows_->count() > count) {
        QLayoutItem* item = settledRows_->takeAt(settledRows_->count() - 1);
        delete item->widget();
        delete item;
    }
    const bool showTimes = model_.showTimes();
    for (int i = 0; i < count; ++i)
        row(i)->fill(lines[size_t(i)].time, lines[size_t(i)].text, true, showTimes, textSize_);
    // An empty block would still take a row's spacing.
    settled_->setVisible(count > 0);
    inProgressRow_->fill(std::nullopt, inProgress, false, showTimes, textSize_);
    inProgressRow_->setVisible(!inProgress.isEmpty());

    if (qsizetype(count) != lineCount_ || inProgress != inProgress_) {
        lineCount_ = qsizetype(count);
        inProgress_ = inProgress;
        followEnd();
    }
}

void TranscriptLines::followEnd()
{
    // Once the new rows are laid out, the scroll range covers them.
    QTimer::singleShot(0, this, [this] { verticalScrollBar()->setValue(verticalScrollBar()->maximum()); });
}
