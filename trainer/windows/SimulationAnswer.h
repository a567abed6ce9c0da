#pragma once
// The answer of a router-simulation question: which expected commands were
// typed (Simulator_commands.CmdTyped), the transcript file of the console run
// in the Simures folder (named in Simulator_Confpath.Simuresfilename), and
// the Attempted and Incorrect marks of the question in QuestIds.

#include "SimulationConsole.h"

#include <QList>
#include <QString>
#include <stdexcept>

namespace SimulationAnswer {

// Text the candidate could not find a free file name for.
inline constexpr const char* kNameTaken = "File already exists give a diffrent name";

// The expected command with its placeholders filled in: a command holding a
// "<" becomes its text before the first "<" followed by the four values
// joined by blanks ('NA' standing for an empty value).
QString ExpectedCommand(const QString& command, const QStringList& values);

// The console steps of question `qid`: its rows whose Command is not 'NA', by Index.
QList<SimulationConsole::Step> Steps(int qid);

// A stored result-file name that may be used in a path: not Null, empty or
// "NA", and a plain file name (no folder separator, no "..").
bool IsUsableName(const QString& name);

// The question's recorded result-file name, empty when none (Null, "" or "NA").
QString RecordedName(int qid);

// Path of result file `name` below the program folder.
QString ResultPath(const QString& name);

// Reset: nothing typed, no file name recorded (the file stays), then SetSimuAttempted.
void ResetSimuAns(int qid);

// Attempted = 0 without a Simulator_Confpath row, 1 when it records a file
// name, unchanged otherwise.
void SetSimuAttempted(int qid);

// Incorrect = 0 when every expected command is marked typed, else 1.
void SetSimuIncorrect(int qid);

// A transcript that could not be written: the system's error number and text.
class TranscriptError : public std::runtime_error {
public:
    TranscriptError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number(number), description(description)
    {
    }
    int number;
    QString description;
};

// Save and Close: saverestofile, SetSimuAttempted and SetSimuIncorrect as one
// unit. When a write fails none of it stays: the statements are rolled back
// and a transcript written for it is removed, so that Simures holds no
// transcript that no answer names. Throws TranscriptError or DbError.
void SaveAnswer(int qid, const QString& transcript);

// Writes the transcript (UTF-8, CR LF line ends) to a new file named after the
// question id and two random digits, records its name and marks the commands
// found in it. Does nothing when a name is already recorded or the transcript
// holds no input. The hundred names are tried in random order and a file that
// exists is never taken over; when all exist nothing is recorded and it
// returns false, for the caller to tell the candidate (kNameTaken). `written`
// gets the name of the file written, also when a statement after the write
// throws.
bool saverestofile(int qid, const QString& transcript, QString& written);

// The two-digit endings of the hundred names, in the order they are tried.
QStringList CreateRandNum();

// Sets CmdTyped = 1 for every expected command that the recorded result file
// shows typed at its device's prompt.
void checkforcmdtyped(int qid);

// At start: removes the transcripts in Simures that no answer names, left by
// a run that ended before it recorded a name or after a reset cleared one,
// and the part files of transcripts whose writing was cut off. Files of
// names this program does not make stay. Throws DbError.
void RemoveUnnamedTranscripts();

// The lines of result file `sfile`, each preceded by CR LF; empty when the
// file cannot be read.
QString disptextfilecontent(const QString& sfile);

// The listing of the correct commands. In the review modes `resultText` (the
// candidate's transcript) and CR LF come first, and the header differs.
QString ShSimuAns(int qid, bool reviewMode, const QString& resultText);

// Fewer expected commands marked typed than there are.
bool IsWrong(int qid);

// The transcript as saved: lines ended by CR LF.
QString FileText(const QString& transcript);

}  // namespace SimulationAnswer
