/*
 * Shows the stored explanation of question gintCurQId in a read-only box. The constructor puts a
 * fallback text there, and Form_Load replaces it only when the question has an explanation to
 * show. In the two review modes the load also hides the time and changes the title.
 */
#include "frmFlashCard.h"

#include "Controls.h"
#include "EventGuard.h"
#include "Fonts.h"
#include "Forms.h"
#include "Module1.h"
#include "VbColor.h"
#include "VbLabel.h"

#include <QPushButton>
#include <QTextEdit>

using namespace Module1;

namespace {
constexpr int kClientWidth = 7200;
constexpr int kClientHeight = 5070;
constexpr const char* kNoDescription = "No Description Available";
}  // namespace

frmFlashCard::frmFlashCard() : VbForm("frmFlashCard")
{
    setCaption("Flash Card");
    QWidget* c = client();
    c->setFont(Fonts::designFont("Book Antiqua", 9.75));
    VbColor::setBackColor(c, VbColor::vbActiveBorder);

    txtFlash = Controls::make<QTextEdit>(c, "txtFlash", 120, 600, 6855, 3855);
    txtFlash->setFont(Fonts::designFont("Book Antiqua", 11.25));
    // Nothing typed here is kept, so the card only shows its text.
    txtFlash->setReadOnly(true);
    txtFlash->setAcceptRichText(false);
    // The format is set before the text because setPlainText inserts with the current character
    // format; set afterwards, it would not reach text already in the box.
    QTextCharFormat initial;
    initial.setFont(Fonts::designFont("Book Antiqua", 11.5));
    txtFlash->setCurrentCharFormat(initial);
    txtFlash->setPlainText(kNoDescription);

    lblTime = Controls::make<VbLabel>(c, "lblTime", 5880, 120, 1000, 330);
    lblTime->setFont(Fonts::designFont("Book Antiqua", 11.25));
    lblTime->setAutoSize(true);
    lblTime->setCaption("Time");
    VbColor::setBackColor(lblTime, VbColor::vbActiveBorder);

    cmdClose = Controls::make<QPushButton>(c, "cmdClose", 5400, 4560, 1455, 375);
    cmdClose->setFont(Fonts::designFont("Book Antiqua", 11.25));
    cmdClose->setText("&Close");
    connect(cmdClose, &QPushButton::clicked, this, guarded(this, &frmFlashCard::cmdClose_Click));

    setClientSize(kClientWidth, kClientHeight);
    setFixedBorder();
    centerOnScreen();
}

void frmFlashCard::Form_Load()
{
    Recordset rs = gconDB.OpenRecordset("SELECT Expln FROM Questions WHERE QId = ?", {gintCurQId});
    if (!rs.Eof()) {
        const QVariant expln = rs.Fields("Expln");
        // A missing row, a null or exactly "NA" keeps the fallback. The comparison is strict: "na"
        // would be shown as the explanation, and an empty text would leave the box blank.
        if (!expln.isNull() && expln.toString() != "NA")
            txtFlash->setPlainText(expln.toString());
    }
    rs.Close();
    if (gblnRevAfterGrade || gblnSavedResultView) {
        lblTime->setVisible(false);
        setCaption("Explanation");
    }
}

void frmFlashCard::cmdClose_Click()
{
    Forms::unload(this);
}

QLabel* frmFlashCard::TimeLabel()
{
    return lblTime;
}
