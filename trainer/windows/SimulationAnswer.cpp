#include "SimulationAnswer.h"

#include "AnswerJudge.h"
#include "DurableFile.h"
#include "MessageBox.h"
#include "Module1.h"
#include "OptionShuffle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringConverter>
#include <QTextStream>

using namespace Module1;

namespace SimulationAnswer {

namespace {

constexpr int kNamesPerQuestion = 100;
constexpr const char* kFolder = "Simures";

QString ValueText(const QVariant& v)
{
    const QString text = v.toString();
    return text == "NA" ? QString() : text;
}

QStringList Values(const Recordset& rs)
{
    return {ValueText(rs.Fields("CmdVal1")), ValueText(rs.Fields("CmdVal2")), ValueText(rs.Fields("CmdVal3")),
            ValueText(rs.Fields("CmdVal4"))};
}

Recordset ExpectedRows(int qid)
{
    return gconDB.OpenRecordset("SELECT \"Index\", Command, CmdPmt, DevName, Response, CmdVal1, CmdVal2, CmdVal3, "
                                "CmdVal4 FROM Simulator_commands WHERE QId = ? AND Command <> 'NA' ORDER BY \"Index\"",
                                {qid});
}

QString Prompt(const Recordset& rs)
{
    return rs.Fields("DevName").toString() + rs.Fields("CmdPmt").toString();
}

QString Response(const Recordset& rs)
{
    const QVariant response = rs.Fields("Response");
    return response.isNull() || response.toString() == "NA" ? QString() : response.toString();
}

QStringList FileLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    QStringList lines;
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

}  // namespace

QString ExpectedCommand(const QString& command, const QStringList& values)
{
    const int placeholder = command.indexOf('<');
    if (placeholder < 0)
        return command;
    return command.left(placeholder) + values.join(' ');
}

QList<SimulationConsole::Step> Steps(int qid)
{
    QList<SimulationConsole::Step> steps;
    for (Recordset rs = ExpectedRows(qid); !rs.Eof(); rs.MoveNext())
        steps << SimulationConsole::Step{Prompt(rs), ExpectedCommand(rs.Fields("Command").toString(), Values(rs)),
                                         Response(rs)};
    return steps;
}

bool IsUsableName(const QString& name)
{
    return !name.isEmpty() && name != "NA" && !name.contains('/') && !name.contains('\\') && !name.contains("..");
}

QString RecordedName(int qid)
{
    const QString name =
        gconDB.Scalar("SELECT Simuresfilename FROM Simulator_Confpath WHERE Qid = ? ORDER BY rowid", {qid}).toString();
    return name == "NA" ? QString() : name;
}

QString ResultPath(const QString& name)
{
    return ProgramPath(QString(kFolder) + "/" + name + ".txt");
}

void ResetSimuAns(int qid)
{
    // One unit: commands unmarked with the run still named would judge the
    // kept run as a run that typed nothing.
    Connection::Batch batch(gconDB);
    gconDB.Execute("UPDATE Simulator_commands SET CmdTyped = 0 WHERE QId = ?", {qid});
    gconDB.Execute("UPDATE Simulator_Confpath SET Simuresfilename = NULL WHERE Qid = ?", {qid});
    SetSimuAttempted(qid);
    batch.commit();
}

void SetSimuAttempted(int qid)
{
    const Recordset rs =
        gconDB.OpenRecordset("SELECT Simuresfilename FROM Simulator_Confpath WHERE Qid = ? ORDER BY rowid", {qid});
    if (rs.Eof()) {
        gconDB.Execute("UPDATE QuestIds SET Attempted = 0 WHERE QId = ?", {qid});
        return;
    }
    const QString name = rs.Fields("Simuresfilename").toString();
    if (!name.isEmpty() && name != "NA")
        gconDB.Execute("UPDATE QuestIds SET Attempted = 1 WHERE QId = ?", {qid});
}

void SetSimuIncorrect(int qid)
{
    AnswerJudge::WriteVerdict(qid, AnswerJudge::IsRight(qid, "SIM"));
}

bool IsWrong(int qid)
{
    return !AnswerJudge::IsRight(qid, "SIM");
}

QStringList CreateRandNum()
{
    QStringList endings;
    for (int n : OptionShuffle::Permutation(kNamesPerQuestion))
        endings << QString("%1").arg(n - 1, 2, 10, QChar('0'));
    return endings;
}

QString FileText(const QString& transcript)
{
    QString text = transcript;
    text.replace("\r\n", "\n").replace('\r', '\n');
    return text.replace('\n', "\r\n") + "\r\n";
}

void SaveAnswer(int qid, const QString& transcript)
{
    QString written;
    bool named = true;
    try {
        Connection::Batch batch(gconDB);
        named = saverestofile(qid, transcript, written);
        SetSimuAttempted(qid);
        SetSimuIncorrect(qid);
        batch.commit();
    } catch (...) {
        // Its name is not recorded: the clean-up at the next test start deletes
        // recorded transcripts only, so this one would stay for good, holding
        // one of the question's hundred names.
        if (!written.isEmpty())
            QFile::remove(ResultPath(written));
        throw;
    }
    // Told once the batch is over: a box waits for the candidate while the
    // exam clock runs on, and a time-out's writes must not join this batch.
    if (!named)
        MsgBox(kNameTaken, vbOKOnly);
}

bool saverestofile(int qid, const QString& transcript, QString& written)
{
    // Without the question's row no name could be recorded, and a file written then would be lost.
    if (gconDB.Scalar("SELECT count(*) FROM Simulator_Confpath WHERE Qid = ?", {qid}).toInt() == 0)
        return true;
    if (!RecordedName(qid).isEmpty())
        return true;
    if (!SimulationConsole::HasInput(transcript, Steps(qid)))
        return true;
    if (const std::optional<DurableFile::Failure> fault = DurableFile::MakeFolder(ProgramPath(kFolder)))
        throw TranscriptError(fault->number, fault->description);
    const QByteArray bytes = FileText(transcript).toUtf8();
    for (const QString& ending : CreateRandNum()) {
        const QString name = QString::number(qid) + ending;
        const QString path = ResultPath(name);
        // A name whose file exists is not taken: its old transcript would be judged as this answer.
        if (QFileInfo::exists(path))
            continue;
        // The name is recorded only for a transcript whole on the disk.
        if (const std::optional<DurableFile::Failure> fault = DurableFile::Write(path, bytes))
            throw TranscriptError(fault->number, fault->description);
        written = name;
        break;
    }
    if (written.isEmpty())
        return false;
    gconDB.Execute("UPDATE Simulator_Confpath SET Simuresfilename = ? WHERE Qid = ?", {written, qid});
    checkforcmdtyped(qid);
    return true;
}

void checkforcmdtyped(int qid)
{
    const QString name = RecordedName(qid);
    if (!IsUsableName(name))
        return;
    const QStringList lines = FileLines(ResultPath(name));
    for (Recordset rs = ExpectedRows(qid); !rs.Eof(); rs.MoveNext()) {
        const QString expected = ExpectedCommand(rs.Fields("Command").toString(), Values(rs));
        const QString prompt = Prompt(rs);
        for (const QString& line : lines) {
            const QString typed = SimulationConsole::TypedAfter(line, prompt);
            if (!typed.isEmpty() && SimulationConsole::Matches(typed, expected)) {
                gconDB.Execute("UPDATE Simulator_commands SET CmdTyped = 1 WHERE QId = ? AND \"Index\" = ?",
                               {qid, rs.Fields("Index")});
                break;
            }
        }
    }
}

void RemoveUnnamedTranscripts()
{
    const QString folder = ProgramPath(kFolder);
    if (!QFileInfo(folder).isDir())
        return;
    // A transcript is written whole before the unit that records its name,
    // so a run ended in between leaves one no answer names (and a write ended
    // half-way, a part file). Kept, it would hold one of its question's
    // hundred names for good.
    DurableFile::Abandoned(folder, [](DurableFile::Staged& part) { DurableFile::Discard(part); });
    QSet<QString> named;
    for (Recordset rs = gconDB.OpenRecordset(
             "SELECT Simuresfilename FROM Simulator_Confpath WHERE Simuresfilename IS NOT NULL");
         !rs.Eof(); rs.MoveNext())
        named.insert(rs.Fields(0).toString() + ".txt");
    // Only names this program makes: the question id and two digits.
    static const QRegularExpression ours(QStringLiteral("^-?[0-9]{3,}\\.txt$"));
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (ours.match(name).hasMatch() && !named.contains(name))
            QFile::remove(dir.filePath(name));
    }
}

QString disptextfilecontent(const QString& sfile)
{
    if (!IsUsableName(sfile))
        return QString();
    QString text;
    for (const QString& line : FileLines(ResultPath(sfile)))
        text += "\r\n" + line;
    return text;
}

QString ShSimuAns(int qid, bool reviewMode, const QString& resultText)
{
    QString listing = reviewMode ? "Correct command for this question is as follows" : "Commands";
    for (Recordset rs = ExpectedRows(qid); !rs.Eof(); rs.MoveNext()) {
        listing += "\r\n" + Prompt(rs);
        bool placeholder = false;
        for (const QString& word : rs.Fields("Command").toString().split(' ')) {
            if (word.startsWith('<'))
                placeholder = true;
            else
                listing += word + " ";
        }
        if (placeholder)
            listing += Values(rs).join(' ');
        const QString response = Response(rs);
        if (!response.isEmpty())
            listing += "\r\n" + response;
    }
    return reviewMode ? resultText + "\r\n" + listing : listing;
}

}  // namespace SimulationAnswer
