#pragma once
// The console panel of the router-simulation window: shows the session of a
// SimulationConsole and lets the candidate type only after the last prompt.
// Everything before it is the record of the session, which no key, menu,
// drop, input method or undo changes: a key or a paste lands in the input
// line, so the line Enter hands over is the one on the screen and the record
// on the screen is the transcript saved.
// Typed, pasted and composed text goes in by the rule of a one-line box
// (SingleLineText): each line break in it ends a line as Enter does, so that
// every line follows a prompt, and no line grows past the bound.

#include "SimulationConsole.h"

#include <QPlainTextEdit>

class SimulationConsoleView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit SimulationConsoleView(QWidget* parent = nullptr);

    // Starts a new session over `steps`.
    void Restart(const QList<SimulationConsole::Step>& steps);
    // Shows a finished text; nothing can be typed until the next Restart.
    void ShowOnly(const QString& text);

    // Takes the focus with the cursor on the input line, where the next key types.
    void TakeFocus();

    // The session as typed so far (empty when only showing a text).
    QString Transcript() const;
    const SimulationConsole& Console() const { return m_console; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Render();
    // Puts the cursor at the end of the input line when it or its selection
    // reaches into the record.
    void MoveToInput();
    // Whether the selection lies within the input line, so that it may be deleted.
    bool SelectionInInput() const;
    // A key that deletes backwards, with the cursor in the input line, kept
    // to it: true when it was dealt with here.
    bool DeleteBackByKey(QKeyEvent* event);
    QString Input() const;
    // Puts `text` in at the cursor of the input line; refused whole when a
    // line would pass the bound.
    void TypeIn(const QString& text);
    // Hands `lines` to the session one after another, as typed and entered,
    // and shows what the session grew by in place of the input line.
    void EnterLines(const QStringList& lines);
    // Whether a key's text, put in at the cursor, keeps the input line within the bound.
    bool KeyFits(const QString& text) const;
    SimulationConsole m_console;
    bool m_live = false;
    int m_inputStart = 0;
};
