#include "FocusMarkDelegate.h"

#include <QAbstractItemView>
#include <QPainter>

void FocusMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem plain = option;
    plain.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, plain, index);
    // With no current item the first key lands on the first item: it carries the mark.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const bool first = view && view->hasFocus() && !view->currentIndex().isValid() && index.row() == 0 &&
                       index.column() == 0 && !index.parent().isValid();
    if (!(option.state & QStyle::State_HasFocus) && !first)
        return;
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->setPen(QPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text), 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->restore();
}
