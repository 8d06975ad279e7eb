/*
 * Draws and edits the cells of a GridView's table. createEditor asks the model which editor a cell
 * wants and registers it with the GridTable. The delegate filters the editors' keys so that Return
 * or Enter commits, closes and then reaches the view. paint takes a single-layout route for plain
 * one-line text and otherwise falls back to the style.
 */
#include "platform/griddelegate.h"

#include "platform/gridmodel.h"
#include "platform/gridtable.h"
#include "platform/gridview.h"
#include "platform/longlist.h"
#include "platform/packedlist.h"
#include "platform/typeahead.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

// A cell's list, and the matches shown while typing, drop down at least as
// wide as its longest item, however narrow the column (the style widens only
// lists that cannot be typed in).
// Shaping every item of a long list would cost more than reading it, so only
// the items whose character count (wide East Asian characters twice) puts
// them among the longest are measured.
constexpr int kMeasuredItems = 32;

// Code points from U+2E80 up count as two columns, giving a cheap ranking key before any font
// measuring; e.g. "ab" followed by two such characters gives 1+1+2+2 = 6.
int roughWidth(const QString& text) {
    int w = 0;
    for (const QChar c : text)
        w += c.unicode() >= 0x2E80 ? 2 : 1;
    return w;
}

void widenListToItems(QComboBox* combo) {
    const int n = combo->count();
    // Pairs of rough width and item index, so that after sorting it is still known which text to
    // measure.
    std::vector<std::pair<int, int>> byLength;  // rough width, item
    byLength.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        byLength.emplace_back(roughWidth(combo->itemText(i)), i);
    const size_t measured = std::min(byLength.size(), size_t(kMeasuredItems));
    // Only the first kMeasuredItems entries are put in order, widest first; with 500 items only 32
    // are measured.
    std::partial_sort(byLength.begin(), byLength.begin() + qsizetype(measured), byLength.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
    QAbstractItemView* view = combo->view();
    const QFontMetrics metrics(view->font());
    int widest = 0;
    for (size_t k = 0; k < measured; ++k)
        widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(byLength[k].second)));
    // Room for the frame on both sides, a vertical scroll bar and about three characters of slack.
    const int extra = 2 * view->frameWidth() + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                      3 * metrics.averageCharWidth();
    view->setMinimumWidth(widest + extra);
    if (QCompleter* completer = combo->completer())
        completer->popup()->setMinimumWidth(widest + extra);
}

}  // namespace

GridDelegate::GridDelegate(GridView* view) : QStyledItemDelegate(view), m_view(view) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    GridModel* model = m_view->model();
    if (!model)
        return nullptr;
    const int col = index.column();
    // Qt row 0 is grid row 1, because the grid's row 0 is the caption row, which has no Qt row.
    const int row = index.row() + 1;
    // The model answers None for read-only cells, and the function then returns before any widget
    // is made; for the four kinds handled below, editor is set before the switch ends.
    const GridEditor wanted = model->editorFor(col, row);
    QWidget* editor = nullptr;
    switch (wanted.kind) {
    case GridEditorKind::None:
        return nullptr;
    case GridEditorKind::Combo:
    case GridEditorKind::ComboList: {
        auto* combo = new QComboBox(parent);
        if (wanted.kind == GridEditorKind::Combo)
            setDropDownAndCompleteWhileTyping(combo);
        setLongListPolicy(combo, 1);  // the cell gives the width
        // A readItems callback takes precedence over the fixed item list and loads its rows
        // through setLongListRows.
        if (wanted.readItems)
            setLongListRows(combo, wanted.readItems());
        else
            combo->addItems(wanted.items);
        widenListToItems(combo);
        combo->setFrame(false);
        if (combo->lineEdit() && wanted.maxLength > 0)
            combo->lineEdit()->setMaxLength(wanted.maxLength);
        // The line edit is watched so that Return in an editable combo box commits as it does in a
        // plain edit; eventFilter redirects it to the box.
        if (combo->lineEdit())
            combo->lineEdit()->installEventFilter(const_cast<GridDelegate*>(this));
        editor = combo;
        break;
    }
    case GridEditorKind::Float:
    case GridEditorKind::Edit: {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (wanted.maxLength > 0)
            edit->setMaxLength(wanted.maxLength);
        if (wanted.kind == GridEditorKind::Float) {
            // Keys that cannot be part of a number do nothing; the text is
            // still checked when it is used.
            static const QRegularExpression re(
                QStringLiteral("[+-]?[0-9]*\\.?[0-9]*([eE][+-]?[0-9]*)?"));
            edit->setValidator(new QRegularExpressionValidator(re, edit));
        }
        editor = edit;
        break;
    }
    }
    editor->installEventFilter(const_cast<GridDelegate*>(this));
    // The GridTable is told which widget is open; tables of other classes skip this step.
    if (auto* table = qobject_cast<GridTable*>(m_view->table()))
        table->setActiveEditor(editor);
    Q_UNUSED(option);
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const int at = combo->findText(text);
        if (combo->isEditable()) {
            if (at >= 0)
                combo->setCurrentIndex(at);
            // The edit text is set after the index because setCurrentIndex replaces it with the
            // item's text; text that is not in the list still shows.
            combo->setEditText(text);
            // Qt selects the text of plain line edits when they open, so a
            // typed first key replaces it; the combo box's own line edit
            // needs the same, or typing would append to the old unit.
            auto* table = qobject_cast<GridTable*>(m_view->table());
            if (table && table->openingByTyping() && combo->lineEdit())
                combo->lineEdit()->selectAll();
        } else {
            combo->setCurrentIndex(at);
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(text);
    }
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    QString text;
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        text = combo->currentText();
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        text = edit->text();
    else
        return;
    // Unchanged text is neither validated nor written, so opening and closing an editor fires no
    // cellChanged.
    const QString old = index.data(Qt::EditRole).toString();
    if (text == old)
        return;
    const int col = index.column();
    const int row = index.row() + 1;
    bool valid = true;
    // Direct-connected handlers may set valid to false to refuse the text, which leaves the model
    // as it was.
    emit m_view->cellValidate(col, row, text, valid);
    if (!valid)
        return;
    model->setData(index, text, Qt::EditRole);
    emit m_view->cellChanged(col, row);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Return and Enter are taken before the editor or the view sees them. The text is
        // committed, the editor is closed, and then the key goes to the view's keyPressed. The
        // handled flag is ignored because the event is always consumed.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            QWidget* editor = qobject_cast<QWidget*>(object);
            // The line edit of an editable combo box reports for its box.
            if (editor && qobject_cast<QComboBox*>(editor->parentWidget()))
                editor = editor->parentWidget();
            if (editor) {
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            }
            bool handled = false;
            emit m_view->keyPressed(key->key(), key->modifiers(), key->text(), handled);
            return true;
        }
    }
    // The line edit inside an editable combo box is watched for Enter only;
    // focus and other keys are the box's business.
    if (auto* w = qobject_cast<QWidget*>(object); w && qobject_cast<QComboBox*>(w->parentWidget()))
        return false;
    return QStyledItemDelegate::eventFilter(object, event);
}

namespace {

// The indicator's size comes from the style and is placed at the centre of the cell; e.g. a
// 13-pixel box in a 100×20 cell starts at x+43, y+3.
QRect centredCheckRect(const QStyleOptionViewItem& option) {
    QStyleOptionButton opt;
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const QRect r = style->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, option.widget);
    return QRect(option.rect.x() + (option.rect.width() - r.width()) / 2,
                 option.rect.y() + (option.rect.height() - r.height()) / 2, r.width(),
                 r.height());
}

}  // namespace

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const QVariant gradientEnd = index.data(GridModel::GradientEndRole);
    const QVariant background = index.data(Qt::BackgroundRole);
    const bool selected = option.state & QStyle::State_Selected;
    // Selected cells skip the row colour and the gradient, so the highlight painted later is not
    // mixed with them.
    if (!selected) {
        if (gradientEnd.isValid()) {
            // The gradient runs across the whole row, not per cell.
            const QTableView* table = m_view->table();
            // The gradient spans from column 0's left edge to the right edge of the rightmost
            // visible column, so each cell paints its own slice and neighbouring cells join up;
            // e.g. three 100-pixel columns from x 0 give a gradient from 0 to 300, and right is
            // kept at least left + 1.
            const int left = table->columnViewportPosition(0);
            int right = left;
            for (int c = 0; c < index.model()->columnCount(); ++c)
                if (!table->isColumnHidden(c))
                    right = std::max(right, table->columnViewportPosition(c) + table->columnWidth(c));
            QLinearGradient g(left, 0, std::max(right, left + 1), 0);
            g.setColorAt(0, background.isValid() ? background.value<QColor>() : Qt::white);
            g.setColorAt(1, gradientEnd.value<QColor>());
            painter->fillRect(option.rect, g);
        } else if (!background.isValid() && index.column() == 0) {
            painter->fillRect(option.rect, option.palette.button());
        }
    }
    const QVariant button = index.data(GridModel::ButtonRole);
    // A button cell draws only the raised push button with its caption and then returns; the cell
    // text is not drawn.
    if (button.isValid()) {
        QStyleOptionButton opt;
        opt.rect = option.rect.adjusted(1, 1, -1, -2);
        opt.text = button.toString();
        opt.state = QStyle::State_Enabled | QStyle::State_Raised;
        style->drawControl(QStyle::CE_PushButton, &opt, painter, option.widget);
        return;
    }
    const QVariant check = index.data(Qt::CheckStateRole);
    // A check box is drawn centred only when the cell has no text; a cell with both text and a box
    // goes on to the style's drawing below.
    if (check.isValid() && index.data(Qt::DisplayRole).toString().isEmpty()) {
        if (background.isValid() && !gradientEnd.isValid() && !selected)
            painter->fillRect(option.rect, background.value<QColor>());
        if (selected)
            painter->fillRect(option.rect, option.palette.highlight());
        QStyleOptionButton opt;
        opt.rect = centredCheckRect(option);
        opt.state = QStyle::State_Enabled |
                    (check.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, painter, option.widget);
        return;
    }
    // Focus, an open editor, right-to-left text, a check box or word wrap send the cell to the
    // style; otherwise paintPlainText may draw it and return true.
    const bool plain = !(option.state & (QStyle::State_HasFocus | QStyle::State_Editing)) &&
                       option.direction == Qt::LeftToRight && !check.isValid() &&
                       !(option.features & QStyleOptionViewItem::WrapText);
    // fillBackground is false for an unselected gradient row, whose background was already painted
    // above.
    if (plain && paintPlainText(painter, option, index, background, !gradientEnd.isValid() || selected))
        return;
    // Otherwise the style would paint the flat BackgroundRole colour over the gradient, so the
    // brush is cleared before the style draws.
    if (gradientEnd.isValid() && !selected) {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.backgroundBrush = Qt::NoBrush;
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, option.widget);
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}

// The style's way for a cell of one line of text (background or selection,
// the text inset by the focus margin, elided on the right when it does not
// fit), with the text laid out once instead of the three times the style
// lays it out (size, elision and drawing), which is most of a screen's paint.
// Cells with lines, check boxes, focus or an open editor go the style's way.
bool GridDelegate::paintPlainText(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index, const QVariant& background,
                                  bool fillBackground) const {
    QString text = index.data(Qt::DisplayRole).toString();
    if (text.contains(QLatin1Char('\n')) || text.contains(QChar::LineSeparator))
        return false;
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // The colour group follows the style's choice: Disabled for a disabled widget, Inactive for a
    // window that is not active, Normal otherwise.
    QPalette::ColorGroup group =
        (widget ? widget->isEnabled() : bool(option.state & QStyle::State_Enabled)) ? QPalette::Normal
                                                                                      : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const bool selected = option.state & QStyle::State_Selected;
    if (selected)
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    else if (fillBackground && background.isValid())
        painter->fillRect(option.rect, background.value<QColor>());
    if (text.isEmpty())
        return true;

    QFont font = option.font;
    if (index.data(GridModel::BoldRole).toBool())
        font.setBold(true);
    Qt::Alignment align = option.displayAlignment;
    if (const QVariant a = index.data(Qt::TextAlignmentRole); a.isValid())
        align = a.value<Qt::Alignment>();
    QColor pen;
    if (selected) {
        pen = option.palette.color(group, QPalette::HighlightedText);
    } else if (const QVariant fg = index.data(Qt::ForegroundRole); fg.isValid()) {
        pen = fg.value<QColor>();
    } else {
        pen = option.palette.color(group, QPalette::Text);
    }

    // E.g. a metric of 2 takes 3 pixels off each side, leaving 94 of a 100-pixel cell for the
    // text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(Qt::LeftToRight);
    textOption.setAlignment(align);
    // Lays the text out as a single line as wide as the text rectangle; ManualWrap keeps it from
    // breaking into more lines.
    auto layOut = [&](QTextLayout& layout) {
        layout.setTextOption(textOption);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        line.setLineWidth(textRect.width());
        layout.endLayout();
        return line;
    };
    QTextLayout layout(text, font);
    QTextLine line = layOut(layout);
    // Elision is needed when the natural width is larger than the rectangle, e.g. 130 pixels of
    // text in a 100-pixel rectangle.
    const bool elided = line.naturalTextWidth() > textRect.width();
    if (elided && option.textElideMode != Qt::ElideNone) {
        // The elided text is laid out again so the drawn line matches it; this second layout
        // happens only for text that overflows.
        text = QFontMetrics(font).elidedText(text, option.textElideMode, textRect.width());
        layout.setText(text);
        line = layOut(layout);
    }
    // Centred or at the top or bottom as the style places its one line.
    const int height = qRound(line.height());
    const QRect lineRect = QStyle::alignedRect(Qt::LeftToRight, align & Qt::AlignVertical_Mask,
                                               QSize(textRect.width(), height), textRect);
    // Overflowing text is clipped to the cell in case elision is off or the elided line is still
    // too wide. Only then is the full painter state saved and restored; in the other case only the
    // pen is swapped back.
    if (elided) {
        painter->save();
        painter->setClipRect(option.rect);
        painter->setPen(pen);
        line.draw(painter, QPointF(textRect.x(), lineRect.y()));
        painter->restore();
    } else {
        const QPen old = painter->pen();
        painter->setPen(pen);
        line.draw(painter, QPointF(textRect.x(), lineRect.y()));
        painter->setPen(old);
    }
    return true;
}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(GridModel::BoldRole).toBool()) {
        option->font.setBold(true);
        // fontMetrics is refreshed with the bold font so that the style's size and elision
        // measurements match the drawn text.
        option->fontMetrics = QFontMetrics(option->font);
    }
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                               const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Acting on the release, and only while the pointer is still over the cell, means a press
        // that is dragged out of the cell does nothing.
        if (mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint())) {
            if (index.data(GridModel::ButtonRole).isValid()) {
                emit m_view->buttonClicked(index.column(), index.row() + 1);
                return true;
            }
            const QVariant check = index.data(Qt::CheckStateRole);
            // Only cells flagged ItemIsUserCheckable toggle; the model sets that flag for every
            // cell that has a check box.
            if (check.isValid() && (index.flags() & Qt::ItemIsUserCheckable)) {
                // A click anywhere in the cell ticks its box.
                const int next = check.toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
                // The result of setData is returned, so a refused change leaves the event
                // unconsumed.
                return model->setData(index, next, Qt::CheckStateRole);
            }
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QVariant check = index.data(Qt::CheckStateRole);
        if (key->key() == Qt::Key_Space && check.isValid()) {
            const int next = check.toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
            return model->setData(index, next, Qt::CheckStateRole);
        }
    }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
        // Presses and double clicks on check box and button cells return unconsumed without the
        // base class's handling, so only the release above acts on them.
        if (index.data(Qt::CheckStateRole).isValid() || index.data(GridModel::ButtonRole).isValid())
            return false;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace platform
