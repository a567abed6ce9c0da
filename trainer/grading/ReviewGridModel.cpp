/*
 * Serves the review grid's cells to a Qt table view from a list of rows that setRows replaces as a
 * whole. The grid has one row more than the list, with the headings in row 0, so data answers that
 * row first and reaches the questions through rowAt, which takes the extra row off again.
 */
#include "ReviewGridModel.h"

#include "VbColor.h"

namespace {

// The lowest byte is red: FF red with C0 green and C0 blue gives a light red.
constexpr VbColor::Value kBookmarkColour = 0x00C0C0FF;
constexpr VbColor::Value kCellColour = 0x00FFFFFF;  // the highlight-text colour
const char* const kHeaders[] = {"S.No", "QID", "Question", "Attempted"};

}  // namespace

ReviewGridModel::ReviewGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void ReviewGridModel::setRows(QList<ReviewRow> rows, const QIcon& answered, const QIcon& unanswered)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_answered = answered;
    m_unanswered = unanswered;
    endResetModel();
}

int ReviewGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size()) + 1;
}

int ReviewGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 4;
}

QVariant ReviewGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return QString(kHeaders[section]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

QVariant ReviewGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int col = index.column();
    if (index.row() == 0) {
        if (role == Qt::DisplayRole)
            return QString(kHeaders[col]);
        if (role == Qt::BackgroundRole)
            return VbColor::toQColor(VbColor::vbButtonFace);
        return {};
    }
    // Row 0 has returned above, as rowAt would turn it into index -1; grid row 1 reads m_rows[0].
    const ReviewRow& row = rowAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        switch (col) {
        // Plain decimal text: a number would be shown in the user's locale,
        // "10,000" for question 10000.
        case 0: return QString::number(row.index);
        case 1: return QString::number(row.qid);
        case 2: return row.text;
        default: return {};
        }
    case Qt::BackgroundRole:
        return VbColor::toQColor(row.bookmarked ? kBookmarkColour : kCellColour);
    case Qt::DecorationRole:
        // An answered value of nothing leaves the cell without an icon, so a type without a rule
        // is not shown as unanswered.
        if (col == kAttemptedColumn && row.answered)
            return *row.answered ? m_answered : m_unanswered;
        return {};
    default:
        return {};
    }
}
