/*
 * Gives a control-array element the look, state and place of its template, before load() copies
 * what is particular to the widget class.
 */
#include "ControlArray.h"

namespace ControlArrayDetail {

void copyCommon(const QWidget* from, QWidget* to)
{
    to->setFont(from->font());
    to->setPalette(from->palette());
    to->setAutoFillBackground(from->autoFillBackground());
    to->setStyleSheet(from->styleSheet());
    to->setToolTip(from->toolTip());
    to->setEnabled(from->isEnabled());
    to->setCursor(from->cursor());
    for (const QByteArray& name : from->dynamicPropertyNames()) {
        // Both belong to the element itself: load() marks a new widget before this copy and
        // declares its index after it.
        if (name != Controls::kIndexProperty && name != "vbRunTime")
            to->setProperty(name.constData(), from->property(name.constData()));
    }
    Twips::setGeometry(to, Twips::geometry(from));
}

}  // namespace ControlArrayDetail
