/*
 * Offers the learn mode, the numbered exams, the final exam, saved results and the configuration,
 * and opens the window for the chosen one. Form_Load works out how many exams the question bank
 * holds, and BuildExamOptions makes an option and a menu item for each. Menu items select the
 * matching option and call cmdNext_Click, so menu and button share one path into GoOn, which sends
 * an exam on to StartExam. The choice reaches the later windows through shared variables and, for
 * an exam, through the QuestIds and AnsIds tables.
 */
#include "frmMode.h"

#include "Controls.h"
#include "EventGuard.h"
#include "FrmSettings.h"
#include "Fonts.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Module1.h"
#include "QuestionDraw.h"
#include "TrainerBanner.h"
#include "TrainerMenus.h"
#include "VbLabel.h"
#include "VbOptionButton.h"
#include "frmAdminConfig.h"
#include "frmResBrief.h"
#include "frmExam.h"
#include "frmLogin.h"

#include <QAction>
#include <QDate>
#include <QGroupBox>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QTime>

using namespace Module1;

namespace {

// Sets the size of an exam at each load and, through the division in Form_Load, the number of
// exams.
constexpr int kQuestionsPerExam = 60;
constexpr int kExamOptionLeft = 240;  // the template's place in the exam frame
constexpr int kFirstExamTop = 300;
constexpr int kExamStep = 300;
constexpr int kFinalExamGap = 380;
constexpr int kFinalExamExtraWidth = 100;
// The bar's full value; the exam start sets 1, passes on the values the draw reports, then sets 10
// and this.
constexpr int kProgressMax = 11;

const char* const kGuideLines[] = {
    "",
    "  1. Learn Mode allows you to create your own exam "
    "on  editing various parameters like Number of Questions,Time Limit, Selecting Book Marked "
    "Questions, Customizing the Questions according to Difficulty Level, Randomizing the Question and "
    "Answers etc",
    "",
    "  2. Exam Mode gives you mock exams based on the given certification exam pattern.",
    "",
    "  3. Open Previous Exam Reports lists previously saved results."
    " and allow reviewing all questions for that exam with explanation for each question.",
    "",
    "  4. Exam Configuration allows changing exam parameters like No. of exams,No. of questions per exam,"
    "Pass Percentage,Max time etc ",
};

VbOptionButton* makeOption(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                           int width)
{
    auto* b = Controls::make<VbOptionButton>(parent, name, left, top, width, 330);
    b->setText(caption);
    return b;
}

}  // namespace

frmMode::frmMode() : VbForm("frmMode")
{
    setCaption("Mode");
    setWindowIcon(TrainerBanner::programIcon());
    QWidget* c = client();
    c->setFont(Fonts::designFont("Book Antiqua", 11.25));
    QFont bold = Fonts::designFont("Book Antiqua", 11.25, true);

    TrainerBanner::make(c, "picBanner", 0, 0, 11790, 1200);

    auto* fraGuide = Controls::make<QGroupBox>(c, "fraGuide", 240, 1440, 6480, 5520);
    fraGuide->setTitle("Please Read ...");
    txtGuide = Controls::make<QTextEdit>(fraGuide, "txtGuide", 150, 420, 6180, 4950);
    txtGuide->setReadOnly(true);

    fraMode = Controls::make<QGroupBox>(c, "fraMode", 6960, 1440, 4590, 5520);
    fraMode->setTitle("Exam Name");
    auto* lblSelect = Controls::make<VbLabel>(fraMode, "lblSelectMode", 240, 360, 3600, 330);
    lblSelect->setFont(bold);
    lblSelect->setCaption("Select Exam Mode");
    optLearn = makeOption(fraMode, "optLearn", " &Learn Mode", 360, 720, 3000);
    optExam = makeOption(fraMode, "optExam", " &Exam Mode", 360, 1080, 3000);

    frmExams = Controls::make<QGroupBox>(fraMode, "frmExams", 600, 1440, 3735, 2535);
    frmExams->setTitle("Select The Exam");
    frmExams->setToolTip("Select a Exam type");
    frmExams->setEnabled(false);
    // The options sit in an inner widget rather than in the frame itself, so PlaceExamsArea can
    // shift them all together without changing their own positions.
    mExamsArea = new QWidget(frmExams);
    mExamsArea->setObjectName("frmExams_client");
    PlaceExamsArea();
    // Element 0 of the option array. It stays hidden and supplies the left edge and the caption
    // "Exam", to which BuildExamOptions adds the number.
    auto* templ = makeOption(mExamsArea, "optExamNum", "Exam", kExamOptionLeft, kFirstExamTop, 1335);
    Twips::setHeight(templ, 300);
    Controls::growToCaption(templ);
    templ->setVisible(false);
    optExamNum.setTemplate(templ);

    auto* lblReport = Controls::make<VbLabel>(fraMode, "lblReport", 240, 4080, 4000, 330);
    lblReport->setFont(bold);
    lblReport->setCaption("Report and configuration");
    // Alt+O opens the Options menu: the option takes the R of "Reports".
    optResults = makeOption(fraMode, "optResults", "Open Previous Exam &Reports", 360, 4440, 4100);
    optConfig = makeOption(fraMode, "optConfig", "E&xam Configuration", 360, 4800, 4100);

    prgMode = Controls::make<QProgressBar>(c, "prgMode", 240, 7080, 6480, 300);
    prgMode->setTextVisible(false);
    cmdBack = Controls::make<QPushButton>(c, "cmdBack", 6960, 7020, 2160, 450);
    cmdBack->setText("&Back");
    cmdNext = Controls::make<QPushButton>(c, "cmdNext", 9390, 7020, 2160, 450);
    cmdNext->setText(" &Next");

    buildMenus();

    connect(optLearn, &VbOptionButton::Click, this, guarded(this, &frmMode::optLearn_Click));
    connect(optExam, &VbOptionButton::Click, this, guarded(this, &frmMode::optExam_Click));
    connect(optResults, &VbOptionButton::Click, this, guarded(this, &frmMode::optResults_Click));
    connect(cmdNext, &QPushButton::clicked, this, guarded(this, &frmMode::cmdNext_Click));
    connect(cmdBack, &QPushButton::clicked, this, guarded(this, &frmMode::cmdBack_Click));

    setClientSize(11790, 7680);
    setFixedBorder();
}

void frmMode::PlaceExamsArea()
{
    // VB draws a frame's caption on its top border, in the band above the first
    // exam option; Qt draws the title above the border, taller. The options keep
    // their positions in an area moved down by the difference, so that the
    // first one starts where the frame's inside begins.
    const int insideTop = Twips::fromPixels(frmExams->contentsRect().top());
    // If the frame's inside starts at 420, the area moves down 120 and the first option, at 300
    // within it, lands on 420. An inside starting above 300 gives no shift.
    const int shift = std::max(0, insideTop - kFirstExamTop);
    // QRect's bottom() is the last row inside the rectangle, one less than top plus height, so 1
    // is added to get the edge.
    const int insideBottom = Twips::fromPixels(frmExams->contentsRect().bottom() + 1);
    Twips::setGeometry(mExamsArea, 0, shift, Twips::width(frmExams), std::max(0, insideBottom - shift));
}

void frmMode::buildMenus()
{
    QMenu* file = TrainerMenus::addMenu(this, "mnuFile", "&File");
    QMenu* trainer = TrainerMenus::addSubMenu(file, "mnuTessaro", "T&essaro Trainer");
    mnuLM = TrainerMenus::addItem(trainer, "mnuLM", "&Learn Mode", [this] { runGuarded([this] { mnuLM_Click(); }); });
    mnuCMLin = TrainerMenus::addSubMenu(trainer, "mnuCMLin", "&Exam Mode");
    // Enabled by the load for an exam type "L" or by a click on Exam Mode.
    mnuCMLin->menuAction()->setEnabled(false);
    QAction* templ = TrainerMenus::addItem(mnuCMLin, "mnuExamLin", "Exam");
    templ->setProperty(Controls::kIndexProperty, 0);
    templ->setVisible(false);
    // Starts the list with the hidden template, so an exam's item has the same index here as its
    // option has in optExamNum.
    mnuExamLin = {templ};
    file->addSeparator();
    TrainerMenus::addItem(file, "mnuExit", "&Exit", [this] { runGuarded([this] { mnuExit_Click(); }); });

    QMenu* options = TrainerMenus::addMenu(this, "mnuOptions", "&Options");
    mnuSavRes = TrainerMenus::addItem(options, "mnuSavRes", "&Manage Saved Results",
                                      [this] { runGuarded([this] { mnuSavRes_Click(); }); });
    QAction* user = TrainerMenus::addItem(options, "mnuUser", "User", {}, false);
    user->setCheckable(true);
    user->setChecked(true);
    TrainerMenus::addItem(options, "mnuAdmin", "Admin", {}, false);
    TrainerMenus::addItem(options, "mnuTextSize", "&Text Size", {}, false);
    TrainerMenus::addItem(options, "mnuPrintScreen", "&Print Screen", {}, false);

    TrainerMenus::addHelpMenu(this, [] { TrainerMenus::ShowAboutModeless(); });
}

void frmMode::Form_Load()
{
    moveTo(210, 0);

    // Every load sets the configuration to exams of 60 questions, as many as
    // whole stretches of 60 fit into the bank.
    const int questions = gconDB.Scalar("SELECT count(*) FROM Questions").toInt();
    // Whole-number division: 150 questions give 2 exams, and the last 30 belong to no numbered
    // exam. Fewer than 60 give 0.
    const int exams = questions / kQuestionsPerExam;
    gconDB.Execute("UPDATE AdminDef SET NofQuesDef = ?, ExamsDef = ?", {kQuestionsPerExam, exams});
    // Replaces the question and exam numbers saved in the configuration window, so those last
    // until this window is loaded again. It must run before the configuration is read below, or
    // the options would be built from the old count.
    gconDB.Execute("UPDATE AdminConfig SET NofQues = ?, Exams = ?", {kQuestionsPerExam, exams});

    if (!fraMode->isEnabled())
        fraMode->setEnabled(true);
    // Measured again, as the frame's inside is taken from its current geometry and not from that
    // of the constructor.
    PlaceExamsArea();

    const Recordset rs = ConfigurationRow("Etype, LearnMode, ExamMode, Exams");
    // True means Exam Mode is switched off; then no exam options are built and the stored count is
    // left as it is until GoOn reads it.
    if (!DisableSwitchedOffModes(rs)) {
        if (rs.Fields("Etype").toString() == "L")
            mnuCMLin->menuAction()->setEnabled(true);
        mintExamCount = rs.Fields("Exams").toInt();
        BuildExamOptions(mintExamCount);
    }

    // Clears the count, score and flags left by an earlier test before a new choice is made.
    gintExamQuesCount = 0;
    gintExamScore = 0;
    gblnExamMode = false;
    gblnSavedResultView = false;

    prgMode->setVisible(false);
    prgMode->setMaximum(kProgressMax);

    QStringList guide;
    for (const char* line : kGuideLines)
        guide << QString::fromUtf8(line);
    txtGuide->setPlainText(guide.join("\r\n"));

    const QVariant examName = gconDB.Scalar("SELECT ExamName FROM AdminConfig ORDER BY rowid LIMIT 1");
    // Without a name the frame keeps the title "Exam Name" from the constructor.
    if (!examName.isNull())
        fraMode->setTitle(examName.toString() + " Practice Tests");
}

// Takes away the loaded options and their menu items but keeps element 0 of both, from which the
// next build starts. Deleting a QAction also removes it from its menu.
void frmMode::RemoveExamOptions()
{
    optExamNum.unloadAbove(0);
    while (mnuExamLin.size() > 1)
        delete mnuExamLin.takeLast();
}

void frmMode::BuildExamOptions(int examCount)
{
    // Makes a repeated build possible: without it the indexes would be loaded twice and the menu
    // would list the exams twice.
    RemoveExamOptions();
    VbOptionButton* templ = optExamNum(0);
    const QString caption = templ->text();
    // Element 1 ("Exam1") is made even with no whole exam in the bank.
    const int final = std::max(examCount, 1) + 1;
    VbOptionButton* previous = nullptr;
    for (int i = 1; i < final; ++i) {
        VbOptionButton* b = optExamNum.load(i);
        Twips::move(b, Twips::left(templ), previous ? Twips::top(previous) + kExamStep : kFirstExamTop);
        b->setText(caption + QString::number(i));
        // Exam options stay disabled until optExam_Click enables them.
        b->setEnabled(false);
        b->setVisible(true);
        // Selects Exam1 in advance, so Exam Mode starts with a definite exam.
        if (i == 1)
            b->setValue(true);
        previous = b;
    }
    VbOptionButton* f = optExamNum.load(final);
    Twips::setGeometry(f, Twips::left(templ), Twips::top(previous) + kFinalExamGap,
                       Twips::width(previous) + kFinalExamExtraWidth, Twips::height(previous));
    f->setText("Final Exam");
    f->setEnabled(false);
    f->setVisible(true);
    templ->setVisible(false);

    for (int i = 1; i <= final; ++i) {
        // The index is captured by value because the handler runs long after the loop has ended.
        QAction* item = TrainerMenus::addItem(mnuCMLin, "mnuExamLin", optExamNum(i)->text(),
                                              [this, i] { runGuarded([this, i] { mnuExamLin_Click(i); }); });
        item->setProperty(Controls::kIndexProperty, i);
        mnuExamLin << item;
    }
    mnuExamLin[0]->setVisible(false);
}

// Undoes the disabling that GoOn does when it opens the saved results, but not while a saved
// result is still being viewed.
void frmMode::Form_Activate()
{
    if (!gblnSavedResultView && !fraMode->isEnabled())
        fraMode->setEnabled(true);
}

void frmMode::Form_QueryUnload(int&, int unloadMode)
{
    // Unloads made by the program, as in cmdBack_Click or StartExam, open their own next window
    // and must not close the test windows or bring back the login.
    if (unloadMode != vbFormControlMenu)
        return;
    // The user closed the window: everything of a test goes, the login comes back.
    for (VbForm* f : Forms::all()) {
        // Windows are matched by the exact name they report, so a renamed form has to be renamed
        // here too.
        if (f->Name() == "frmsimultor" || f->Name() == "frmExam" || f->Name() == "frmGrade"
            || f->Name() == "frmResBrief")
            Forms::unload(f);
    }
    Forms::show(Forms::get<frmLogin>());
}

// Switches off what the row forbids and never switches anything on. Learn Mode is dealt with
// before the early return, so both modes are handled whatever the exam setting is. The result
// tells the caller whether Exam Mode is off.
bool frmMode::DisableSwitchedOffModes(const Recordset& config)
{
    if (config.Fields("LearnMode").toInt() == 0) {
        optLearn->setEnabled(false);
        optLearn->setValue(false);
        mnuLM->setEnabled(false);
    }
    if (config.Fields("ExamMode").toInt() != 0)
        return false;
    optExam->setEnabled(false);
    frmExams->setEnabled(false);
    mnuCMLin->menuAction()->setEnabled(false);
    return true;
}

void frmMode::optLearn_Click()
{
    frmExams->setEnabled(false);
    gblnSavedResultView = false;
    // The options are disabled one by one as well as through the frame, since enabling the frame
    // alone would not bring them back.
    for (int i : optExamNum.indexes())
        optExamNum(i)->setEnabled(false);
}

void frmMode::optExam_Click()
{
    const Recordset rs = ConfigurationRow("Etype, LearnMode, ExamMode");
    DisableSwitchedOffModes(rs);
    const QString etype = rs.Fields("Etype").toString();
    // "B" is the type the configuration window saves. A type other than these three leaves the
    // menu as it was.
    if (etype == "L" || etype == "B")
        mnuCMLin->menuAction()->setEnabled(true);
    else if (etype == "A")
        mnuCMLin->menuAction()->setEnabled(false);

    frmExams->setEnabled(true);
    gblnSavedResultView = false;
    for (int i : optExamNum.indexes())
        optExamNum(i)->setEnabled(true);
}

void frmMode::optResults_Click()
{
    frmExams->setEnabled(false);
}

// The login is shown before this window goes, so the user is never left without a window.
void frmMode::cmdBack_Click()
{
    Forms::show(Forms::get<frmLogin>());
    Forms::unload(this);
}

void frmMode::mnuLM_Click()
{
    optLearn->setValue(true);
    cmdNext_Click();
}

void frmMode::mnuExamLin_Click(int index)
{
    optExam->setValue(true);
    // If the option is missing, the exam already selected stands and Next goes on with that.
    if (optExamNum.exists(index))
        optExamNum(index)->setValue(true);
    cmdNext_Click();
}

void frmMode::mnuSavRes_Click()
{
    optResults->setValue(true);
    cmdNext_Click();
}

void frmMode::mnuExit_Click()
{
    ExitToConsole();
}

void frmMode::cmdNext_Click()
{
    if (optExam->Value())
        runAction("The exam was not started", "press Next again", [this] { GoOn(); });
    else
        GoOn();
}

// Carries out the selected option. Without a configuration row the title, question total and exam
// count keep their earlier values.
void frmMode::GoOn()
{
    Recordset config = gconDB.OpenRecordset("SELECT ExamName, NofQues, MaxTime, Exams FROM AdminConfig ORDER BY rowid");
    const bool haveConfig = !config.Eof();
    if (haveConfig) {
        gstrExamTitle = config.Fields("ExamName").toString() + " Practice Tests";
        gintTotalQues = config.Fields("NofQues").toInt();
        mintExamCount = config.Fields("Exams").toInt();
    }

    if (optLearn->Value()) {
        prgMode->setVisible(true);
        prgMode->setValue(10);
        prgMode->setValue(kProgressMax);
        Forms::show(Forms::get<FrmSettings>());
        // The last use of this window, as after an unload its controls should not be touched.
        Forms::unload(this);
        return;
    }
    if (optExam->Value()) {
        prgMode->setVisible(true);
        // Set before StartExam, because the exam window is loaded in there and has to find the
        // mode already in place.
        gblnExamMode = true;
        if (haveConfig) {
            gintTimeLimit = config.Fields("MaxTime").toInt();
            gintTotalQues = config.Fields("NofQues").toInt();
        }
        StartExam();
        return;
    }
    if (optResults->Value()) {
        Forms::show(Forms::get<frmResBrief>());
        // This window stays open behind the results with its choices locked; Form_Activate unlocks
        // them when the user returns.
        fraMode->setEnabled(false);
        return;
    }
    if (optConfig->Value()) {
        Forms::show(Forms::get<frmAdminConfig>());
        return;
    }
    // Reached when none of the four options is selected.
    MsgBox("Please Select a Option", vbInformation, "Select Option");
}

void frmMode::StartExam()
{
    // The draw and the exam window's own start (the reset of the last test's
    // answers) are one unit: a start that fails anywhere leaves the previous
    // test as it was, and the next Next starts afresh.
    Connection::Batch start(gconDB);
    // Emptied first, so that the count taken after the draw covers this exam's questions and no
    // earlier ones.
    gconDB.Execute("DELETE FROM QuestIds");
    gconDB.Execute("DELETE FROM AnsIds");
    gintExamQuesCount = gintTotalQues;
    prgMode->setValue(1);

    // Starts as the final exam and changes only if a numbered option is selected, so the final
    // option itself is never tested. With 3 exams k is 4 for the final and 1 to 3 for the others;
    // with a count of 0 the loop does not run and the draw is the final exam.
    int k = mintExamCount + 1;
    for (int i = 1; i <= mintExamCount; ++i) {
        if (optExamNum.exists(i) && optExamNum(i)->Value()) {
            k = i;
            break;
        }
    }
    const bool finalExam = k == mintExamCount + 1;
    // The final exam draws from question 1. A numbered exam starts after the ones before it: with
    // 60 questions each, exam 3 starts at 2 * 60 + 1 = 121.
    int first = 1;
    if (finalExam)
        gblnFinalExam = true;
    else
        first = (k - 1) * gintTotalQues + 1;

    // The callback uses this window's progress bar, which is still there as the unload comes last.
    QuestionDraw::FetchQuest("Questions", gintTotalQues, true, false, first,
                             [this](int value) { prgMode->setValue(value); });
    // A bank smaller than the configured exam gives a shorter one, and the
    // exam's score is taken over the questions it holds.
    if (const int drawn = gconDB.Scalar("SELECT count(QId) FROM QuestIds").toInt(); drawn > 0)
        gintExamQuesCount = drawn;
    prgMode->setValue(10);
    prgMode->setValue(kProgressMax);

    // The test starts now: its date and time are those of this draw.
    gvarExamDate = QDate::currentDate().toString("MM-dd-yyyy");
    gvarExamTime = QTime::currentTime();

    // The first use of the exam window loads it; a start-up that ended at once
    // (a time limit of 0 minutes) leaves nothing to show.
    frmExam& exam = Forms::get<frmExam>();
    frmExam::CommitStart(start, exam);
    exam.setCaption(finalExam ? QString("Final Exam") : " Exam" + QString::number(k));
    if (exam.isLoaded() && exam.StartedUp())
        Forms::show(exam);
    // Runs whether or not the exam window was shown, and comes last because the bar and the
    // options are needed up to this point.
    Forms::unload(this);
}
