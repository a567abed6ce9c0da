/*
 * Builds the About box in its constructor and closes it again. The controls are laid out in twips,
 * most of them as children of the white panel, and the box is then centred on the console's window
 * if that is loaded, else on the screen. There are two ways out: cmdOK_Click brings the console
 * forward before it unloads the box, while Esc unloads it directly.
 */
#include "frmAbout.h"

#include "ConsoleArt.h"
#include "Controls.h"
#include "EventGuard.h"
#include "Fonts.h"
#include "Forms.h"
#include "PictureBox.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbLine.h"
#include "frmTolv.h"

#include <QKeyEvent>
#include <QPushButton>

namespace {
constexpr int kClientWidth = 7980;
constexpr int kClientHeight = 4395;
}

frmAbout::frmAbout() : VbForm("frmAbout")
{
    setCaption("About Tolvern Console");
    QWidget* c = client();

    cmdOK = Controls::make<QPushButton>(c, "cmdOK", 6240, 4320, 1500, 465);
    cmdOK->setText("Close");
    cmdOK->setFont(Fonts::designFont("MS Sans Serif", 9.75));
    cmdOK->setDefault(true);
    // The button stays registered as default and cancel button although it is hidden. Its place,
    // 4320 + 465 twips down, also reaches past the client height of 4395.
    cmdOK->setVisible(false);
    setDefaultButton(cmdOK);
    setCancelButton(cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, guarded(this, &frmAbout::cmdOK_Click));

    Picture1 = Controls::make<PictureBox>(c, "Picture1", 120, 240, 7695, 3975);
    VbColor::setBackColor(Picture1, VbColor::vbWhite);

    // The banner is larger than the panel and starts outside it, so the panel clips it: 1815 - 120
    // leaves 1695 twips visible in width, and the top 1920 twips are cut off.
    Image1 = Controls::make<PictureBox>(Picture1, "Image1", -120, -1920, 1815, 6975);
    Image1->setBorder(true);
    Image1->setPicture(ConsoleArt::sideBanner(Twips::toPixels(1815), Twips::toPixels(6975)));

    // Positions are relative to Picture1, not to the form, because the labels are its children.
    auto text = [&](const QString& name, int left, int top, int width, int height, const QFont& font) {
        auto* l = Controls::make<VbLabel>(Picture1, name, left, top, width, height);
        l->setFont(font);
        VbColor::setForeColor(l, VbColor::vbBlack);
        return l;
    };
    lblTitle = text("lblTitle", 2400, 360, 3000, 360, Fonts::designFont("Verdana", 14.25, false, true));
    lblTitle->setAutoSize(true);
    lblTitle->setCaption("Tolvern Console");

    lblDescription = text("lblDescription", 2400, 960, 4575, 840, Fonts::designFont("Verdana", 9.75));
    lblDescription->setWordWrap(true);
    lblDescription->setCaption(
        "Tolvern Console allows you to use all the practice exams downloaded and installed from QuorVane.");

    Line1 = new VbLine(Picture1);
    Controls::declare(Line1, "Line1", 1);
    // Runs from just inside the banner's visible right edge (1695) to just short of the panel's
    // right edge (7695).
    Line1->setEnds(1680, 2640, 7680, 2640);
    Line1->setBorderColor(VbColor::toQColor(VbColor::kGrey));

    QFont small = Fonts::designFont("Verdana", 8.25);
    small.setItalic(true);
    lblVersion = text("lblVersion", 6240, 2760, 1200, 195, small);
    lblVersion->setAutoSize(true);
    lblVersion->setCaption("Version : 2.3.0");

    lblDisclaimer = text("lblDisclaimer", 2880, 3240, 4695, 195, small);
    lblDisclaimer->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblDisclaimer->setCaption("Practice exams for personal study only.");

    // The size is set before the box is centred, as the centring below reads it back from
    // frameGeometry().
    setClientSize(kClientWidth, kClientHeight);
    setFixedBorder();
    if (frmTolv* owner = Forms::loaded<frmTolv>())
        move(owner->frameGeometry().center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    else
        centerOnScreen();
}

void frmAbout::cmdOK_Click()
{
    if (frmTolv* owner = Forms::loaded<frmTolv>())
        Forms::show(*owner);
    // Comes last, so nothing here touches the form after it is unloaded.
    Forms::unload(this);
}

void frmAbout::keyPressEvent(QKeyEvent* event)
{
    // The Close button is hidden, yet Esc still closes the box.
    if (event->key() == Qt::Key_Escape) {
        Forms::unload(this, vbFormControlMenu);
        return;
    }
    VbForm::keyPressEvent(event);
}
