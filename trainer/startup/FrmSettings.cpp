/*
 * Builds the settings window and turns what is entered into a running test. Each option button's
 * handler passes a count to ShowSource, which fills the count boxes and locks or unlocks them;
 * entering an unlocked box moves the choice to Optselectnoques. Next hands the box texts to
 * LearnSettingsCheck::Check and, when nothing is refused, draws the questions inside one database
 * batch, sets the Module1 globals and starts frmExam. Form_Load has to run before the handlers
 * show useful figures, because mintQuestCount is 0 until then.
 */
#include "FrmSettings.h"

#include "Controls.h"
#include "EventGuard.h"
#include "Fonts.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Module1.h"
#include "QuestionDraw.h"
#include "SingleLineText.h"
#include "TrainerBanner.h"
#include "TrainerMenus.h"
#include "VbLabel.h"
#include "VbLine.h"
#include "VbOptionButton.h"
#include "frmExam.h"
#include "frmMode.h"
#include "frmcustomizeques.h"

#include <QAbstractButton>
#include <QDate>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QPair>
#include <QTime>
#include <algorithm>
#include <utility>

using namespace Module1;
using LearnSettingsCheck::Box;
using LearnSettingsCheck::Source;

namespace {

constexpr int kClientWidth = 10800;
constexpr int kClientHeight = 7335;
// Four digits can be typed although the limit is 999, so 1000 and above reach Check and get its
// own message.
constexpr int kMinutesMaxLength = 4;
// A count box holds a 16-bit figure.
constexpr int kCountMaxLength = 5;
// Must stay within the 1 to 999 that Check accepts, or Next would refuse an untouched form.
constexpr const char* kDefaultMinutes = "180";

// The frame around the content, below the banner.
constexpr int kRectLeft = 120;
// The banner is 1200 high, so the frame starts 120 below it; the other three sides also keep 120
// from the client edge, for example 10800 - 10680.
constexpr int kRectTop = 1320;
constexpr int kRectRight = 10680;
constexpr int kRectBottom = 7215;

QLineEdit* makeBox(QWidget* parent, const QString& name, int left, int top, int width)
{
    auto* box = Controls::make<QLineEdit>(parent, name, left, top, width, 375);
    return box;
}

VbLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width)
{
    return Controls::makeLabel(parent, name, caption, left, top, width, 330);
}

// Distinct questions: a question stored twice in a source counts once.
int DistinctCount(const QString& table)
{
    // The table name is joined into the statement as plain text, so pass fixed names, as the
    // callers here do, and not user input.
    return gconDB.Scalar("SELECT count(DISTINCT QId) FROM " + table).toInt();
}

}  // namespace

FrmSettings::FrmSettings() : VbForm("FrmSettings")
{
    setCaption("Settings");
    setWindowIcon(TrainerBanner::programIcon());
    QWidget* c = client();
    c->setFont(Fonts::designFont("Book Antiqua", 11.25));

    TrainerBanner::make(c, "picBanner", 0, 0, kClientWidth, 1200);
    // One row per side as x1, y1, x2, y2, in the order top, right, bottom, left.
    const int rect[4][4] = {{kRectLeft, kRectTop, kRectRight, kRectTop},
                            {kRectRight, kRectTop, kRectRight, kRectBottom},
                            {kRectLeft, kRectBottom, kRectRight, kRectBottom},
                            {kRectLeft, kRectTop, kRectLeft, kRectBottom}};
    for (int i = 0; i < 4; ++i) {
        auto* line = new VbLine(c);
        Controls::declare(line, "Line1", i + 1);
        line->setEnds(rect[i][0], rect[i][1], rect[i][2], rect[i][3]);
    }

    // Created first, so that the first focus does not land in a count box
    // (which would switch the question option).
    fraExamOptions = Controls::make<QGroupBox>(c, "fraExamOptions", 360, 1440, 10080, 1440);
    fraExamOptions->setTitle("Exam Options");
    chkRandQuest = Controls::make<VbCheckBox>(fraExamOptions, "chkRandQuest", 360, 420, 3600, 330);
    chkRandQuest->setText(" Randomize Questions");
    chkRandAns = Controls::make<VbCheckBox>(fraExamOptions, "chkRandAns", 360, 900, 3600, 330);
    chkRandAns->setText("Randomize Answers");
    makeLabel(fraExamOptions, "lblDuration", " Duration of the Exam", 5160, 465, 2520);
    txtMin = makeBox(fraExamOptions, "txtMin", 7800, 420, 975);
    SingleLineText::Apply(txtMin, kMinutesMaxLength);
    makeLabel(fraExamOptions, "lblMin", "Min", 8880, 465, 600);

    fraQuestOptions = Controls::make<QGroupBox>(c, "fraQuestOptions", 360, 3000, 10080, 3000);
    fraQuestOptions->setTitle("Question Options");
    optAll = Controls::make<VbOptionButton>(fraQuestOptions, "optAll", 360, 480, 5400, 330);
    optAll->setText("Select all the Questions");
    optBookMark = Controls::make<VbOptionButton>(fraQuestOptions, "optBookMark", 360, 1020, 5400, 330);
    optBookMark->setText("Select Bookmarked Questions only");
    Optselectnoques = Controls::make<VbOptionButton>(fraQuestOptions, "Optselectnoques", 360, 1560, 3240, 330);
    Optselectnoques->setText("Select Number of Questions :");
    txtQuestNum = makeBox(fraQuestOptions, "txtQuestNum", 3660, 1530, 855);
    txtQuestNum->setToolTip("Select no. of question require to start the exam");
    makeLabel(fraQuestOptions, "lblOf", "of", 4620, 1575, 315);
    lblAvailQuest = makeLabel(fraQuestOptions, "lblAvailQuest", "", 5000, 1575, 800);
    makeLabel(fraQuestOptions, "lblStartFrom", "Starting From :", 6000, 1575, 1800);
    txtStartFrom = makeBox(fraQuestOptions, "txtStartFrom", 7860, 1530, 855);
    txtStartFrom->setText("1");
    txtStartFrom->setToolTip("select question from which you start the exam");
    optCustom = Controls::make<VbOptionButton>(fraQuestOptions, "optCustom", 360, 2100, 5400, 330);
    optCustom->setText(" Customize the Questions ");
    // Set before the Click connections below, so optAll_Click does not run here with a bank count
    // that is still 0. The boxes therefore start unlocked, and they stay so until a handler calls
    // ShowSource.
    optAll->setValue(true);

    // Keys are filtered as typed; text pasted in must be digits as well, so
    // that what a box holds can always be compared with the available count.
    const auto digitsOnly = [](const QString& text) {
        return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    // These two boxes share the digit rule and the event filter; txtMin has neither, so its
    // content is judged when Next is pressed.
    for (QLineEdit* box : {txtQuestNum, txtStartFrom}) {
        SingleLineText::Apply(box, kCountMaxLength, digitsOnly);
        box->installEventFilter(this);
    }

    cmdBack = Controls::make<QPushButton>(c, "cmdBack", 6480, 6360, 1815, 495);
    cmdBack->setText(" &Back");
    cmdNext = Controls::make<QPushButton>(c, "cmdNext", 8520, 6360, 1815, 495);
    cmdNext->setText(" &Next");

    buildMenus();

    connect(optAll, &VbOptionButton::Click, this, guarded(this, &FrmSettings::optAll_Click));
    connect(optBookMark, &VbOptionButton::Click, this, guarded(this, &FrmSettings::optBookMark_Click));
    connect(Optselectnoques, &VbOptionButton::Click, this, guarded(this, &FrmSettings::Optselectnoques_Click));
    connect(optCustom, &VbOptionButton::Click, this, guarded(this, &FrmSettings::optCustom_Click));
    // A click on the source already chosen changes no value, yet runs its Click
    // handler again: the category window opens again for the customised questions.
    const QList<QPair<VbOptionButton*, void (FrmSettings::*)()>> sources{
        {optAll, &FrmSettings::optAll_Click},
        {optBookMark, &FrmSettings::optBookMark_Click},
        {Optselectnoques, &FrmSettings::Optselectnoques_Click},
        {optCustom, &FrmSettings::optCustom_Click}};
    for (const auto& [button, handler] : sources) {
        // The state has to be read at the press: by the time clicked arrives, a newly chosen
        // button is checked as well and could not be told from one chosen before. A new choice
        // thus runs its handler through Click alone, a repeated one through clicked alone.
        connect(button, &QAbstractButton::pressed, this, [this, button] { mPressedChosen = button->isChecked(); });
        connect(button, &QAbstractButton::clicked, this, [this, handler] {
            if (std::exchange(mPressedChosen, false))
                runGuarded([this, handler] { (this->*handler)(); });
        });
    }
    connect(cmdNext, &QPushButton::clicked, this, guarded(this, &FrmSettings::cmdnext_Click));
    connect(cmdBack, &QPushButton::clicked, this, guarded(this, &FrmSettings::cmdBack_Click));

    setClientSize(kClientWidth, kClientHeight);
    setFixedBorder();
    centerOnScreen();
}

void FrmSettings::buildMenus()
{
    QMenu* file = TrainerMenus::addMenu(this, "mnuFile", "&File");
    QMenu* trainer = TrainerMenus::addSubMenu(file, "mnuTesTr", "T&essaro Trainer");
    // Disabling the submenu's action keeps its title visible in the File menu but stops it from
    // opening.
    trainer->menuAction()->setEnabled(false);
    file->addSeparator();
    TrainerMenus::addItem(file, "mnuExit", "&Exit", [this] { runGuarded([this] { mnuExit_Click(); }); });

    QMenu* options = TrainerMenus::addMenu(this, "mnuOptions", "&Options");
    TrainerMenus::addItem(options, "mnuSavRes", "&Manage Saved Results", {}, false);
    TrainerMenus::addItem(options, "mnuUser", "User", {}, false);
    TrainerMenus::addItem(options, "mnuAdmin", "Admin", {}, false);
    TrainerMenus::addItem(options, "mnuTextSize", "Text Si&ze", {}, false);
    TrainerMenus::addItem(options, "mnuPrintScreen", "&Print Screen", {}, false);

    TrainerMenus::addHelpMenu(this, [] { TrainerMenus::ShowAboutModeless(); });
}

void FrmSettings::Form_Load()
{
    // Counts rows, where DistinctCount counts different QIds. The result stays in mintQuestCount
    // for the handlers and for Check; a null result leaves it at 0 and the count boxes as they
    // were built.
    const QVariant count = gconDB.Scalar("SELECT count(*) FROM Questions");
    if (!count.isNull()) {
        mintQuestCount = count.toInt();
        lblAvailQuest->setCaption(QString::number(mintQuestCount));
        txtQuestNum->setText(QString::number(mintQuestCount));
        if (mintQuestCount == 0) {
            // The start must drop from the "1" set at construction to "0", since Check reports an
            // empty bank when number, start and available count are all zero.
            txtStartFrom->setText("0");
            txtQuestNum->setText("0");
        }
    }
    txtMin->setText(kDefaultMinutes);
}

void FrmSettings::ShowSource(int available, bool zeroStartWhenEmpty, bool locked)
{
    // With an empty source and zeroStartWhenEmpty, all three figures become 0, which Check answers
    // with the source's own "not available" or "cannot be zero" message. With 25 questions the
    // boxes read 1, 25 and 25, so the whole source is offered.
    txtStartFrom->setText(zeroStartWhenEmpty && available == 0 ? "0" : "1");
    lblAvailQuest->setCaption(QString::number(available));
    txtQuestNum->setText(QString::number(available));
    // Read-only stops typing but not setText, so a later choice can still refill a locked box. The
    // lock also tells the GotFocus handlers to leave the option alone.
    txtQuestNum->setReadOnly(locked);
    txtStartFrom->setReadOnly(locked);
}

void FrmSettings::optAll_Click()
{
    ShowSource(mintQuestCount, false, true);
}

void FrmSettings::optBookMark_Click()
{
    // Counted again at each choice rather than kept, so the figure follows what the BookMark table
    // holds at that moment.
    ShowSource(DistinctCount("BookMark"), true, true);
}

void FrmSettings::Optselectnoques_Click()
{
    // The one choice that leaves both boxes open for typing; it starts from the whole bank, so the
    // user narrows the range from there.
    ShowSource(mintQuestCount, false, false);
}

void FrmSettings::optCustom_Click()
{
    // The bank's figures stand in the locked boxes while the category window is open. Once
    // showModal returns, Cust_Ques is counted and replaces them, so the count must stay after that
    // call.
    ShowSource(mintQuestCount, false, true);
    Forms::showModal(Forms::get<frmcustomizeques>(), this);
    ShowSource(DistinctCount("Cust_Ques"), true, true);
}

void FrmSettings::txtQuestNum_GotFocus()
{
    // A locked box belongs to a source with a fixed range, so focus in it must not change the
    // choice. When Optselectnoques is already chosen nothing is set, and figures typed earlier
    // stay.
    if (!txtQuestNum->isReadOnly() && !Optselectnoques->Value())
        Optselectnoques->setValue(true);
}

void FrmSettings::txtStartFrom_GotFocus()
{
    // Same rule as for the number box: entering an unlocked start box means a range is wanted.
    if (!txtStartFrom->isReadOnly() && !Optselectnoques->Value())
        Optselectnoques->setValue(true);
}

bool FrmSettings::eventFilter(QObject* watched, QEvent* event)
{
    // The filter runs before the box handles the event. A focus event goes on to the base class,
    // so the box still takes the focus; for a key, returning true keeps it from the box.
    if (watched == txtQuestNum || watched == txtStartFrom) {
        auto* box = static_cast<QLineEdit*>(watched);
        // Focus coming back with the window (after a message box) is no entry into the box.
        if (event->type() == QEvent::FocusIn
            && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
            runGuarded([&] { box == txtQuestNum ? txtQuestNum_GotFocus() : txtStartFrom_GotFocus(); });
        } else if (event->type() == QEvent::KeyPress) {
            return FilterCountKey(box, static_cast<QKeyEvent*>(event));
        }
    }
    return VbForm::eventFilter(watched, event);
}

bool FrmSettings::FilterCountKey(QLineEdit* box, QKeyEvent* key)
{
    // Keys that type no character (arrows, Delete, Home) never reach the filter,
    // nor do Tab and Shift+Tab, which move the focus.
    const QString text = key->text();
    // Backspace, Delete and Tab can carry a control character as their text, which the digit test
    // below would take for a wrong key. Returning false lets the key through.
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Tab
        || key->key() == Qt::Key_Backtab || text.isEmpty())
        return false;
    // Compares with '0' to '9' directly, so digits of other scripts are refused too, in line with
    // digitsOnly and WholePart. For example "7" passes, while "a" brings the message and is
    // dropped.
    if (text.size() == 1 && text[0].unicode() >= '0' && text[0].unicode() <= '9')
        return false;
    if (box == txtQuestNum)
        MsgBox("Please Enter only Numeric value for Number of Questions", vbInformation, "Number of Questions");
    else
        MsgBox("Please Enter only Numeric value for starting question number");
    return true;
}

Source FrmSettings::ChosenSource() const
{
    // All is the fallback, so a state in which no button reads as set still gives a valid source.
    if (optBookMark->Value())
        return Source::BookMark;
    if (Optselectnoques->Value())
        return Source::Number;
    if (optCustom->Value())
        return Source::Custom;
    return Source::All;
}

void FrmSettings::FetchQuest(const QString& strTblName, int intMaxQuests, bool blnRandQuest, bool blnRandAns,
                             int intStartInd)
{
    // Passes straight through to QuestionDraw, so that the settings window and other callers share
    // one draw.
    QuestionDraw::FetchQuest(strTblName, intMaxQuests, blnRandQuest, blnRandAns, intStartInd);
}

void FrmSettings::cmdnext_Click()
{
    // The source and the texts are taken once, and both the check and the draw work from this
    // copy.
    const Source source = ChosenSource();
    const LearnSettingsCheck::Entries entries{source,
                                              txtQuestNum->text(),
                                              txtStartFrom->text(),
                                              lblAvailQuest->Caption(),
                                              txtMin->text(),
                                              mintQuestCount};
    if (const auto refusal = LearnSettingsCheck::Check(entries)) {
        MsgBox(refusal->message, vbInformation, refusal->title);
        // Focus goes to the box at fault. Box::None comes with refusals about an empty source,
        // where no entry would help.
        switch (refusal->focus) {
        case Box::QuestNum:
            txtQuestNum->setFocus();
            break;
        case Box::StartFrom:
            txtStartFrom->setFocus();
            break;
        case Box::Min:
            txtMin->setFocus();
            break;
        case Box::None:
            break;
        }
        return;
    }

    // Check has passed, so the minutes are between 1 and 999, and the draw gets the same numbers
    // that were checked.
    const int num = LearnSettingsCheck::WholePart(entries.num);
    const int start = LearnSettingsCheck::WholePart(entries.start);
    gintTimeLimit = LearnSettingsCheck::WholePart(entries.minutes);
    runAction("The test was not started", "press Next again", [&] {
        // The draw and the exam window's own start (the reset of the last
        // test's answers) are one unit: a start that fails anywhere leaves the
        // previous test as it was, and the next Next starts afresh.
        Connection::Batch draw(gconDB);
        // Both tables are emptied inside the batch, before the draw, so no rows of the last test
        // mix with the new ones.
        gconDB.Execute("DELETE FROM QuestIds");
        gconDB.Execute("DELETE FROM AnsIds");
        // The check boxes hold a number, not a bool, hence the comparison with 0.
        FetchQuest(LearnSettingsCheck::SourceTable(source), num, chkRandQuest->Value() != 0,
                   chkRandAns->Value() != 0, start);
        // The total, date and time are set before the exam window is fetched and started, so they
        // are in place for it.
        gintTotalQues = num;
        // The test starts now: its date and time are those of this draw.
        gvarExamDate = QDate::currentDate().toString("MM-dd-yyyy");
        gvarExamTime = QTime::currentTime();

        frmExam& exam = Forms::get<frmExam>();
        frmExam::CommitStart(draw, exam);
        // The exam window is shown only if it is still loaded and reports a completed start; the
        // settings window is unloaded either way.
        if (exam.isLoaded() && exam.StartedUp()) {
            // Questions drawn from BookMark are bookmarked already, so the exam's box is set to
            // match.
            if (source == Source::BookMark)
                exam.chkBookMark->setValue(1);
            Forms::show(exam);
        }
        Forms::unload(this);
    });
}

void FrmSettings::cmdBack_Click()
{
    // Run turns on Forms::setQuitWhenEmpty, so the mode window is shown first and the program is
    // not left without a window in between.
    Forms::show(Forms::get<frmMode>());
    Forms::unload(this);
}

void FrmSettings::Form_QueryUnload(int&, int unloadMode)
{
    // Closing by the window's own close control leads back to the mode window, as Back does.
    // Unloads from code are told apart by the mode, so Next does not bring it up beside the exam.
    if (unloadMode == vbFormControlMenu)
        Forms::show(Forms::get<frmMode>());
}

void FrmSettings::mnuExit_Click()
{
    // Ends the whole program, not just this window: ExitToConsole starts the console program if it
    // can work out its path, then ends the process.
    ExitToConsole();
}
