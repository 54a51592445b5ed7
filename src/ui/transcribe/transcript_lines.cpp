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

    void fill(const QString& time, const QString& text, bool settled, bool showTimes, double textSize)
    {
        // Most rows are unchanged when the transcript grows: leave them be,
        // so that only the changed ones are laid out again.
        if (time == time_->text() && text == text_->text() && settled == settled_ && showTimes == showTimes_ &&
            textSize == textSize_)
            return;
        settled_ = settled;
        showTimes_ = showTimes;
        time_->setVisible(showTimes);
        time_->setText(time);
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
    bool settled_ = true;
    bool showTimes_ = true;
    double textSize_ = 0;
};

TranscriptLines::TranscriptLines(AppModel& model, double textSize, QWidget* parent)
    : QScrollArea(parent)
    , model_(model)
    , textSize_(textSize)
    , column_(new QWidget)
    , rows_(new QVBoxLayout(column_))
    , lineCount_(qsizetype(model.lines().size()))
    , inProgress_(model.inProgress())
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel's glass shows through.
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    clear.setColor(QPalette::Window, Qt::transparent);
    setPalette(clear);
    viewport()->setAutoFillBackground(false);
    rows_->setContentsMargins(0, 4, 0, 4);
    rows_->setSpacing(10);
    rows_->addStretch();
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
    return rows_->count() - 1;
}

TranscriptLines::Row* TranscriptLines::row(int index) const
{
    return static_cast<Row*>(rows_->itemAt(index)->widget());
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
    const int wanted = int(lines.size()) + (inProgress.isEmpty() ? 0 : 1);
    // Rows are kept and refilled, so a growing transcript adds one row at a
    // time; the stretch stays last.
    while (rowCount() < wanted)
        rows_->insertWidget(rowCount(), new Row(column_));
    while (rowCount() > wanted) {
        QLayoutItem* item = rows_->takeAt(rowCount() - 1);
        delete item->widget();
        delete item;
    }
    const bool showTimes = model_.showTimes();
    for (int i = 0; i < int(lines.size()); ++i)
        row(i)->fill(playTimeText(lines[size_t(i)].time), lines[size_t(i)].text, true, showTimes, textSize_);
    if (!inProgress.isEmpty())
        row(wanted - 1)->fill(QString(), inProgress, false, showTimes, textSize_);

    if (qsizetype(lines.size()) != lineCount_ || inProgress != inProgress_) {
        lineCount_ = qsizetype(lines.size());
        inProgress_ = inProgress;
        followEnd();
    }
}

void TranscriptLines::followEnd()
{
    // Once the new rows are laid out, the scroll range covers them.
    QTimer::singleShot(0, this, [this] { verticalScrollBar()->setValue(verticalScrollBar()->maximum()); });
}
