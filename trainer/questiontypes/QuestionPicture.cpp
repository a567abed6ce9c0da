#include "QuestionPicture.h"

#include "MessageBox.h"
#include "Module1.h"
#include "PictureBox.h"
#include "ProgramFile.h"

namespace QuestionPicture {

QString IncompleteText(const QString& dataName, int qid, const QString& stored, bool exists)
{
    QString text = QString("The %1 data of question %2 is incomplete").arg(dataName).arg(qid);
    if (!stored.trimmed().isEmpty())
        text += QString(": the picture \"%1\" %2").arg(stored, exists ? "cannot be read" : "is missing");
    return text;
}

bool Load(PictureBox& box, const QString& stored, const QString& dataName)
{
    const QString path = ProgramFile::Find(stored);
    try {
        box.LoadPicture(path);
        return true;
    } catch (const PictureBox::LoadError&) {
        if (!dataName.isEmpty())
            MsgBox(IncompleteText(dataName, Module1::gintCurQId, stored, !path.isEmpty()), vbExclamation);
        return false;
    }
}

void ReportMissing(const QString& dataName)
{
    MsgBox(IncompleteText(dataName, Module1::gintCurQId, QString(), false), vbExclamation);
}

}  // namespace QuestionPicture
