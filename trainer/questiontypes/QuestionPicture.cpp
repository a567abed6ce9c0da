/*
 * Turns the picture path stored with a question into a picture in a box, or into a message that
 * says why there is none. Load resolves the path through ProgramFile::Find, lets the box try the
 * result and, on a LoadError, picks the wording; ReportMissing serves data that names no picture.
 * The text builders just format strings, and the question number in the messages comes from
 * Module1::gintCurQId.
 */
#include "QuestionPicture.h"

#include "MessageBox.h"
#include "Module1.h"
#include "PictureBox.h"
#include "ProgramFile.h"

#include <QLocale>

#include <cmath>

namespace QuestionPicture {

QString IncompleteText(const QString& dataName, int qid, const QString& stored, bool exists)
{
    QString text = QString("The %1 data of question %2 is incomplete").arg(dataName).arg(qid);
    if (!stored.trimmed().isEmpty())
        text += QString(": the picture \"%1\" %2").arg(stored, exists ? "cannot be read" : "is missing");
    return text;
}

QString TooLargeText(const QString& dataName, int qid, const QString& stored, const QSize& size, qint64 maxPixels)
{
    const QLocale english(QLocale::English);
    // The side of the largest square within the limit, cut to whole pixels: a limit of 1000000
    // gives 1000.
    const int side = int(std::sqrt(double(maxPixels)));
    return QString("The %1 picture \"%2\" of question %3 is too large to show: it has %4 x %5 pixels, and a "
                   "picture can have at most %6 pixels (%7 x %7)")
        .arg(dataName, stored)
        .arg(qid)
        .arg(size.width())
        .arg(size.height())
        .arg(english.toString(maxPixels))
        .arg(side);
}

bool Load(PictureBox& box, const QString& stored, const QString& dataName)
{
    // An empty result is still passed to the box, so that a picture not found ends in the same
    // catch as one that cannot be read.
    const QString path = ProgramFile::Find(stored);
    try {
        box.LoadPicture(path);
        return true;
    } catch (const PictureBox::LoadError& e) {
        // Without a data name the caller gets the false result and no message.
        if (dataName.isEmpty())
            return false;
        if (e.number == PictureBox::kOutOfMemory)
            MsgBox(TooLargeText(dataName, Module1::gintCurQId, stored, e.size, e.maxPixels), vbExclamation);
        else
            MsgBox(IncompleteText(dataName, Module1::gintCurQId, stored, !path.isEmpty()), vbExclamation);
        return false;
    }
}

void ReportMissing(const QString& dataName)
{
    MsgBox(IncompleteText(dataName, Module1::gintCurQId, QString(), false), vbExclamation);
}

}  // namespace QuestionPicture
