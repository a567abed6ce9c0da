/*
 * Fits a QLabel to its text and turns left mouse releases and, for keyboard links, key presses
 * into Click. Changes of caption, font, wrapping or wrapped width end in fit, which measures in
 * pixels and stores the result through Twips::setGeometry. m_fitting stops the resize that fit
 * causes from starting it again.
 */
#include "VbLabel.h"

#include "FocusMark.h"
#include "Twips.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

VbLabel::VbLabel(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without this Qt would guess the format and show text that looks like HTML as markup.
    setTextFormat(Qt::PlainText);
}

VbLabel::VbLabel(const QString& caption, QWidget* parent) : VbLabel(parent)
{
    setText(caption);
}

void VbLabel::setCaption(const QString& caption)
{
    setText(caption);
    fit();
}

void VbLabel::setAutoSize(bool on)
{
    m_autoSize = on;
    fit();
}

void VbLabel::setWordWrap(bool on)
{
    m_wordWrap = on;
    QLabel::setWordWrap(on);
    fit();
}

void VbLabel::setFontSize(double points)
{
    QFont f = font();
    f.setPointSizeF(points);
    setFont(f);
    fit();
}

void VbLabel::setKeyboardLink(bool on)
{
    m_keyboardLink = on;
    // TabFocus leaves out the mouse, so a click on the link does not take the focus from another
    // control.
    setFocusPolicy(on ? Qt::TabFocus : Qt::NoFocus);
    update();
}

bool VbLabel::HasClickHandler() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&VbLabel::Click));
}

void VbLabel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool press = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    // Enter on the number pad arrives with KeypadModifier set, which must not count as a modifier
    // here.
    if (m_keyboardLink && press && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        emit Click();
        return;
    }
    QLabel::keyPressEvent(event);
}

void VbLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!m_keyboardLink || !hasFocus())
        return;
    QPainter p(this);
    FocusMark::Draw(p, rect(), palette().color(foregroundRole()));
}

void VbLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Releasing the button outside the label cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

void VbLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // Only a new width can change where the lines break; a new height alone needs no fitting.
    if (m_wordWrap && event->oldSize().width() != event->size().width())
        fit();
}

void VbLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fit();
}

void VbLabel::fit()
{
    if (!m_autoSize || m_fitting)
        return;
    m_fitting = true;
    QRect g = Twips::geometry(this);
    if (m_wordWrap) {
        // A result of 0 or less gives no usable height, so the size hint stands in. The width
        // stays as it was given.
        const int px = heightForWidth(width());
        g.setHeight(Twips::fromPixels(px > 0 ? px : sizeHint().height()));
    } else {
        const QSize hint = sizeHint();
        g.setWidth(Twips::fromPixels(hint.width()));
        g.setHeight(Twips::fromPixels(hint.height()));
    }
    Twips::setGeometry(this, g);
    m_fitting = false;
}
