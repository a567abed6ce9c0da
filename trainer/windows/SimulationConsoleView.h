#pragma once
// The console panel of the router-simulation window: shows the session of a
// SimulationConsole and lets the candidate type only after the last prompt.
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

private:
    void Render();
    void MoveToInput();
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
