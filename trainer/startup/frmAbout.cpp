/*
 * Shows the about window: icon, title, version, a line of description and an OK button. The
 * constructor creates and places the controls and sets the fixed texts, while Form_Load fills in
 * the window caption, version and title. OK unloads the form through Forms, which TrainerMenus
 * also uses to get and show it.
 */
#include "frmAbout.h"

#include "Controls.h"
#include "EventGuard.h"
#include "FileVersion.h"
#include "Fonts.h"
#include "Forms.h"
#include "Module1.h"
#include "TrainerBanner.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbLine.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kClientWidth = 6720;
constexpr int kClientHeight = 2430;
}

frmAbout::frmAbout() : VbForm("frmAbout")
{
    QWidget* c = client();
    const QFont textFont = Fonts::designFont("Book Antiqua", 11.25);

    picIcon = Controls::make<QLabel>(c, "picIcon", 240, 240, 720, 720);
    picIcon->setPixmap(TrainerBanner::programIcon(48));

    // The text rows differ only in name and top, 420 apart (240, 660, 1080). Left 1200 plus width
    // 5280 ends at 6480, which leaves the same 240 margin at the right of the 6720 wide client
    // area as the icon has at the left.
    auto makeText = [&](const QString& name, int top) {
        auto* l = Controls::make<VbLabel>(c, name, 1200, top, 5280, 330);
        l->setFont(textFont);
        VbColor::setForeColor(l, VbColor::vbBlack);
        l->setAutoSize(true);
        return l;
    };
    lblTitle = makeText("lblTitle", 240);
    lblVersion = makeText("lblVersion", 660);
    lblDescription = makeText("lblDescription", 1080);
    lblDescription->setCaption("Practice tests for the Grivelta+ certification.");

    linSeparator = new VbLine(c);
    Controls::declare(linSeparator, "linSeparator");
    linSeparator->setEnds(0, 1620, kClientWidth, 1620);
    linSeparator->setBorderColor(VbColor::toQColor(VbColor::kGrey));

    cmdOK = Controls::make<QPushButton>(c, "cmdOK", 5160, 1800, 1260, 420);
    cmdOK->setText("OK");
    cmdOK->setDefault(true);
    // The only button takes both roles, since there is nothing here to cancel.
    setDefaultButton(cmdOK);
    setCancelButton(cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, guarded(this, &frmAbout::cmdOK_Click));

    setClientSize(kClientWidth, kClientHeight);
    setFixedBorder();
    centerOnScreen();
}

// The constructor gives lblTitle and lblVersion no caption, so their texts depend on this step.
void frmAbout::Form_Load()
{
    setCaption(QString("About ") + Module1::kProgramTitle);
    lblVersion->setCaption("Version " + FileVersion::ofThisProgram().text());
    lblTitle->setCaption("Tessaro Trainer for Grivelta+ - G47-318");
}

void frmAbout::cmdOK_Click()
{
    Forms::unload(this);
}
