#pragma once
// Long lists in combo boxes (customers, names of earlier documents, a grid
// cell's list) shown straight from the rows read in bulk: the box's model is
// the packed rows, so filling it is handing over the rows, emptying it is
// letting them go, and an item's text is made only when the list, the
// completer or a search asks for it.
#include <QAbstractListModel>

#include <memory>

class QComboBox;

namespace platform {

class PackedRows;

// The first column of packed rows as a one-column list.
class PackedListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit PackedListModel(QObject* parent = nullptr);

    void setRows(std::shared_ptr<const PackedRows> rows);
    const std::shared_ptr<const PackedRows>& rows() const { return m_rows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Finding a text (QComboBox::findText, the box's own lookups on leaving
    // it) compares the stored UTF-8 in place instead of making every text.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override;

private:
    std::shared_ptr<const PackedRows> m_rows;
};

// Puts the rows (first column) in as the box's items, keeping the text the
// box shows; the box gets a PackedListModel the first time. Type-ahead and
// completion work on it as on any list.
void setLongListRows(QComboBox* box, std::shared_ptr<const PackedRows> rows);

// The box's items as texts (tests and callers that need them all).
QStringList longListTexts(const QComboBox* box);

}  // namespace platform
