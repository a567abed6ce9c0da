#pragma once
// Draws the items of a view as the style does, and a dotted outline round the
// current item while the view has the focus. The style marks the current item
// only after a focus change by key, and faintly; a tree the candidate acts on
// with the keyboard needs a mark that shows where the next key goes.

#include <QStyledItemDelegate>

class FocusMarkDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
