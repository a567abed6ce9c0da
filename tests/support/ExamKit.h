#pragma once
// Opening the exam window on a test drawn from the test's database, the way the
// mode window does, and small readers for what the window shows.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>

class frmExam;
class TestEnv;
class VbForm;

namespace ExamKit {

enum class Mode { Learn, Exam, SavedResult, AfterGrade };

// Draws every question of the bank in QId order (options in stored order),
// sets the globals an opener sets and loads and shows the exam window.
frmExam& Open(const TestEnv& env, Mode mode = Mode::Learn, int timeLimit = 90);

// The windows a candidate meets before any exam, by class name (login, sign-up,
// mode, settings, categories, configuration, About); nullptr for any other name.
VbForm* StartWindow(const QString& name);

// Adds a question row of any type with its category.
void AddQuestion(const TestEnv& env, int qid, const QString& type, const QString& text = QString(),
                 const QVariant& exhibit = QString("NA"), const QVariant& expln = QString("Explanation"));

// A PNG picture of w x h pixels at `relative` below the program folder, its
// folders made as needed.
void MakePicture(const TestEnv& env, const QString& relative, int w, int h, const QColor& colour = Qt::darkCyan);

// A text of `words` words, long enough to wrap where a test needs it to.
QString LongText(int words);

// The answer texts of the question on screen, row by row.
QStringList AnswerTexts(const frmExam& exam);
// Rows whose option is chosen (1-based).
QList<int> ChosenRows(const frmExam& exam);

}  // namespace ExamKit
