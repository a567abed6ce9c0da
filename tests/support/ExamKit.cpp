/*
 * Puts the database and the program's globals in the state an exam window expects, then fetches
 * that window from Forms, and reads answers back from its controls. Learn and Exam modes rebuild
 * the drawn test, while the two result modes keep the draw tables and question total as they
 * stand. The globals are set before the window is fetched, so code that runs while it loads
 * already finds them.
 */
#include "ExamKit.h"

#include "Forms.h"
#include "Module1.h"
#include "QuestionDraw.h"
#include "TestBase.h"
#include "VbLabel.h"
#include "VbOptionButton.h"
#include "FrmSettings.h"
#include "frmAbout.h"
#include "frmAdminConfig.h"
#include "frmExam.h"
#include "frmLogin.h"
#include "frmMode.h"
#include "frmSignUp.h"
#include "frmcustomizeques.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTest>

using namespace Module1;

namespace ExamKit {

VbForm* StartWindow(const QString& name)
{
    if (name == "frmLogin")
        return &Forms::get<frmLogin>();
    if (name == "frmSignUp")
        return &Forms::get<frmSignUp>();
    if (name == "frmMode")
        return &Forms::get<frmMode>();
    if (name == "FrmSettings")
        return &Forms::get<FrmSettings>();
    if (name == "frmcustomizeques")
        return &Forms::get<frmcustomizeques>();
    if (name == "frmAdminConfig")
        return &Forms::get<frmAdminConfig>();
    if (name == "frmAbout")
        return &Forms::get<frmAbout>();
    return nullptr;
}

frmExam& Open(const TestEnv& env, Mode mode, int timeLimit)
{
    if (env.count("AdminConfig") == 0)
        env.addConfiguration();
    if (mode == Mode::Learn || mode == Mode::Exam) {
        // Both tables are emptied first because the total below counts QuestIds: rows left from an
        // earlier draw would be counted too.
        env.exec("DELETE FROM QuestIds");
        env.exec("DELETE FROM AnsIds");
        gblnExamMode = mode == Mode::Exam;
        QuestionDraw::FetchQuest("Questions", 32000, false, false, 1);
        gintTotalQues = env.count("QuestIds");
    }
    gblnSavedResultView = mode == Mode::SavedResult;
    gblnRevAfterGrade = mode == Mode::AfterGrade;
    gintTimeLimit = timeLimit;
    gstrExamTitle = "G47-318 Practice Tests";
    frmExam& exam = Forms::get<frmExam>();
    // A window that is not loaded at this point is returned without being shown.
    if (exam.isLoaded())
        Forms::show(exam);
    return exam;
}

void AddQuestion(const TestEnv& env, int qid, const QString& type, const QString& text, const QVariant& exhibit,
                 const QVariant& expln)
{
    // OR IGNORE lets repeated calls share category 1, which every question added here refers to.
    env.exec("INSERT OR IGNORE INTO Categories (\"Index\", CatName) VALUES (1, 'General')");
    env.exec("INSERT INTO Questions (QId, QName, QType, DiffLevel, ExhibitPath, Expln, CatInd) "
             "VALUES (?, ?, ?, 'B', ?, ?, 1)",
             {qid, text.isEmpty() ? QString("Question %1").arg(qid) : text, type, exhibit, expln});
}

QStringList AnswerTexts(const frmExam& exam)
{
    QStringList out;
    for (int i = 1; i <= exam.intAnsLbls; ++i)
        out << exam.lblAnswers(i)->Caption();
    return out;
}

QList<int> ChosenRows(const frmExam& exam)
{
    QList<int> out;
    for (int i = 1; i <= exam.intAnsLbls; ++i) {
        // Type "S" keeps its choice in option buttons; other types use check boxes, where only the
        // value 1 counts as chosen.
        const bool chosen = exam.strQuestType == "S" ? exam.optAnswer(i)->Value() : exam.chkAnswer(i)->Value() == 1;
        if (chosen)
            out << i;
    }
    return out;
}

void MakePicture(const TestEnv& env, const QString& relative, int w, int h, const QColor& colour)
{
    const QString path = env.folder() + "/" + relative;
    // Saving an image does not create missing folders.
    QDir().mkpath(QFileInfo(path).path());
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "PNG"));
}

QString LongText(int words)
{
    QStringList out;
    for (int i = 0; i < words; ++i)
        out << "segment";
    return out.join(' ');
}

}  // namespace ExamKit
