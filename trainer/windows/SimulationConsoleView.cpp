#include "SimulationConsoleView.h"

#include "CharacterLimit.h"
#include "SingleLineText.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <algorithm>

SimulationConsoleView::SimulationConsoleView(QWidget* parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Undo would take back what the session added to the record.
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

bool SimulationConsoleView::SelectionInInput() const
{
    return textCursor().selectionStart() >= m_inputStart;
}

QString SimulationConsoleView::Input() const
{
    // The input line alone: a long session is never copied whole for it.
    QTextCursor input(document());
    input.setPosition(m_inputStart);
    input.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    return input.selectedText();
}

void SimulationConsoleView::EnterLines(const QStringList& lines)
{
    QString grown;
    for (const QString& line : lines)
        grown += m_console.Enter(line);
    QTextCursor input(document());
    input.setPosition(m_inputStart);
    input.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    input.insertText(grown);
    m_inputStart = document()->characterCount() - 1;
    setTextCursor(input);
    ensureCursorVisible();
}

void SimulationConsoleView::TypeIn(const QString& text)
{
    MoveToInput();
    const QTextCursor cursor = textCursor();
    const QString input = Input();
    const int from = cursor.selectionStart() - m_inputStart;
    const int to = cursor.selectionEnd() - m_inputStart;
    QStringList lines = SingleLineText::Lines(text);
    const QString typed = lines.last();
    lines.first().prepend(input.left(from));
    const qsizetype caret = lines.last().size();
    lines.last().append(input.mid(to));
    for (const QString& line : lines) {
        if (CharacterLimit::Count(line) > SingleLineText::kMaximum)
            return;
    }
    if (lines.size() == 1) {
        QTextCursor at = textCursor();
        at.insertText(typed);
        setTextCursor(at);
        return;
    }
    const QString rest = lines.takeLast();
    EnterLines(lines);
    QTextCursor end = textCursor();
    end.insertText(rest);
    end.setPosition(m_inputStart + int(caret));
    setTextCursor(end);
}

bool SimulationConsoleView::KeyFits(const QString& text) const
{
    const QTextCursor cursor = textCursor();
    const int selected = cursor.selectionStart() >= m_inputStart
                             ? CharacterLimit::Count(cursor.selectedText())
                             : 0;
    return CharacterLimit::Count(Input()) - selected + CharacterLimit::Count(text) <= SingleLineText::kMaximum;
}

bool SimulationConsoleView::DeleteBackByKey(QKeyEvent* event)
{
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        return false;
    if ((event->key() == Qt::Key_Backspace && !(event->modifiers() & ~Qt::ShiftModifier))
        || event->matches(QKeySequence::Backspace))
        return cursor.position() <= m_inputStart;
    if (!event->matches(QKeySequence::DeleteStartOfWord))
        return false;
    // The word before the cursor may run on into the prompt ("R1>" and ">>>" typed).
    cursor.movePosition(QTextCursor::PreviousWord, QTextCursor::KeepAnchor);
    if (cursor.position() < m_inputStart)
        cursor.setPosition(m_inputStart, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    setTextCursor(cursor);
    return true;
}

void SimulationConsoleView::keyPressEvent(QKeyEvent* event)
{
    if (!m_live) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        EnterLines({Input()});
        return;
    }
    // Keys that only move the cursor or copy may go anywhere in the record.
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
    if (DeleteBackByKey(event))
        return;
    const QString text = event->text();
    // The editor would type an invisible mark as it stands.
    if (std::any_of(text.begin(), text.end(), &SingleLineText::IsInvisibleMark)) {
        TypeIn(text);
        return;
    }
    // Keys that type a character: the control characters of Backspace,
    // Delete and the Ctrl shortcuts type nothing.
    if (!text.isEmpty() && (text[0].isPrint() || text[0].isSurrogate()) && !KeyFits(text))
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
    TypeIn(source->text());
}

void SimulationConsoleView::inputMethodEvent(QInputMethodEvent* event)
{
    if (!m_live) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // The text an input method replaces around the cursor is kept to the
    // input line, and what it commits is typed text, taken by the same rule
    // as a paste. The editor is left only the text still being composed,
    // which it draws at the cursor outside the document.
    MoveToInput();
    if (event->replacementLength() > 0) {
        QTextCursor replaced = textCursor();
        const int end = document()->characterCount() - 1;
        const int from = std::clamp(replaced.position() + event->replacementStart(), m_inputStart, end);
        const int to = std::clamp(replaced.position() + event->replacementStart() + event->replacementLength(), from,
                                  end);
        replaced.setPosition(from);
        replaced.setPosition(to, QTextCursor::KeepAnchor);
        replaced.removeSelectedText();
        setTextCursor(replaced);
    }
    if (!event->commitString().isEmpty())
        TypeIn(event->commitString());
    QInputMethodEvent composing(event->preeditString(), event->attributes());
    QPlainTextEdit::inputMethodEvent(&composing);
    event->setAccepted(composing.isAccepted());
}

void SimulationConsoleView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // Paste types at the input line as Ctrl+V does; Cut and Delete take a
    // selection within it only.
    if (m_live && !SelectionInInput()) {
        for (QAction* action : menu->actions()) {
            const QString name = action->objectName();
            if (name == QLatin1String("edit-cut") || name == QLatin1String("edit-delete"))
                action->setEnabled(false);
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
