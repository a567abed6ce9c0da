/*
 * Runs a console session as a list of lines whose last entry is still open for typing. Enter
 * completes that entry, lets Matches decide whether the step advances, then appends a fresh
 * prompt. HasInput and TypedAfter need no session: they find typed text in a transcript by the
 * prompts around it.
 */
#include "SimulationConsole.h"

#include "SingleLineText.h"

SimulationConsole::SimulationConsole(QList<Step> steps) : m_steps(std::move(steps)), m_lines{StartText()} {}

QString SimulationConsole::StartText()
{
    return QStringLiteral("Press \"Enter\" to start");
}

bool SimulationConsole::HasInput(const QString& transcript, const QList<Step>& steps)
{
    QStringList lines = QString(transcript).replace("\r\n", "\n").replace('\r', '\n').split('\n');
    if (!lines.isEmpty() && lines.first() == StartText())
        lines.removeFirst();
    for (const QString& line : lines) {
        const QString typed = line.trimmed();
        if (typed.isEmpty())
            continue;
        bool promptOnly = false;
        for (const Step& step : steps)
            promptOnly = promptOnly || (!step.prompt.isEmpty() && typed == step.prompt.trimmed());
        if (!promptOnly)
            return true;
    }
    return false;
}

QString SimulationConsole::Prompt() const
{
    if (!m_started || m_steps.isEmpty())
        return QString();
    // Once every step is done m_step equals the list size, so the index is held at the last step.
    return m_steps.at(qMin(m_step, int(m_steps.size()) - 1)).prompt;
}

QString SimulationConsole::Enter(const QString& line)
{
    if (!m_started) {
        m_started = true;
        m_lines << Prompt();
        return '\n' + m_lines.last();
    }
    // Counted before anything is appended, so mid(before) below returns just the response and next
    // prompt, not the completed line.
    const qsizetype before = m_lines.size();
    m_lines.last() += line;
    if (m_step < m_steps.size() && Matches(line.trimmed(), m_steps.at(m_step).command)) {
        const QString response = m_steps.at(m_step).response;
        // Splitting an empty response would still give one empty string and so add a blank line.
        if (!response.isEmpty())
            m_lines << QString(response).replace("\r\n", "\n").replace('\r', '\n').split('\n');
        ++m_step;
    }
    m_lines << Prompt();
    return line + '\n' + m_lines.mid(before).join('\n');
}

QString SimulationConsole::Text() const
{
    return m_lines.join('\n');
}

bool SimulationConsole::Matches(const QString& typedText, const QString& expectedText)
{
    const QString typed = SingleLineText::AsSeen(typedText);
    if (typed.isEmpty())
        return false;
    const QStringList typedWords = typed.split(' ');
    const QStringList expectedWords = SingleLineText::AsSeen(expectedText).trimmed().split(' ');
    if (typedWords.size() != expectedWords.size())
        return false;
    for (int i = 0; i < typedWords.size(); ++i) {
        // A typed word may match anywhere inside the expected one: "sh ver" passes for "show
        // version".
        if (!expectedWords.at(i).toUpper().contains(typedWords.at(i).trimmed().toUpper()))
            return false;
    }
    return true;
}

QString SimulationConsole::TypedAfter(const QString& line, const QString& prompt)
{
    const int at = prompt.isEmpty() ? -1 : line.indexOf(prompt);
    if (at < 0)
        return QString();
    const int from = at + prompt.size();
    // With prompt "R1>", the line "R1>show run R1>exit" yields "show run".
    const int next = line.indexOf(prompt, from);
    return line.mid(from, next < 0 ? -1 : next - from).trimmed();
}
