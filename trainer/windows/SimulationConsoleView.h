#pragma once
// The console panel of the router-simulation window: shows the session of a
// SimulationConsole and lets the candidate type only after the last prompt.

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

private:
    void Render();
    void MoveToInput();
    QString Input() const;
    SimulationConsole m_console;
    bool m_live = false;
    int m_inputStart = 0;
};
