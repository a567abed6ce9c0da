/*
 * Lets the style paint an item without its own focus mark, then draws the dotted outline over it
 * where the focus is or where the first key would land.
 */
#include "FocusMarkDelegate.h"

#include "FocusMark.h"

#include <QAbstractItemView>

void FocusMarkDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The flag is cleared in a copy, because the original state still decides below whether the
    // outline is drawn.
    QStyleOptionViewItem plain = option;
    plain.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, plain, index);
    // With no current item the first key lands on the first item: it carries the mark.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const bool first = view && view->hasFocus() && !view->currentIndex().isValid() && index.row() == 0 &&
                       index.column() == 0 && !index.parent().isValid();
    if (!(option.state & QStyle::State_HasFocus) && !first)
        return;
    // The outline takes the colour of the item's text, so it shows against the selection's
    // background too.
    const bool selected = option.state & QStyle::State_Selected;
    FocusMark::Draw(*painter, option.rect, option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
}
