#include "SingleLineText.h"

#include "CharacterLimit.h"

#include <QDropEvent>
#include <QLineEdit>
#include <algorithm>
#include <utility>

namespace {

// The line edit's own limit, in UTF-16 units. A longer paste is cut to it
// before the rule sees it, and the line edit keeps one undo step for every
// character it inserts, so a huge paste must not reach the rule whole. It
// leaves room for every character up to the bound to be a pair of units, and
// for the breaks and controls a paste may bring besides: the line edit's own
// default limit, at least.
constexpr int kLineEditDefault = 32767;
static_assert(2 * SingleLineText::kMaximum + 2 <= kLineEditDefault);

int RoomFor(int maximum)
{
    return std::max(2 * maximum + 2, kLineEditDefault);
}

bool IsControl(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0);
}

}  // namespace

SingleLineText::SingleLineText(int maximum, QObject* parent, Accept accept)
    : QValidator(parent), m_maximum(maximum), m_accept(std::move(accept))
{
}

void SingleLineText::Apply(QLineEdit* box, int maximum, Accept accept)
{
    box->setMaxLength(RoomFor(maximum));
    auto* rule = new SingleLineText(maximum, box, std::move(accept));
    box->setValidator(rule);
    box->installEventFilter(rule);
}

bool SingleLineText::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (event->type() != QEvent::Drop || !box)
        return QValidator::eventFilter(watched, event);
    // The line edit accepts every drop of text, also one its validator then
    // refuses: the source would take it as moved and delete its text. The box
    // takes the drop as it would, and the source is told what became of it.
    auto* drop = static_cast<QDropEvent*>(event);
    const QString before = box->text();
    static_cast<QObject*>(box)->event(drop);
    if (box->text() == before) {
        drop->setDropAction(Qt::IgnoreAction);
        drop->ignore();
    } else if (!drop->source() && (drop->possibleActions() & Qt::CopyAction)) {
        // From another program: it keeps its text. A drag within the
        // program keeps the action it has.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
    }
    return true;
}

bool SingleLineText::IsLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x000A:  // line feed
    case 0x000B:  // vertical tab
    case 0x000C:  // form feed
    case 0x000D:  // carriage return
    case 0x0085:  // next line
    case 0x2028:  // line separator
    case 0x2029:  // paragraph separator
        return true;
    default:
        return false;
    }
}

QString SingleLineText::Clean(const QString& text, int* pos)
{
    QString out;
    out.reserve(text.size());
    const qsizetype at = pos ? *pos : -1;
    qsizetype newPos = out.size();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i == at)
            newPos = out.size();
        const QChar c = text[i];
        if (IsLineBreak(c) || c == QLatin1Char('\t')) {
            out += QLatin1Char(' ');
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
                ++i;
                // A place between the CR and its LF is after the one break.
                if (i == at)
                    newPos = out.size();
            }
        } else if (!IsControl(c) && !IsInvisibleMark(c)) {
            out += c;
        }
    }
    if (pos) {
        if (at >= text.size())
            newPos = out.size();
        *pos = int(newPos);
    }
    return out;
}

bool SingleLineText::IsInvisibleMark(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x200B || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069)
           || u == 0xFEFF;
}

QString SingleLineText::WithoutMarks(const QString& text)
{
    QString out = text;
    out.removeIf(&SingleLineText::IsInvisibleMark);
    return out;
}

QString SingleLineText::AsSeen(const QString& text)
{
    QString out = WithoutMarks(text);
    out.replace(QChar(0x00A0), QLatin1Char(' '));
    return out;
}

QStringList SingleLineText::Lines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsLineBreak(text[i]))
            continue;
        lines << Clean(text.mid(start, i - start));
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    lines << Clean(text.mid(start));
    return lines;
}

QValidator::State SingleLineText::validate(QString& input, int& pos) const
{
    // A text as long as the line edit's own limit may be a paste it cut short:
    // refused, as the whole paste would have been.
    if (input.size() >= RoomFor(m_maximum))
        return Invalid;
    input = Clean(input, &pos);
    if (!input.isValidUtf16() || CharacterLimit::Count(input) > m_maximum)
        return Invalid;
    if (m_accept && !m_accept(input))
        return Invalid;
    return Acceptable;
}

void SingleLineText::ShowFromStart(QLineEdit* box)
{
    if (box->window()->focusWidget() != box)
        box->setCursorPosition(0);
}
