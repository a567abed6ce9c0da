/*
 * Builds the sign-up form and adds one row to User when both typed texts pass the checks. Submit
 * tests the candidate name first and the user name second, stops at the first failure with a
 * message, and looks for an existing user name last, just before the insert. Close swaps this
 * window for a freshly loaded login window.
 */
#include "frmSignUp.h"

#include "CharacterLimit.h"
#include "Controls.h"
#include "EventGuard.h"
#include "Fonts.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Module1.h"
#include "SingleLineText.h"
#include "UserNames.h"
#include "VbLabel.h"
#include "frmLogin.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace Module1;

namespace {
// Holds for both boxes: 4 characters are refused, 5 pass. The two messages spell the number out,
// so they must change along with it.
constexpr int kMinimumLength = 5;
constexpr int kUserNameMax = 20;
constexpr int kNameMax = 40;
}  // namespace

frmSignUp::frmSignUp() : VbForm("frmSignUp")
{
    setCaption("User Sign Up");
    QWidget* c = client();
    c->setFont(Fonts::designFont("Book Antiqua", 11.25));

    auto* fraSignUp = Controls::make<QGroupBox>(c, "fraSignUp", 120, 120, 5925, 2160);
    fraSignUp->setTitle("Sign Up");
    auto* lblUserName = Controls::make<VbLabel>(fraSignUp, "lblUserName", 240, 480, 2040, 330);
    lblUserName->setCaption("Enter  User Name");
    txtUserName = Controls::make<QLineEdit>(fraSignUp, "txtUserName", 2400, 420, 3000, 405);
    SingleLineText::Apply(txtUserName, kUserNameMax);
    auto* lblStar1 = Controls::make<VbLabel>(fraSignUp, "lblStar1", 5460, 480, 240, 330);
    lblStar1->setCaption("*");
    auto* lblName = Controls::make<VbLabel>(fraSignUp, "lblName", 240, 1080, 2040, 330);
    lblName->setCaption("Candidate Name");
    txtName = Controls::make<QLineEdit>(fraSignUp, "txtName", 2400, 1020, 3000, 405);
    SingleLineText::Apply(txtName, kNameMax);
    auto* lblStar2 = Controls::make<VbLabel>(fraSignUp, "lblStar2", 5460, 1080, 240, 330);
    lblStar2->setCaption("*");
    auto* lblNote = Controls::make<VbLabel>(fraSignUp, "lblMandatory", 2400, 1620, 3000, 330);
    lblNote->setCaption("*   Mandatory Fields");

    cmdSubmit = Controls::make<QPushButton>(c, "cmdSubmit", 1680, 2520, 1335, 495);
    cmdSubmit->setText("&Submit");
    cmdCancel = Controls::make<QPushButton>(c, "cmdCancel", 3240, 2520, 1335, 495);
    cmdCancel->setText("&Close");

    connect(cmdSubmit, &QPushButton::clicked, this, guarded(this, &frmSignUp::cmdSubmit_Click));
    connect(cmdCancel, &QPushButton::clicked, this, guarded(this, &frmSignUp::cmdCancel_Click));

    setClientSize(6165, 3180);
    setFixedBorder();
    centerOnScreen();
}

void frmSignUp::cmdSubmit_Click()
{
    const QString name = txtName->text();
    const QString userName = txtUserName->text();
    // Emptiness is tested ahead of length, because an empty text would otherwise be told that it
    // is too short.
    if (name.isEmpty()) {
        MsgBox("Please Enter the Name", vbInformation, "Name");
        txtName->setFocus();
        return;
    }
    // Only the box that failed is emptied, so a user name typed already survives a short candidate
    // name.
    if (CharacterLimit::Count(name) < kMinimumLength) {
        MsgBox("Candidate Name should not be less than 5 characters", vbInformation, "Name");
        txtName->clear();
        txtName->setFocus();
        return;
    }
    if (userName.isEmpty()) {
        MsgBox("Please Enter the User Name ", vbInformation, "User Name");
        txtUserName->setFocus();
        return;
    }
    if (CharacterLimit::Count(userName) < kMinimumLength) {
        MsgBox("User Name should not be less than 5 characters", vbInformation, "Name");
        txtUserName->clear();
        txtUserName->setFocus();
        return;
    }
    // A result that tests true means the user name is taken. The candidate name is kept, so only
    // another user name has to be typed.
    if (UserNames::candidateNameOf(userName)) {
        MsgBox("UserName alreay exists, Please Enter another UserName", vbInformation, "User Name");
        txtUserName->clear();
        return;
    }
    // The values fill the placeholders in column order, user name before candidate name. The form
    // asks for neither email nor phone, so both columns get the text NA.
    gconDB.Execute("INSERT INTO User (Uname, Name, Email, Phone) VALUES (?, ?, ?, ?)",
                   {userName, name, "NA", "NA"});
    MsgBox("UserName " + userName + " has been Added", vbInformation, "User Name Added");
    txtUserName->clear();
    txtName->clear();
    // The window stays for a further user, whose entry starts at the first box.
    txtUserName->setFocus(Qt::OtherFocusReason);
}

void frmSignUp::cmdCancel_Click()
{
    // The login window is loaded again so that its list holds the new users.
    if (VbForm* login = Forms::loaded<frmLogin>())
        Forms::unload(login);
    Forms::show(Forms::get<frmLogin>());
    // Unloading comes last, as nothing here may depend on this window afterwards.
    Forms::unload(this);
}
