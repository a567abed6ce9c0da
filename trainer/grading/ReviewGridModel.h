#pragma once
// The review grid's cells over the listed rows: row 0 is the header row
// ("S.No", "QID", "Question", "Attempted"), then one row per question. A
// bookmarked question's cells take the bookmark colour; the Attempted cell shows
// correct.gif or incorrect.gif.

#include "ReviewSheet.h"

#include <QAbstractTableModel>
#include <QIcon>

class ReviewGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kAttemptedColumn = 3;

    explicit ReviewGridModel(QObject* parent = nullptr);

    void setRows(QList<ReviewRow> rows, const QIcon& answered, const QIcon& unanswered);
    const ReviewRow& rowAt(int gridRow) const { return m_rows[gridRow - 1]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The view shows row 0 as its fixed header, which stays while the rows scroll.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<ReviewRow> m_rows;
    QIcon m_answered;
    QIcon m_unanswered;
};
