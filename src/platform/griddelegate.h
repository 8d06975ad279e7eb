/*
 * Declares the delegate built for a GridView. createEditor, setEditorData and setModelData move
 * cell text between the model and an in-place editor, with validation done through the view's
 * signals. paint and editorEvent draw check boxes and buttons and respond to clicks on them. The
 * delegate keeps only the view pointer and reads the model through it on every call.
 */
#pragma once
// Paints the grid's cells (row colours and gradients, centred check boxes,
// push buttons) and makes the in-place editor each cell asks for.
#include <QStyledItemDelegate>

namespace platform {

class GridView;

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(GridView* view);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    // Returns false when the cell has to be drawn the style's way instead.
    bool paintPlainText(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                        const QVariant& background, bool fillBackground) const;

    GridView* m_view;
};

}  // namespace platform
