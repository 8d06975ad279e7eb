/*
 * Presents the first column of a shared PackedRows as a flat list model for combo boxes, and
 * installs that model in a box. setLongListRows swaps in new rows through a model reset and keeps
 * the box's text. match answers exact string lookups by comparing the stored UTF-8 of text cells
 * without building a QString per row, and passes any other lookup to the base class.
 */
#include "platform/packedlist.h"

#include "platform/packedrows.h"

#include <QComboBox>

namespace platform {

PackedListModel::PackedListModel(QObject* parent) : QAbstractListModel(parent) {}

void PackedListModel::setRows(std::shared_ptr<const PackedRows> rows) {
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int PackedListModel::rowCount(const QModelIndex& parent) const {
    // A model with no rows, or with zero columns, is empty, so data never reads column 0 of a
    // zero-column PackedRows.
    if (parent.isValid() || !m_rows || m_rows->columnCount() < 1)
        return 0;
    return m_rows->rowCount();
}

QVariant PackedListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !m_rows || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_rows->text(index.row(), 0);
    return {};
}

QModelIndexList PackedListModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                       Qt::MatchFlags flags) const {
    const Qt::MatchFlags how = flags & Qt::MatchTypeMask;
    const bool plain = (how == Qt::MatchExactly || how == Qt::MatchFixedString) &&
                       !(flags & (Qt::MatchWrap | Qt::MatchRecursive));
    // Wrapping, recursive, non-exact or non-string lookups go to the generic search. So does a
    // start index outside column 0 or an invalid one (row -1).
    if (!m_rows || !plain || (role != Qt::DisplayRole && role != Qt::EditRole) ||
        value.typeId() != QMetaType::QString || start.row() < 0 || start.column() != 0)
        return QAbstractListModel::match(start, role, value, hits, flags);
    // MatchExactly compares as QVariant does (case-sensitive); MatchFixedString
    // follows MatchCaseSensitive.
    const Qt::CaseSensitivity cs =
        how == Qt::MatchExactly || (flags & Qt::MatchCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString wanted = value.toString();
    QModelIndexList found;
    const int n = rowCount();
    for (int r = start.row(); r < n && (hits < 0 || found.size() < hits); ++r) {
        const PackedRows::Cell c = m_rows->cell(r, 0);
        // Text cells are compared as UTF-8 against the UTF-16 query without decoding. Integer,
        // real and null cells go through their display text, so a null cell matches an empty
        // query.
        const bool same = c.kind == PackedRows::Kind::Text
                              ? QtPrivate::compareStrings(QUtf8StringView(c.utf8.data(), c.utf8.size()),
                                                          QStringView(wanted), cs) == 0
                              : QString::compare(m_rows->text(r, 0), wanted, cs) == 0;
        if (same)
            found << index(r, 0);
    }
    return found;
}

void setLongListRows(QComboBox* box, std::shared_ptr<const PackedRows> rows) {
    // Read before the rows are replaced, because the reset may change the current item.
    const QString text = box->currentText();
    auto* model = qobject_cast<PackedListModel*>(box->model());
    if (!model) {
        model = new PackedListModel(box);
        // The box's own list model goes with it; its completer, if any, takes
        // this one too, so completion works on the same rows.
        box->setModel(model);
    }
    model->setRows(std::move(rows));
    // For a box that cannot be edited, findText gives -1 for a text that is not among the new
    // rows, so no item stays chosen.
    if (box->isEditable())
        box->setEditText(text);
    else
        box->setCurrentIndex(box->findText(text));
}

QStringList longListTexts(const QComboBox* box) {
    QStringList out;
    out.reserve(box->count());
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

}  // namespace platform
