#pragma once
// The console of a router-simulation question: the candidate types the task's
// commands one after the other, each at the prompt of the device it belongs
// to. Only the expected commands are known; a line that is the expected
// command of the step reached (abbreviations allowed) prints the device's
// response and moves the prompt on, any other line is kept and changes
// nothing. No other device behaviour is simulated.

#include <QList>
#include <QString>
#include <QStringList>

class SimulationConsole {
public:
    struct Step {
        QString prompt;    // DevName followed by CmdPmt
        QString command;   // the expected command, placeholders filled in
        QString response;  // empty when the device answers nothing
    };

    explicit SimulationConsole(QList<Step> steps = {});

    // The text the console starts with; a transcript of only this has no input.
    static QString StartText();

    // Whether a transcript of a run over `steps` holds anything typed: a line
    // after the start text other than an empty one or a prompt of the steps
    // standing alone (Enter pressed with nothing typed).
    static bool HasInput(const QString& transcript, const QList<Step>& steps);

    // The prompt the next line is typed at: empty before the start, the last
    // step's prompt once every step is done.
    QString Prompt() const;
    bool Started() const { return m_started; }
    int StepsDone() const { return m_step; }

    // The candidate pressed Enter with `line` typed after the prompt. Before
    // the start the line is ignored and the first prompt appears. Returns
    // what the session's text grew by after the prompt the line was typed at
    // (the line, the response and the next prompt), so that a view of a long
    // session adds that much and never sets the whole text again.
    QString Enter(const QString& line);

    // The session so far, lines joined by "\n"; the last line is the prompt
    // waiting for input.
    QString Text() const;

    // The typed command against the expected one: the same number of words
    // (split at single blanks, the expected command trimmed) and every typed
    // word, trimmed and in capitals, found within the expected word at its
    // place in capitals. An empty typed text never matches. Invisible marks
    // count for nothing, in either text.
    static bool Matches(const QString& typed, const QString& expected);

    // What a transcript line holds as typed at `prompt`: the text from the
    // first occurrence of the prompt up to its next one, or the line's end,
    // trimmed. Empty when the line does not hold the prompt.
    static QString TypedAfter(const QString& line, const QString& prompt);

private:
    QList<Step> m_steps;
    QStringList m_lines;
    bool m_started = false;
    int m_step = 0;
};
