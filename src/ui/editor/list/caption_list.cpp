#include "ui/editor/list/caption_list.h"

#include "captions/line_at_playhead.h"
#include "captions/style_store.h"
#include "editor/editor_model.h"
#include "ui/editor/list/caption_list_model.h"
#include "ui/editor/list/caption_row_delegate.h"
#include "ui/kit/fonts.h"
#include "ui/kit/text_label.h"
#include "ui/kit/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The list keeps a row and a half on screen at the least: the row cut in
// half tells that there is more to scroll to.
constexpr int shortestHeight = CaptionRowDelegate::rowHeight * 3 / 2;

QLabel* headerCell(const QString& text, int width, Qt::Alignment alignment, QWidget* parent)
{
    QLabel* cell = textLabel(text, Fonts::rounded(Theme::captionSize, QFont::DemiBold), Theme::secondaryText, parent);
    if (width > 0)
        cell->setFixedWidth(width);
    cell->setAlignment(alignment | Qt::AlignVCenter);
    return cell;
}

// The thin line under the header.
class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent)
        : QWidget(parent)
    {
        setFixedHeight(1);
        setAutoFillBackground(true);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Theme::cardBorder);
        setPalette(palette);
    }
};

}  // namespace

CaptionList::CaptionList(EditorModel& editor, const StyleStore& store, std::function<void(std::optional<int>)> onSelect,
                         QWidget* parent)
    : GlassCard(parent, 14)
    , editor_(editor)
    , store_(store)
    , onSelect_(std::move(onSelect))
    , rows_(new CaptionListModel(editor, this))
    , delegate_(new CaptionRowDelegate(editor, *rows_, this))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 6, 0, 6);
    stack->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(CaptionRowDelegate::padding, 4, CaptionRowDelegate::padding, 4);
    header->setSpacing(CaptionRowDelegate::spacing);
    header->addWidget(headerCell(QStringLiteral("#"), 34, Qt::AlignRight, this));
    header->addWidget(headerCell(QStringLiteral("Start"), 80, Qt::AlignLeft, this));
    endHeader_ = headerCell(QStringLiteral("End"), 80, Qt::AlignLeft, this);
    header->addWidget(endHeader_);
    speedHeader_ = headerCell(QStringLiteral("CPS"), 36, Qt::AlignRight, this);
    speedHeader_->setToolTip(QStringLiteral("Characters per second: orange above 15, red above 30 (too fast to read)"));
    header->addWidget(speedHeader_);
    header->addWidget(headerCell(QStringLiteral("Text"), 0, Qt::AlignLeft, this));
    header->addStretch(1);
    stack->addLayout(header);
    stack->addWidget(new Divider(this));

    view_ = new QListView(this);
    view_->setModel(rows_);
    view_->setItemDelegate(delegate_);
    view_->setUniformItemSizes(true);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setFrameShape(QFrame::NoFrame);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Where the window is short of height the list gives it up first: it
    // asks for no more than its shortest and takes what is left.
    setRowsKept(true);
    view_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // The keyboard stays where the user types; the editor's keys move the
    // selection.
    view_->setFocusPolicy(Qt::NoFocus);
    view_->setMouseTracking(false);
    view_->viewport()->setAutoFillBackground(false);
    view_->setStyleSheet(QStringLiteral(
        "QListView { background: transparent; }"
        "QScrollBar:vertical { background: transparent; width: 10px; margin: 2px 2px 2px 0; }"
        "QScrollBar::handle:vertical { background: rgba(255,255,255,70); border-radius: 4px; min-height: 24px; }"
        "QScrollBar::handle:vertical:hover { background: rgba(255,255,255,110); }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    stack->addWidget(view_, 1);

    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Rows going or coming move the view's selection; only a click is the user's.
        if (updatingRows_)
            return;
        const QModelIndexList picked = view_->selectionModel()->selectedRows();
        const std::optional<int> row = picked.isEmpty() ? std::nullopt : std::optional<int>(picked.front().row());
        onSelect_(row);
        // The model may have refused or moved the choice.
        showSelection();
    });

    // The screen hears of a change once the model's operation is over, when
    // a caption added after the last one may already have handed the
    // selection on to the next new caption; every caption selected on the
    // way is noted as it happens.
    connect(&editor_, &EditorModel::selectionChanged, this, [this] {
        if (const std::optional<int> selected = editor_.selection())
            revealRow_ = selected;
    });

    view_->viewport()->installEventFilter(this);

    updateLook();
    showSelection();
}

bool CaptionList::eventFilter(QObject* watched, QEvent* event)
{
    // The list gives up height to the find bar, the split panel, the status
    // line and Advanced mode: a selected row the user could see stays in
    // sight as the list shrinks.
    if (watched != view_->viewport() || event->type() != QEvent::Resize)
        return GlassCard::eventFilter(watched, event);
    const std::optional<int> selected = editor_.selection();
    if (selected && *selected >= 0 && *selected < rows_->rowCount()) {
        const QSize before = static_cast<QResizeEvent*>(event)->oldSize();
        const QModelIndex row = rows_->index(*selected);
        // Scrolled once the view has caught up with its new height.
        if (before.isValid() && QRect(QPoint(0, 0), before).intersects(view_->visualRect(row)))
            QMetaObject::invokeMethod(
                view_, [view = view_, row = QPersistentModelIndex(row)] { view->scrollTo(row, QAbstractItemView::EnsureVisible); },
                Qt::QueuedConnection);
    }
    return false;
}

QRect CaptionList::rowRect(int row) const
{
    return view_->visualRect(rows_->index(row));
}

void CaptionList::linesChanged()
{
    updatingRows_ = true;
    rows_->linesChanged();
    updatingRows_ = false;
    updateLook();
    showSelection();
    revealSelection();
}

void CaptionList::selectionChanged()
{
    showSelection();
    revealSelection();
}

void CaptionList::revealSelection()
{
    if (!revealRow_ || *revealRow_ < 0 || *revealRow_ >= rows_->rowCount())
        return;
    view_->scrollTo(rows_->index(*revealRow_), QAbstractItemView::EnsureVisible);
    revealRow_.reset();
}

void CaptionList::playheadChanged()
{
    const CaptionRowDelegate::Look before = delegate_->look();
    updateLook();
    const std::optional<int> now = delegate_->look().lineAtPlayhead;
    if (now != before.lineAtPlayhead && now && editor_.playback().playing())
        view_->scrollTo(rows_->index(*now), QAbstractItemView::PositionAtCenter);
    repaintChangedRows(before);
}

// The playhead moves with every frame of playback; repainting the whole list
// each time would cost more than the frame itself. Rows scrolled into view
// are painted by the scroll.
void CaptionList::repaintChangedRows(const CaptionRowDelegate::Look& before)
{
    const int count = rows_->rowCount();
    if (count == 0)
        return;
    const QRect shown = view_->viewport()->rect();
    const QModelIndex top = view_->indexAt(shown.topLeft());
    const QModelIndex bottom = view_->indexAt(shown.bottomLeft());
    const int last = bottom.isValid() ? bottom.row() : count - 1;
    for (int row = top.isValid() ? top.row() : 0; row <= last; ++row) {
        if (delegate_->rowLookChanged(before, row))
            view_->update(rows_->index(row));
    }
}

void CaptionList::typingChanged()
{
    if (const std::optional<int> selected = editor_.selection())
        rows_->rowChanged(*selected);
}

void CaptionList::setRowsKept(const bool kept)
{
    // Below the window's designed height the rows go before any control is
    // cut; the editor's keys still move the selection.
    view_->setMinimumHeight(kept ? shortestHeight : 0);
}

void CaptionList::lookChanged(bool advanced)
{
    advanced_ = advanced;
    endHeader_->setVisible(advanced);
    speedHeader_->setVisible(advanced);
    updateLook();
    rows_->allChanged();
}

void CaptionList::updateLook()
{
    delegate_->setLook({.advanced = advanced_,
                        .styleTextColor = store_.style().textColor,
                        .playhead = editor_.playback().playhead(),
                        .lineAtPlayhead = lineAtPlayhead(editor_.document().lines(), editor_.playback().playhead())});
}

void CaptionList::showSelection()
{
    QItemSelectionModel* selection = view_->selectionModel();
    // Blocked, the selection model tells the view nothing: the rows that
    // lose or gain the selection are repainted here, and only they.
    const QModelIndexList before = selection->selectedRows();
    const QSignalBlocker blocker(selection);
    const std::optional<int> selected = editor_.selection();
    if (selected && *selected >= 0 && *selected < rows_->rowCount()) {
        const QModelIndex index = rows_->index(*selected);
        if (!selection->isSelected(index))
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        view_->update(index);
    } else if (selection->hasSelection()) {
        selection->clear();
    }
    for (const QModelIndex& row : before)
        view_->update(row);
}
