/*
 * Shows a stored local page for question gintCurQId in an embedded browser view. The constructor
 * creates the view through WebViews, and Form_Load looks up the page and points the view at it.
 */
#include "frmhtmlflashcard.h"

#include "Controls.h"
#include "EventGuard.h"
#include "Fonts.h"
#include "Forms.h"
#include "Module1.h"
#include "WebViews.h"

#include <QPushButton>
#include <QUrl>

using namespace Module1;

namespace {
constexpr int kClientWidth = 9885;
constexpr int kClientHeight = 7590;
}  // namespace

frmhtmlflashcard::frmhtmlflashcard() : VbForm("frmhtmlflashcard")
{
    setCaption("Flash Card");
    QWidget* c = client();

    WebBrowser1 = WebViews::Make(c, "WebBrowser1", 120, 120, 9495, 6735, false);
    cmdclose = Controls::make<QPushButton>(c, "cmdclose", 8520, 7080, 1215, 375);
    cmdclose->setFont(Fonts::designFont("Book Antiqua", 11.25));
    cmdclose->setText("&Close");
    connect(cmdclose, &QPushButton::clicked, this, guarded(this, &frmhtmlflashcard::cmdClose_Click));

    // A resizable border, but the controls keep their places: the card has no resize handling.
    setClientSize(kClientWidth, kClientHeight);
    // The hints pick the title bar's parts one by one: title and close button, no minimise or
    // maximise. This is done before the window is shown, since changing the flags of a visible
    // window hides it.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
                   & ~(Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
    centerOnScreen();
}

void frmhtmlflashcard::Form_Load()
{
    Recordset rs = gconDB.OpenRecordset("SELECT * FROM tblhtmlfilepath WHERE Qid = ? ORDER BY rowid", {gintCurQId});
    if (rs.Eof() || rs.FieldCount() < 2)
        return;
    // The path is taken by position, as the table's second column, so column order matters here. A
    // stored "cards\q1.htm" becomes "cards/q1.htm".
    const QString page = rs.Fields(1).toString().replace('\\', '/');
    rs.Close();
    WebViews::SetUrl(WebBrowser1, QUrl::fromLocalFile(ProgramPath(page)));
}

void frmhtmlflashcard::cmdClose_Click()
{
    Forms::unload(this);
}
