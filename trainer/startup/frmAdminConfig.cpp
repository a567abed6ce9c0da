/*
 * Shows one configuration row in read-only boxes and check boxes and, on Ok, writes it back to the
 * AdminConfig table. The constructor builds the controls, and ShowRow fills them from AdminConfig
 * at load or from AdminDef for the defaults, which stay on screen unsaved until Ok. Ok runs
 * CheckBoxes first, then updates the table, reads it again and sets the mode window's options and
 * menus to match. Cancel leaves the table alone but still puts the mode window back to its learn
 * option.
 */
#include "frmAdminConfig.h"

#include "Controls.h"
#include "EventGuard.h"
#include "Fonts.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Module1.h"
#include "SingleLineText.h"
#include "VbLabel.h"
#include "VbOptionButton.h"
#include "frmMode.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace Module1;

namespace {

// Places a label and its read-only box side by side, the box starting 120 units after the label:
// with a label width of 3240 it starts at 240 + 3240 + 120 = 3600. The label takes the box's name
// with "lbl" for the three-letter prefix, so "txtPassPer" gets "lblPassPer".
QLineEdit* makeBox(QWidget* frame, const QString& name, const QString& label, int top, int labelWidth,
                   int boxWidth)
{
    auto* l = Controls::make<VbLabel>(frame, "lbl" + name.mid(3), 240, top + 45, labelWidth, 330);
    l->setCaption(label);
    auto* box = Controls::make<QLineEdit>(frame, name, 240 + labelWidth + 120, top, boxWidth, 405);
    box->setReadOnly(true);
    SingleLineText::Apply(box);
    return box;
}

// The caption is a separate label, so hiding a check box takes two calls. The label is found again
// under its derived name, as the constructor does with "lblSimulatorMode".
VbCheckBox* makeCheck(QWidget* frame, const QString& name, const QString& label, int top)
{
    auto* l = Controls::make<VbLabel>(frame, "lbl" + name.mid(3), 240, top, 2400, 330);
    l->setCaption(label);
    auto* box = Controls::make<VbCheckBox>(frame, name, 2760, top, 300, 330);
    return box;
}

// The value a numeric box spells; a value beyond the 16-bit range counts as too large.
int Value(const QLineEdit* box)
{
    bool ok = false;
    // A text too long for an int leaves ok false and gives 32768, just as 40000 does. Both then
    // fail a check such as "above 1000" instead of wrapping round to a small number.
    const int v = box->text().toInt(&ok);
    return ok && v <= 32767 ? v : 32767 + 1;
}

}  // namespace

frmAdminConfig::frmAdminConfig() : VbForm("frmAdminConfig")
{
    setCaption("Exam Configuration");
    QWidget* c = client();
    c->setFont(Fonts::designFont("Book Antiqua", 9.75));
    const QFont big = Fonts::designFont("Book Antiqua", 11.25);

    auto* fraConfig = Controls::make<QGroupBox>(c, "fraConfig", 120, 120, 5280, 4800);
    fraConfig->setTitle("Configuration");
    fraConfig->setFont(big);
    txtExamName = makeBox(fraConfig, "txtExamName", "Exam Name", 480, 3240, 1560);
    txtNumOfExams = makeBox(fraConfig, "txtNumOfExams", "Number of Exams", 1140, 3240, 1560);
    txtNoOfQues = makeBox(fraConfig, "txtNoOfQues", "Number of Questions Per Exam", 1800, 3240, 1560);
    txtPassPer = makeBox(fraConfig, "txtPassPer", "Pass Percentage", 2460, 3240, 1560);
    txtMaxTime = makeBox(fraConfig, "txtMaxTime", "Maximum Time Allowed", 3120, 3240, 1560);
    txtMaxScore = makeBox(fraConfig, "txtMaxScore", "Maximum Score", 3780, 3240, 1560);

    auto* fraWeight = Controls::make<QGroupBox>(c, "fraWeightage", 5520, 120, 4095, 1860);
    fraWeight->setTitle("Question Weightage");
    fraWeight->setFont(big);
    txtBS = makeBox(fraWeight, "txtBS", "Beginner Score", 360, 2160, 1200);
    txtIS = makeBox(fraWeight, "txtIS", "Intermediate Score", 840, 2160, 1200);
    txtES = makeBox(fraWeight, "txtES", "Expert Score", 1320, 2160, 1200);

    auto* fraModes = Controls::make<QGroupBox>(c, "fraModes", 5520, 2040, 4095, 1440);
    fraModes->setTitle("Allowed Exam Modes");
    fraModes->setFont(big);
    chkLearnMode = makeCheck(fraModes, "chkLearnMode", "Learn Mode", 420);
    chkExamMode = makeCheck(fraModes, "chkExamMode", "Exam Mode", 840);
    chkSimulatorMode = makeCheck(fraModes, "chkSimulatorMode", "Simulator Mode", 1260);
    // Hidden but still in use: ShowRow loads this box and cmdOk_Click saves it, so the stored
    // SimulatorMode survives a save although the user never sees it.
    chkSimulatorMode->setVisible(false);
    fraModes->findChild<VbLabel*>("lblSimulatorMode")->setVisible(false);

    auto* fraButtons = Controls::make<QGroupBox>(c, "fraPermitted", 5520, 3540, 4095, 1380);
    fraButtons->setTitle("Permitted Buttons");
    fraButtons->setFont(big);
    chkPrevious = makeCheck(fraButtons, "chkPrevious", "Previous", 420);
    chkReview = makeCheck(fraButtons, "chkReview", "Review", 840);

    auto* fraBottom = Controls::make<QGroupBox>(c, "fraCommands", 120, 4980, 9495, 840);
    fraBottom->setFont(big);
    cmdDefault = Controls::make<QPushButton>(fraBottom, "cmdDefault", 1440, 240, 1815, 450);
    cmdDefault->setText("Show &Default");
    cmdOk = Controls::make<QPushButton>(fraBottom, "cmdOk", 3840, 240, 1815, 450);
    cmdOk->setText("&Ok");
    cmdOk->setToolTip("Load the Mode selection form.");
    cmdCancel = Controls::make<QPushButton>(fraBottom, "cmdCancel", 6240, 240, 1815, 450);
    cmdCancel->setText("&Cancel");

    connect(cmdDefault, &QPushButton::clicked, this, guarded(this, &frmAdminConfig::cmdDefault_Click));
    connect(cmdOk, &QPushButton::clicked, this, guarded(this, &frmAdminConfig::cmdOk_Click));
    connect(cmdCancel, &QPushButton::clicked, this, guarded(this, &frmAdminConfig::cmdCancel_Click));

    setClientSize(9735, 5940);
    setFixedBorder();
    centerOnScreen();
}

// Compares with the ASCII digits, so a sign, a blank, a decimal point or a digit of another script
// fails: "-5" and "12.5" give false. CheckBoxes tests for the empty text before it calls this.
bool frmAdminConfig::NumberChk(const QString& strNumToChk)
{
    for (const QChar ch : strNumToChk) {
        if (ch.unicode() < '0' || ch.unicode() > '9')
            return false;
    }
    return true;
}

void frmAdminConfig::Form_Load()
{
    ShowRow("AdminConfig", "");
}

// Refills the controls without touching AdminConfig; the defaults take effect when Ok saves them.
void frmAdminConfig::cmdDefault_Click()
{
    ShowRow("AdminDef", "Def");
}

void frmAdminConfig::ShowRow(const QString& table, const QString& suffix)
{
    const Recordset rs = ConfigurationRow("*", table);
    // The defaults table names its columns like the configuration table with "Def" added, so
    // "NofQues" is read as "NofQuesDef" there and one list of columns serves both.
    auto field = [&](const char* column) { return rs.Fields(column + suffix); };
    txtExamName->setText(field("ExamName").toString());
    txtNumOfExams->setText(field("Exams").toString());
    txtNoOfQues->setText(field("NofQues").toString());
    txtPassPer->setText(field("PassPercentage").toString());
    txtMaxTime->setText(field("MaxTime").toString());
    txtMaxScore->setText(field("MaxScore").toString());
    txtBS->setText(field("BeginScore").toString());
    txtIS->setText(field("IntScore").toString());
    txtES->setText(field("ExpScore").toString());
    // A null column converts to 0 and so shows as unchecked; a value other than 0 shows as
    // checked.
    chkLearnMode->setValue(field("LearnMode").toInt() != 0);
    chkExamMode->setValue(field("ExamMode").toInt() != 0);
    chkSimulatorMode->setValue(field("SimulatorMode").toInt() != 0);
    chkPrevious->setValue(field("Previous").toInt() != 0);
    chkReview->setValue(field("Review").toInt() != 0);
}

// Stops at the first refusal, so the order of the checks decides which message the user sees when
// several boxes are wrong.
bool frmAdminConfig::CheckBoxes()
{
    // Returns false so that a failed check can report, move the focus and leave CheckBoxes in one
    // return statement.
    auto refuse = [](QLineEdit* box, const char* message, const char* title) {
        MsgBox(message, vbInformation | vbOKOnly, title);
        box->setFocus();
        return false;
    };
    if (txtExamName->text().isEmpty())
        return refuse(txtExamName, "Please enter a exam name", "Exam Name");

    // Each number: empty, then not numeric, then its own range checks in order.
    struct Range {
        // A plain function pointer takes lambdas that capture nothing, which is why the limit
        // comes in as an argument instead of being captured.
        bool (*refused)(int value, int limit);
        const char* message;
        const char* title;
    };
    // The upper limit for the number of exams, kept current by the mode window's load. A number
    // equal to it passes: with a default of 5, 5 is accepted and 6 refused.
    const int examsDef = ConfigurationRow("ExamsDef", "AdminDef").Fields(0).toInt();
    auto zero = [](int v, int) { return v == 0; };
    auto above = [](int v, int limit) { return v > limit; };
    struct Check {
        QLineEdit* box;
        const char* empty;
        const char* notNumeric;
        const char* title;
        QList<std::pair<Range, int>> ranges;
    };
    // Each range carries its own limit; the zero test ignores it. The time limit is 999 because
    // the test is "above", so 999 passes and 1000 is refused.
    const QList<Check> checks = {
        {txtNumOfExams, "Please Enter the Number of Exams", "Please Enter only Numeric value for Number of Exams", "Exams",
         {{{zero, "Number of exams cannot be zero", "Exams"}, 0},
          {{above, "Number of exams should be less than the default number of exams", "Exams"}, examsDef}}},
        {txtNoOfQues, "Please Enter the Number of Questions", "Please Enter only Numeric value for Number of Questions",
         "Exam Questions",
         {{{zero, "Number of questions per exam cannot be zero", "Exam Questions"}, 0}}},
        {txtPassPer, "Please Enter the Pass score", "Please Enter only Numeric value for Score", "Pass Score",
         {{{above, "Pass Percentage should be Less than or Equal to 100", "Pass Percentage"}, 100},
          {{zero, "Pass Percentage cannot be zero", "Pass Percentage"}, 0}}},
        {txtMaxScore, "Please Enter the Maximum score", "Please Enter only Numeric value for Maximum Score",
         "Maximim Score",
         {{{zero, "Maximum score cannot be zero", "Maximim Score"}, 0},
          {{above, "Maximum score cannot be greater than 1000", "Maximim Score"}, 1000}}},
        {txtMaxTime, "Please Enter the Maximum time", "Please Enter only Numeric value for Maximimum Time", "Exam Time",
         {{{above, "Please Specify the Time Less than 1000 Minutes", "Exam Time"}, 999},
          {{zero, "Maximum time cannot be less than or equal to zero", "Exam Time"}, 0}}},
    };
    for (const Check& check : checks) {
        // Must come before NumberChk, which accepts an empty text.
        if (check.box->text().isEmpty())
            return refuse(check.box, check.empty, check.title);
        if (!NumberChk(check.box->text()))
            return refuse(check.box, check.notNumeric, check.title);
        const int value = Value(check.box);
        for (const auto& [range, limit] : check.ranges) {
            if (range.refused(value, limit))
                return refuse(check.box, range.message, range.title);
        }
    }
    return true;
}

void frmAdminConfig::cmdOk_Click()
{
    if (!CheckBoxes())
        return;
    // There is no WHERE clause, so the values go to the whole table. The exam name and the three
    // scores are shown but not written. Etype 'B' is one of the types for which the mode window
    // enables its exam menu.
    gconDB.Execute("UPDATE AdminConfig SET Etype = 'B', NofQues = ?, PassPercentage = ?, MaxScore = ?, MaxTime = ?, "
                   "Exams = ?, LearnMode = ?, ExamMode = ?, SimulatorMode = ?, Previous = ?, Review = ?",
                   {Value(txtNoOfQues), Value(txtPassPer), Value(txtMaxScore), Value(txtMaxTime),
                    Value(txtNumOfExams), chkLearnMode->Value(), chkExamMode->Value(), chkSimulatorMode->Value(),
                    chkPrevious->Value(), chkReview->Value()});

    // Reads back what was stored, so the mode window follows the table rather than the controls.
    const Recordset rs = ConfigurationRow("LearnMode, ExamMode, Exams");
    frmMode& mode = Forms::get<frmMode>();
    // Done before the modes are looked at, so that no numbered exams stay behind when Exam Mode is
    // switched off.
    mode.RemoveExamOptions();
    if (rs.Fields("LearnMode").toInt() == 0) {
        mode.optLearn->setEnabled(false);
        mode.optLearn->setValue(false);
        mode.mnuLM->setEnabled(false);
    } else {
        mode.optLearn->setEnabled(true);
        mode.optLearn->setValue(true);
        mode.mnuLM->setEnabled(true);
    }
    if (rs.Fields("ExamMode").toInt() == 0) {
        mode.optExam->setEnabled(false);
        mode.frmExams->setEnabled(false);
        mode.mnuCMLin->menuAction()->setEnabled(false);
    } else {
        mode.optExam->setEnabled(true);
        mode.frmExams->setEnabled(true);
        mode.mnuCMLin->menuAction()->setEnabled(true);
        // The new exam options start disabled; a click on Exam Mode enables them.
        mode.BuildExamOptions(rs.Fields("Exams").toInt());
    }
    Forms::unload(this);
}

void frmAdminConfig::cmdCancel_Click()
{
    frmMode& mode = Forms::get<frmMode>();
    mode.optLearn->setValue(true);
    // The loop below uses the mode window and a local reference, and no member of this window,
    // which has been unloaded by then.
    Forms::unload(this);
    for (int i : mode.optExamNum.indexes()) {
        // Element 0 is the hidden template that the numbered options are loaded from.
        if (i > 0)
            mode.optExamNum(i)->setEnabled(false);
    }
}
