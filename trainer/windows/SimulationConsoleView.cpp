#include "SimulationConsoleView.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>

SimulationConsoleView::SimulationConsoleView(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setUndoRedoEnabled(false);
    // Text dragged about would land where Backspace cannot reach it and Enter
    // leaves it out: the console takes no drop, and lends no text to a drag.
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    QFont mono("Courier New");
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSizeF(10);
    setFont(mono);
    Restart({});
}

void SimulationConsoleView::Restart(const QList<SimulationConsole::Step>& steps)
{
    m_console = SimulationConsole(steps);
    m_live = true;
    setReadOnly(false);
    Render();
}

void SimulationConsoleView::ShowOnly(const QString& text)
{
    m_live = false;
    setReadOnly(true);
    setPlainText(text);
    m_inputStart = 0;
}

void SimulationConsoleView::TakeFocus()
{
    MoveToInput();
    setFocus(Qt::OtherFocusReason);
}

QString SimulationConsoleView::Transcript() const
{
    return m_live ? m_console.Text() : QString();
}

void SimulationConsoleView::Render()
{
    setPlainText(m_console.Text());
    m_inputStart = document()->characterCount() - 1;
    MoveToInput();
}

void SimulationConsoleView::MoveToInput()
{
    QTextCursor c = textCursor();
    if (c.position() < m_inputStart || c.anchor() < m_inputStart) {
        c.movePosition(QTextCursor::End);
        setTextCursor(c);
    }
}

QString SimulationConsoleView::Input() const
{
    return toPlainText().mid(m_inputStart);
}

void SimulationConsoleView::keyPressEvent(QKeyEvent* event)
{
    if (!m_live) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_console.Enter(Input());
        Render();
        return;
    }
    // Text before the prompt is the record of the session and stays as it is.
    const bool navigation = event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll)
                            || event->key() == Qt::Key_Left || event->key() == Qt::Key_Right
                            || event->key() == Qt::Key_Up || event->key() == Qt::Key_Down
                            || event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown
                            || event->key() == Qt::Key_Home || event->key() == Qt::Key_End
                            || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (navigation) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    MoveToInput();
    if (event->key() == Qt::Key_Backspace && textCursor().position() <= m_inputStart && !textCursor().hasSelection())
        return;
    QPlainTextEdit::keyPressEvent(event);
}

void SimulationConsoleView::mousePressEvent(QMouseEvent* event)
{
    // A press inside the selection would start dragging it: it starts a new
    // selection instead (the selection can still be copied with the keys or the menu).
    if (event->button() == Qt::LeftButton && textCursor().hasSelection()) {
        QTextCursor c = cursorForPosition(event->position().toPoint());
        const QTextCursor selection = textCursor();
        if (c.position() >= selection.selectionStart() && c.position() <= selection.selectionEnd()) {
            c.clearSelection();
            setTextCursor(c);
        }
    }
    QPlainTextEdit::mousePressEvent(event);
}

bool SimulationConsoleView::canInsertFromMimeData(const QMimeData* source) const
{
    return m_live && source->hasText();
}

void SimulationConsoleView::insertFromMimeData(const QMimeData* source)
{
    if (!m_live || !source->hasText())
        return;
    MoveToInput();
    // A pasted block is one line: Enter is what hands a line to the devices.
    QString text = source->text();
    text.replace("\r\n", " ").replace('\n', ' ').replace('\r', ' ');
    textCursor().insertText(text);
}
