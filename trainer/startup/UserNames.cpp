#include "UserNames.h"

#include "Module1.h"
#include "SingleLineText.h"

namespace UserNames {
namespace {

QString folded(const QString& name)
{
    // Composed and decomposed accents are the same letter to the user. A name
    // stored with a line break or a control character (the boxes once took
    // them) is the name the login box shows and takes: the same cleaned text.
    return SingleLineText::Clean(name).normalized(QString::NormalizationForm_C).toCaseFolded();
}

}  // namespace

std::optional<QString> candidateNameOf(const QString& userName)
{
    const QString wanted = folded(userName);
    Recordset rs = Module1::gconDB.OpenRecordset("SELECT Uname, Name FROM User ORDER BY rowid");
    for (; !rs.Eof(); rs.MoveNext()) {
        if (folded(rs.Fields("Uname").toString()) == wanted)
            return rs.Fields("Name").toString();
    }
    return std::nullopt;
}

bool Same(const QString& a, const QString& b)
{
    return folded(a) == folded(b);
}

}  // namespace UserNames
