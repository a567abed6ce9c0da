/*
 * Measures whether the controls of a window have room for their texts and lie inside their
 * parents. Faults() walks the window's visible descendants, asks OutsideFault() about position and
 * TextFaults() about text, and drops what an allowance covers. TextFaults() picks one check by
 * widget class; each check works out the size needed from fonts, styles or delegates, compares it
 * with the size available, and appends a readable line when it does not fit. An empty result means
 * no fault was found that is not allowed.
 */
#include "LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>
#include <QtMath>

#include <algorithm>

namespace LayoutCheck {

namespace {

QString describe(const QRect& r)
{
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Names starting with "qt_" are those Qt gives its internal parts; they count as no name, so
// Name() describes such a part by its nearest named parent.
QString ownName(const QWidget* w)
{
    QString name = w->objectName();
    if (name.isEmpty() || name.startsWith("qt_"))
        return QString();
    // An index of 0 or more is appended, so index 2 on "cmdGo" gives "cmdGo(2)"; a negative or
    // missing index adds nothing.
    const QVariant index = w->property("index");
    if (index.isValid() && index.toInt() >= 0)
        name += QString("(%1)").arg(index.toInt());
    return name;
}

// The text as drawn: a mnemonic's '&' takes no room, "&&" shows one '&'.
QString shownText(const QString& text)
{
    // Each '&' that has a character after it is skipped and that character is taken as it is:
    // "&Save && Exit" becomes "Save & Exit". A single '&' at the very end stays.
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

QString tooSmall(const QString& what, const QString& text, const QSize& needs, const QSize& has)
{
    return QString("%1 \"%2\" needs %3x%4 px, has %5x%6").arg(what, text).arg(needs.width()).arg(needs.height())
        .arg(has.width()).arg(has.height());
}

// Both directions must fit; an exact match is enough.
bool fits(const QSize& needs, const QSize& has)
{
    return needs.width() <= has.width() && needs.height() <= has.height();
}

void checkLabel(const QLabel* l, QStringList& out)
{
    const QString text = l->text();
    // Labels that are blank or show a picture have no text to measure.
    if (text.trimmed().isEmpty() || (l->pixmap().isNull() == false))
        return;
    QRect room = l->contentsRect();
    const int m = l->margin();
    room.adjust(m, m, -m, -m);
    // Follows the label's own choice of format: AutoText counts as rich only when Qt would take
    // the text for markup.
    const bool rich = l->textFormat() == Qt::RichText
        || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    QSize needs;
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(l->font());
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        // With word wrap the width is fixed to the room and the text grows downwards, so the lack
        // of space shows up in the height. Without wrap the ideal width is what gets compared.
        if (l->wordWrap())
            doc.setTextWidth(room.width());
        needs = QSize(qCeil(l->wordWrap() ? doc.size().width() : doc.idealWidth()), qCeil(doc.size().height()));
    } else {
        int flags = Qt::TextExpandTabs;
        if (l->wordWrap())
            flags |= Qt::TextWordWrap;
        QString shown = text;
        // A label treats '&' as a mnemonic only when it has a buddy; without one the character is
        // drawn and takes room.
        if (l->buddy())
            shown = shownText(text);
        // The height of 1 << 20 is practically unlimited, so only the width makes the text wrap.
        // The result may be larger than the rectangle given, which is how a word too long for the
        // room is noticed.
        needs = QFontMetrics(l->font()).boundingRect(QRect(0, 0, room.width(), 1 << 20), flags, shown).size();
    }
    if (!fits(needs, room.size()))
        out << tooSmall("text", text, needs, room.size());
}

void checkButton(const QAbstractButton* b, QStringList& out)
{
    const QString text = shownText(b->text());
    if (text.trimmed().isEmpty())
        return;
    // Push button is the starting assumption; check boxes and options change it below, and any
    // other kind of button is left unmeasured.
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    if (qobject_cast<const QCheckBox*>(b))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(b))
        element = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<const QPushButton*>(b))
        return;
    // The style says what is left for the contents, for instance beside the indicator of a check
    // box.
    const QRect room = b->style()->subElementRect(element, &opt, b);
    const QFontMetrics fm(b->font());
    QSize needs(fm.horizontalAdvance(text), fm.height());
    if (!b->icon().isNull()) {
        // An icon adds its width and a gap of 4 pixels: a 16 pixel icon makes the need 20 pixels
        // wider. For the height, the taller of icon and text counts.
        needs.rwidth() += b->iconSize().width() + 4;
        needs.setHeight(qMax(needs.height(), b->iconSize().height()));
    }
    if (element == QStyle::SE_PushButtonContents) {
        // The face's own frame leaves the contents rectangle a pixel or two in from the edge.
        const int frame = b->style()->pixelMetric(QStyle::PM_ButtonMargin, &opt, b) / 2;
        // The halved margin is added on both sides. A style margin of 6 gives a frame of 3 and
        // adds 6 pixels; a margin of 5 is rounded down to 2 and adds 4.
        needs.rwidth() += 2 * frame;
    }
    if (!fits(needs, room.size()))
        out << tooSmall("caption", b->text(), needs, room.size());
}

void checkGroupBox(const QGroupBox* g, QStringList& out)
{
    if (g->title().isEmpty())
        return;
    const QFontMetrics fm(g->font());
    // Two average characters are added to the title's width as space for its ends, and the sum is
    // compared with the whole box.
    const QSize needs(fm.horizontalAdvance(shownText(g->title())) + 2 * fm.averageCharWidth(), fm.height());
    if (!fits(needs, g->size()))
        out << tooSmall("title", g->title(), needs, g->size());
}

void checkHeader(const QHeaderView* h, QStringList& out)
{
    const QAbstractItemModel* model = h->model();
    if (!model || h->isHidden())
        return;
    const int count = h->orientation() == Qt::Horizontal ? model->columnCount() : model->rowCount();
    for (int section = 0; section < count; ++section) {
        // Sections that are hidden or have no size show no text, so they cannot cut any off.
        if (h->isSectionHidden(section) || h->sectionSize(section) == 0)
            continue;
        const QString text = model->headerData(section, h->orientation(), Qt::DisplayRole).toString();
        if (text.isEmpty())
            continue;
        QStyleOptionHeader opt;
        opt.initFrom(h);
        // A font the model gives for a section takes precedence over the header's own, since bold
        // titles, for example, need more width.
        const QVariant font = model->headerData(section, h->orientation(), Qt::FontRole);
        if (font.isValid())
            opt.fontMetrics = QFontMetrics(font.value<QFont>());
        else
            opt.fontMetrics = QFontMetrics(h->font());
        // The style measures the text through this option, so the text and the font metrics must
        // both be set before the size is asked for.
        opt.text = text;
        opt.section = section;
        opt.orientation = h->orientation();
        // Across the section the style's margins count; upright only the text itself.
        const QSize needs(h->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), h).width(),
                          opt.fontMetrics.height());
        // A section's size runs along the header: it is the width in a horizontal header and the
        // height in a vertical one.
        const QSize has = h->orientation() == Qt::Horizontal ? QSize(h->sectionSize(section), h->height())
                                                              : QSize(h->width(), h->sectionSize(section));
        if (!fits(needs, has))
            out << tooSmall(QString("header %1").arg(section), text, needs, has);
    }
}

void checkCells(const QAbstractItemView* v, QStringList& out)
{
    const QAbstractItemModel* model = v->model();
    if (!model)
        return;
    // In a list, an item is given the full width of the viewport below instead of the width of its
    // own rectangle.
    const bool list = qobject_cast<const QListView*>(v) != nullptr;
    // The view's own way of filling this option is protected, so the fields are set here by hand
    // from the view's properties.
    QStyleOptionViewItem opt;
    opt.initFrom(v->viewport());
    opt.font = v->font();
    opt.fontMetrics = QFontMetrics(v->font());
    opt.decorationSize = v->iconSize();
    opt.showDecorationSelected = false;
    opt.textElideMode = v->textElideMode();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int col = 0; col < model->columnCount(); ++col) {
            const QModelIndex index = model->index(row, col);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const QRect cell = v->visualRect(index);
            if (cell.isEmpty())
                continue;  // a hidden row or column
            // The delegate's size hint covers whatever it draws for the cell, including its
            // margins and any icon, and may differ from cell to cell.
            const QSize needs = v->itemDelegateForIndex(index)->sizeHint(opt, index);
            QSize has = cell.size();
            if (list)
                has.setWidth(v->viewport()->width());
            if (!fits(needs, has))
                out << tooSmall(QString("cell %1,%2").arg(row).arg(col), text, needs, has);
        }
    }
}

void checkTabs(const QTabBar* t, QStringList& out)
{
    // The style's horizontal space is added to each tab's text: 40 pixels of text and a space of
    // 24 need a tab 64 pixels wide.
    const int space = t->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, t);
    const QFontMetrics fm(t->font());
    for (int i = 0; i < t->count(); ++i) {
        if (!t->isTabVisible(i))
            continue;
        const QString text = shownText(t->tabText(i));
        const QSize needs(fm.horizontalAdvance(text) + space, fm.height());
        if (!fits(needs, t->tabRect(i).size()))
            out << tooSmall(QString("tab %1").arg(i), t->tabText(i), needs, t->tabRect(i).size());
    }
}

// A line edit draws its text one line high, centred in what its frame and
// text margins leave, and clips it there: the room must hold the font's
// height (ascent and descent), typed text or not, as a person will type into it.
void checkLineEdit(const QLineEdit* e, QStringList& out)
{
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->contentsRect();
    // Without a frame the line width is 0, so the style takes nothing off for a border.
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (e->isReadOnly())
        opt.state |= QStyle::State_ReadOnly;
    opt.features = QStyleOptionFrame::None;
    const QRect room =
        e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
    const QFontMetrics fm(e->font());
    const QString text = e->displayText();
    // The larger of the font's height and the height of the actual text counts, as some characters
    // may reach beyond the font's usual line. An empty box still needs the full font height: 17
    // pixels in a room of 15 is reported.
    const int needs = std::max(fm.height(), text.isEmpty() ? 0 : fm.boundingRect(text).height());
    if (needs > room.height()) {
        out << QString("typed text \"%1\" needs %2 px high, has %3 px (box %4 px)")
                   .arg(text).arg(needs).arg(room.height()).arg(e->height());
    }
}

// True when the parent shows only part of its children on purpose and lets a
// person scroll to the rest, in the direction asked.
bool scrolls(const QWidget* parent, Qt::Orientation direction)
{
    // The viewport of a scroll area counts as scrollable in both directions, whichever one was
    // asked for.
    if (qobject_cast<const QAbstractScrollArea*>(parent->parentWidget())
        && static_cast<const QAbstractScrollArea*>(parent->parentWidget())->viewport() == parent)
        return true;
    // A parent may also scroll through a bar of its own. Testing isHidden() rather than visibility
    // makes this work before the window is shown.
    for (const QObject* o : parent->children()) {
        const auto* bar = qobject_cast<const QScrollBar*>(o);
        if (bar && bar->orientation() == direction && !bar->isHidden())
            return true;
    }
    return false;
}

bool allowedBy(const QString& name, const QString& fault, Kind kind, const QList<Allowance>& allowed)
{
    // An allowance covers only its own kind, so one for text does not excuse a control that sticks
    // out. Without ": " it names a control: a trailing '*' accepts every name with that beginning,
    // otherwise the name must be equal.
    for (const Allowance& a : allowed) {
        if (a.kind != kind)
            continue;
        // Escaping makes every character literal, and the escaped '*' is then turned into ".*".
        // Only the start is anchored, so a pattern may stop anywhere in the fault's text.
        if (a.control.contains(": ")) {
            // A pattern with the fault's own words: "frmReview/msgReview: cell *,2 *".
            const QRegularExpression re("^" + QRegularExpression::escape(a.control).replace("\\*", ".*"));
            if (re.match(name + ": " + fault).hasMatch())
                return true;
        } else if (a.control.endsWith('*') ? name.startsWith(a.control.chopped(1)) : name == a.control) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Gives the name used in fault lines and allowances: the window's object name, a slash and the
// control's own name. A control without a name takes its nearest named parent and its class, so an
// unnamed QWidget inside "msgList" on "frmReview" becomes "frmReview/msgList:QWidget". A window
// gets its own name alone.
QString Name(const QWidget* w)
{
    QString own = ownName(w);
    if (own.isEmpty()) {
        const QWidget* named = w->parentWidget();
        while (named && !named->isWindow() && ownName(named).isEmpty())
            named = named->parentWidget();
        own = (named && !named->isWindow() ? ownName(named) + ":" : QString()) + w->metaObject()->className();
    }
    if (w->isWindow())
        return own;
    const QWidget* window = w->window();
    return (window ? window->objectName() : QString()) + "/" + own;
}

QString OutsideFault(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    if (!parent || w->isWindow())
        return QString();
    const QRect area = parent->rect();
    const QRect g = w->geometry();
    // Only partly cut controls are reported: an empty one, one fully inside and one wholly outside
    // the parent all pass.
    if (g.isEmpty() || area.contains(g) || !area.intersects(g))
        return QString();
    // QRect's right edge is left + width - 1. In a parent 100 wide the last column is 99, so a
    // control at 60 with width 40 fits and one with width 41 does not.
    const bool outX = g.left() < area.left() || g.right() > area.right();
    const bool outY = g.top() < area.top() || g.bottom() > area.bottom();
    // Each direction that sticks out needs scrolling in that same direction; a vertical bar does
    // not excuse a control cut off on the right.
    if ((!outX || scrolls(parent, Qt::Horizontal)) && (!outY || scrolls(parent, Qt::Vertical)))
        return QString();
    return QString("at %1, partly outside %2 of %3").arg(describe(g), describe(area), Name(parent));
}

QStringList TextFaults(const QWidget* w)
{
    // The order matters for headers: QHeaderView is itself a QAbstractItemView, so it must be
    // tested first or its sections would be checked as cells.
    QStringList out;
    if (const auto* l = qobject_cast<const QLabel*>(w))
        checkLabel(l, out);
    else if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        checkButton(b, out);
    else if (const auto* g = qobject_cast<const QGroupBox*>(w))
        checkGroupBox(g, out);
    else if (const auto* h = qobject_cast<const QHeaderView*>(w))
        checkHeader(h, out);
    else if (const auto* t = qobject_cast<const QTabBar*>(w))
        checkTabs(t, out);
    else if (const auto* v = qobject_cast<const QAbstractItemView*>(w))
        checkCells(v, out);
    else if (const auto* e = qobject_cast<const QLineEdit*>(w))
        checkLineEdit(e, out);
    return out;
}

QStringList Faults(const QWidget* window, const QList<Allowance>& allowed)
{
    QStringList out;
    const QList<QWidget*> all = window->findChildren<QWidget*>();
    for (const QWidget* w : all) {
        // Child dialogs are windows of their own and are left out. isVisibleTo() asks whether the
        // control would show with the window, so the window need not be on screen.
        if (w->window() != window || !w->isVisibleTo(window))
            continue;
        const QString name = Name(w);
        const QString outside = OutsideFault(w);
        if (!outside.isEmpty() && !allowedBy(name, outside, Kind::Outside, allowed))
            out << name + ": " + outside;
        // Each text fault is matched on its own, so an allowance for one cell leaves the other
        // cells of the same grid reported.
        for (const QString& fault : TextFaults(w)) {
            if (!allowedBy(name, fault, Kind::Text, allowed))
                out << name + ": " + fault;
        }
    }
    return out;
}

}  // namespace LayoutCheck
