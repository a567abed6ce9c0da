/*
 * Takes a user name, checks it and opens the mode window for that candidate. Form_Load lists the
 * names of the User table and puts "Default User" in the box; cmdEnter_Click looks the name up
 * through UserNames, stores the login and candidate names in shared variables, shows frmMode and
 * unloads this window. The Exit button, the Exit menu item and the window's own close button all
 * end in ExitToConsole.
 */
#include "frmLogin.h"

#include "Controls.h"
#include "EventGuard.h"
#include "Fonts.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Module1.h"
#include "SingleLineText.h"
#include "TrainerBanner.h"
#include "TrainerMenus.h"
#include "UserNames.h"
#include "VbLabel.h"
#include "frmMode.h"
#include "frmSignUp.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include "VbOptionButton.h"
#include <QTextEdit>

using namespace Module1;

namespace {
constexpr int kClientWidth = 11790;
constexpr int kClientHeight = 7560;

const char* const kGuideLines[] = {
    "",
    "  1. Default user is the default name given to the candidate who takes the"
    " practice tests. If you do not want to create a separate username just leave "
    "it as it is..",
    "",
    "  2. Click on New User SignUp button to register a new user name to be used to "
    "take exams on the specified name.",
    "",
    "  3. Click Enter button to go to the next screen.",
    "",
    "  4.  Please read help contents for navigating through the program or getting any clarifications.",
};
}  // namespace

frmLogin::frmLogin() : VbForm("frmLogin")
{
    setCaption("LOGIN");
    setWindowIcon(TrainerBanner::programIcon());
    QWidget* c = client();
    c->setFont(Fonts::designFont("Book Antiqua", 11.25));

    TrainerBanner::make(c, "picBanner", 0, 0, kClientWidth, 1200);

    auto* fraGuide = Controls::make<QGroupBox>(c, "fraGuide", 240, 1440, 6720, 5760);
    fraGuide->setTitle("Please Read ...");
    txtGuide = Controls::make<QTextEdit>(fraGuide, "txtGuide", 150, 420, 6420, 5160);
    txtGuide->setReadOnly(true);

    auto* fraLogin = Controls::make<QGroupBox>(c, "fraLogin", 7200, 1440, 4350, 4320);
    fraLogin->setTitle("Candidate Login");
    auto* lblSelect = Controls::make<VbLabel>(fraLogin, "lblSelectUser", 360, 600, 3600, 330);
    lblSelect->setCaption("Select a UserName");
    cboUname = Controls::make<QComboBox>(fraLogin, "cboUname", 360, 1020, 3630, 420);
    // Editable, so a name can be typed as well as picked. NoInsert keeps Qt from adding the typed
    // text to the list when Return is pressed.
    cboUname->setEditable(true);
    cboUname->setInsertPolicy(QComboBox::NoInsert);
    // A placeholder that Form_Load replaces; cmdEnter_Click still refuses it in case the user
    // types it.
    cboUname->setEditText("[SELECT]");
    cboUname->setToolTip("Press Enter key or Enter Button below to get next Screen");
    SingleLineText::Apply(cboUname->lineEdit());
    cmdNewUser = Controls::make<QPushButton>(fraLogin, "cmdNewUser", 360, 1920, 3630, 495);
    cmdNewUser->setText("&New User Sign Up");
    cmdEnter = Controls::make<QPushButton>(fraLogin, "cmdEnter", 360, 2700, 3630, 495);
    cmdEnter->setText(" &Enter");

    cmdExit = Controls::make<QPushButton>(c, "cmdExit", 7200, 6000, 4350, 495);
    cmdExit->setText("E&xit");

    buildMenus();

    connect(cmdEnter, &QPushButton::clicked, this, guarded(this, &frmLogin::cmdEnter_Click));
    connect(cmdNewUser, &QPushButton::clicked, this, guarded(this, &frmLogin::cmdNewUser_Click));
    connect(cmdExit, &QPushButton::clicked, this, guarded(this, &frmLogin::cmdExit_Click));
    // Return in the name box runs the same handler as the Enter button, so both go through the
    // same checks.
    connect(cboUname->lineEdit(), &QLineEdit::returnPressed, this, guarded(this, &frmLogin::cmdEnter_Click));

    setClientSize(kClientWidth, kClientHeight);
    setFixedBorder();
    centerOnScreen();
}

void frmLogin::buildMenus()
{
    QMenu* file = TrainerMenus::addMenu(this, "mnuFile", "&File");
    QMenu* trainer = TrainerMenus::addSubMenu(file, "mnuTessaro", "T&essaro Trainer");
    TrainerMenus::addItem(trainer, "mnuLearnMode", "&Learn Mode");
    TrainerMenus::addItem(trainer, "mnuCertMode", "&Cert Mode");
    // The two modes above have no handler here. Disabling the whole submenu keeps them out of
    // reach until a name has been accepted and the mode window brings its own menu.
    trainer->menuAction()->setEnabled(false);
    file->addSeparator();
    // The menu action goes through runGuarded, as the buttons go through guarded, so the handler
    // is not called bare from the menu.
    TrainerMenus::addItem(file, "mnuExit", "&Exit", [this] { runGuarded([this] { cmdExit_Click(); }); });

    QMenu* options = TrainerMenus::addMenu(this, "mnuOptions", "&Options");
    TrainerMenus::addItem(options, "mnuSavRes", "&Manage Saved Results", {}, false);
    QAction* user = TrainerMenus::addItem(options, "mnuUser", "User", {}, false);
    user->setCheckable(true);
    user->setChecked(true);
    TrainerMenus::addItem(options, "mnuAdmin", "Admin", {}, false);
    TrainerMenus::addItem(options, "mnuTextSize", "Text Si&ze", {}, false);
    TrainerMenus::addItem(options, "mnuPrintScreen", "&Print Screen", {}, false);

    TrainerMenus::addHelpMenu(this, [] { TrainerMenus::ShowAboutModeless(); });
}

void frmLogin::Form_Load()
{
    cboUname->setEditText("Default User");
    // The names appear in rowid order, not alphabetically.
    Recordset rs = gconDB.OpenRecordset("SELECT Uname FROM User ORDER BY rowid");
    while (!rs.Eof()) {
        // One line each, as the box shows a name picked from the list.
        cboUname->addItem(SingleLineText::Clean(rs.Fields("Uname").toString()));
        rs.MoveNext();
    }
    // Adding the first item selects it; the box shows the default name until the user picks.
    cboUname->setCurrentIndex(-1);
    // Clearing the index also empties the edit text, so the default name has to be set again after
    // it.
    cboUname->setEditText("Default User");

    QStringList guide;
    for (const char* line : kGuideLines)
        guide << QString::fromUtf8(line);
    txtGuide->setPlainText(guide.join("\r\n"));
    // A name typed at once goes into the list's box, not into the guide text
    // before it, and replaces the default name as it would after a Tab.
    cboUname->setFocus(Qt::OtherFocusReason);
    // Needs the text and the focus in place first: the selection covers the text the box holds at
    // this moment.
    cboUname->lineEdit()->selectAll();
}

void frmLogin::Form_QueryUnload(int&, int unloadMode)
{
    // Other unloads, such as the one at the end of cmdEnter_Click, must not end the program,
    // because the mode window carries on from there.
    if (unloadMode == vbFormControlMenu)
        ExitToConsole();
}

void frmLogin::cmdEnter_Click()
{
    // Takes the text in the box, not the selected index, so typed and picked names are treated
    // alike.
    const QString name = cboUname->currentText();
    if (name.isEmpty() || name == "[SELECT]") {
        MsgBox("Select the User Name", vbInformation, "User Name");
        return;
    }
    // No value means the name is unknown. The box then goes back to the default name and the
    // window stays open for another try.
    const std::optional<QString> candidate = UserNames::candidateNameOf(name);
    if (!candidate) {
        MsgBox("Invalid UserName, Please Sign up if you are a New User", vbInformation, "User Name");
        cboUname->setEditText("Default User");
        return;
    }
    // Set once both checks have passed, so a refused name leaves the earlier values alone. The two
    // can differ: the first is the text as entered, the second what UserNames returned for it.
    gstrUserName = name;
    gstrCandidateName = *candidate;

    frmMode& mode = Forms::get<frmMode>();
    // Shown before this window is unloaded, so there is no moment without a window between the
    // two.
    Forms::show(mode);
    mode.optConfig->setVisible(true);
    Forms::unload(this);
}

void frmLogin::cmdNewUser_Click()
{
    frmSignUp& signUp = Forms::get<frmSignUp>();
    // Modal over this window, so the login cannot be used until the sign-up is closed.
    Forms::showModal(signUp, this);
}

void frmLogin::cmdExit_Click()
{
    ExitToConsole();
}
