#include "SingleLineText.h"

#include <QLineEdit>

namespace {

bool isLineBreak(QChar c)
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

}  // namespace

SingleLineText::SingleLineText(QObject* parent) : QValidator(parent) {}

void SingleLineText::Apply(QLineEdit* box)
{
    box->setValidator(new SingleLineText(box));
}

QString SingleLineText::Fold(const QString& text, int* pos)
{
    QString out;
    out.reserve(text.size());
    int newPos = pos ? *pos : 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!isLineBreak(c)) {
            out += c;
            continue;
        }
        out += QLatin1Char(' ');
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            // The pair is one break: a place after it moves back by the LF dropped.
            if (pos && *pos > i + 1)
                --newPos;
            ++i;
        }
    }
    if (pos)
        *pos = newPos;
    return out;
}

QValidator::State SingleLineText::validate(QString& input, int& pos) const
{
    input = Fold(input, &pos);
    return Acceptable;
}
