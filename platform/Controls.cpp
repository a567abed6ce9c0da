/*
 * Marks widgets as named controls through dynamic properties and finds them again by those marks.
 * declare() writes the name, the mark and any array index; indexOf() reads the index back, and
 * of() walks the form's client area for marked widgets. growToCaption() turns its pixel measure
 * into twips before comparing.
 */
#include "Controls.h"

#include <algorithm>

#include "KeyboardRules.h"
#include "VbForm.h"
#include "VbLabel.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QtMath>
#include <QAbstractButton>
#include <QLabel>

namespace Controls {

void declare(QWidget* w, const QString& name, int index)
{
    w->setObjectName(name);
    w->setProperty(kControlProperty, true);
    KeyboardRules::prepare(w);
    // A negative index leaves the property as it was, so a control never given one reads as -1 in
    // indexOf().
    if (index >= 0)
        w->setProperty(kIndexProperty, index);
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                        int height)
{
    auto* b = make<QPushButton>(parent, name, left, top, width, height);
    b->setText(caption);
    return b;
}

VbLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                   int height, int index)
{
    auto* l = make<VbLabel>(parent, name, left, top, width, height);
    // make() has already declared the label without an index; this second call adds it.
    if (index >= 0)
        declare(l, name, index);
    l->setCaption(caption);
    return l;
}

int indexOf(const QWidget* w)
{
    const QVariant v = w->property(kIndexProperty);
    return v.isValid() ? v.toInt() : -1;
}

void markRunTime(QWidget* w)
{
    w->setProperty("vbRunTime", true);
}

bool isRunTime(const QWidget* w)
{
    return w->property("vbRunTime").toBool();
}

namespace {
void collect(const QWidget* parent, QList<QWidget*>& out)
{
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w)
            continue;
        if (w->property(kControlProperty).toBool())
            out << w;
        // Descends into unmarked widgets too, so a control inside a plain widget is still found;
        // adding before descending puts a container ahead of its contents.
        collect(w, out);
    }
}
}  // namespace

QList<QWidget*> of(const VbForm* form)
{
    QList<QWidget*> out;
    collect(form->client(), out);
    return out;
}

QWidget* container(const QWidget* w)
{
    return w->parentWidget();
}

int cellTextWidth(const QAbstractItemView* view, const QString& text)
{
    // The style rounds the text's natural width up and keeps the focus frame's
    // margin and one pixel clear on each side; a table's grid line takes the
    // last pixel of the cell.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const auto* table = qobject_cast<const QTableView*>(view);
    const int gridLine = table && table->showGrid() ? 1 : 0;
    // With a style margin of 2, text 40.2 wide and a grid shown: 41 + 2 * 3 + 1 = 48 pixels.
    return qCeil(QFontMetricsF(view->font()).horizontalAdvance(text)) + 2 * margin + gridLine;
}

void growToCaption(QWidget* w)
{
    const QSize needs = w->sizeHint();
    // A plain widget without a layout has no valid hint and keeps its size.
    if (!needs.isValid())
        return;
    QRect g = Twips::geometry(w);
    g.setWidth(std::max(g.width(), Twips::fromPixels(needs.width())));
    g.setHeight(std::max(g.height(), Twips::fromPixels(needs.height())));
    Twips::setGeometry(w, g);
}

}  // namespace Controls
