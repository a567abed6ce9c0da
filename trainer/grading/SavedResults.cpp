#include "SavedResults.h"

#include "Database.h"
#include "DurableFile.h"
#include "GradeSheet.h"
#include "Module1.h"
#include "ResultFile.h"
#include "UserNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace SavedResults {

namespace {

constexpr int kIndexMax = 32767;
constexpr const char* kDateFormat = "yyyy-MM-dd";
constexpr const char* kTimeFormat = "HH:mm:ss";
const QString kExtension = QStringLiteral(".erf");

}  // namespace

SaveOutcome Save(Connection& db, const Summary& s)
{
    const QString fileName = ResultFile::FileNameFor(s.userName, s.date, s.time);
    if (db.Scalar("SELECT count(*) FROM ResultsBrief WHERE FileName = ?", {fileName}).toInt() != 0)
        return SaveOutcome::AlreadySaved;

    const QVariant last = db.Scalar("SELECT max(\"Index\") FROM ResultsBrief");
    const int index = last.isNull() ? 1 : last.toInt() + 1;
    if (index > kIndexMax)
        return SaveOutcome::TableFull;

    const QString path = ResultFile::PathFor(fileName);
    if (const std::optional<DurableFile::Failure> fault = DurableFile::MakeFolder(ResultFile::Folder()))
        throw ResultFileError(fault->description, fault->number);
    // The row is the moment of saving: the file is whole on the disk before
    // it and put in place after it. A process ended before the row leaves a
    // part file the next start removes; one ended after it, a part file the
    // next start puts in place.
    DurableFile::Staged staged;
    if (const std::optional<DurableFile::Failure> fault = DurableFile::Stage(path, ResultFile::Compose(db), staged))
        throw ResultFileError(fault->description, fault->number);
    try {
        db.Execute("INSERT INTO ResultsBrief (\"Index\", CandidateName, UserName, ExamName, ExDate, ExTime, Score, "
                   "PassScore, MaxScore, Percentage, Result, FileName) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                   {index, s.candidateName, s.userName, s.examName, s.date.toString(kDateFormat),
                    s.time.toString(kTimeFormat), s.score, s.passScore, s.maxScore, s.percentage, s.result, fileName});
    } catch (...) {
        DurableFile::Discard(staged);
        throw;
    }
    if (const std::optional<DurableFile::Failure> fault = DurableFile::Place(staged)) {
        // The file is under its part name again, so the row goes first: a
        // process ended between the two leaves a part file without a row
        // (removed at the next start), never a placed file without one. Should
        // the row not go, the part file stays for the next start to place.
        db.Execute("DELETE FROM ResultsBrief WHERE FileName = ?", {fileName});
        DurableFile::Discard(staged);
        throw ResultFileError(fault->description, fault->number);
    }
    return SaveOutcome::Saved;
}

void FinishInterruptedSaves(Connection& db)
{
    DurableFile::Abandoned(ResultFile::Folder(), [&](DurableFile::Staged& staged) {
        const QString name = QFileInfo(staged.target).fileName();
        const bool resultFile = name.endsWith(kExtension);
        // A row and no file: the save had made its row when it ended, or a
        // delete had set the file aside and not yet removed the row. A file
        // already in place is the one the row was saved with (a save of a
        // name that has a row is refused), never replaced by a part file.
        if (resultFile && !QFileInfo::exists(staged.target)
            && db.Scalar("SELECT count(*) FROM ResultsBrief WHERE FileName = ?", {name.chopped(kExtension.size())})
                       .toInt()
                   != 0) {
            // Left as it is when it cannot be placed: the next start tries again.
            DurableFile::Place(staged);
            return;
        }
        DurableFile::Discard(staged);
    });
}

QList<Row> ListFor(Connection& db, const QString& userName)
{
    Recordset rs = db.OpenRecordset(
        "SELECT \"Index\", UserName, CandidateName, ExamName, ExDate, ExTime, Score, PassScore, MaxScore, Percentage, "
        "Result, FileName FROM ResultsBrief ORDER BY \"Index\", rowid");
    QList<Row> rows;
    for (; !rs.Eof(); rs.MoveNext()) {
        if (!UserNames::Same(rs.Fields("UserName").toString(), userName))
            continue;
        Row r;
        r.index = rs.Fields("Index").toInt();
        r.candidateName = rs.Fields("CandidateName").toString();
        r.examName = rs.Fields("ExamName").toString();
        r.date = GradeSheet::DateOf(rs.Fields("ExDate"));
        r.time = GradeSheet::TimeOf(rs.Fields("ExTime"));
        r.score = rs.Fields("Score").toInt();
        r.passScore = rs.Fields("PassScore").toInt();
        r.maxScore = rs.Fields("MaxScore").toInt();
        r.percentage = rs.Fields("Percentage").toInt();
        r.result = rs.Fields("Result").toString();
        r.fileName = rs.Fields("FileName").toString();
        rows.append(r);
    }
    return rows;
}

void Delete(Connection& db, const QString& fileName)
{
    const QString path = ResultFile::PathFor(fileName);
    QFile file(path);
    // Like the platform's delete without force: a read-only file stays.
    if (file.exists() && !(file.permissions() & QFileDevice::WriteOwner))
        throw ResultFileError("The result file " + fileName + ".erf is read-only and cannot be deleted.");
    // In the order of saving, backwards: the file goes aside under a part
    // name, the row goes, then the part file. A process ended before the row
    // went leaves a part file with its row, which the next start puts back;
    // one ended after it, a part file without a row, which it removes. The
    // result is listed with its file or gone, never listed without it.
    DurableFile::Staged aside;
    if (file.exists()) {
        if (const std::optional<DurableFile::Failure> fault = DurableFile::SetAside(path, aside))
            throw ResultFileError("The result file " + fileName + ".erf cannot be deleted: " + fault->description,
                                  fault->number);
    }
    try {
        db.Execute("DELETE FROM ResultsBrief WHERE FileName = ?", {fileName});
    } catch (...) {
        if (!aside.part.isEmpty())
            DurableFile::Place(aside);
        throw;
    }
    DurableFile::Discard(aside);
}

void Reopen(Connection& db, const QString& fileName)
{
    QFile file(ResultFile::PathFor(fileName));
    if (!file.open(QIODevice::ReadOnly))
        throw ResultFileError("The result file " + fileName + ".erf cannot be read: " + file.errorString());
    const QByteArray bytes = file.readAll();
    file.close();
    ResultFile::ReplayFile(db, bytes);
}

}  // namespace SavedResults
