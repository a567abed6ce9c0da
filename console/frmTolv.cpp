#include "frmTolv.h"

#include "ConsoleArt.h"
#include "Controls.h"
#include "EventGuard.h"
#include "Fonts.h"
#include "Forms.h"
#include "Help.h"
#include "MessageBox.h"
#include "Modresizeform.h"
#include "PictureBox.h"
#include "Twips.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbLine.h"
#include "WindowPlacement.h"
#include "frmAbout.h"
#include "modGlobals.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <memory>

namespace {

constexpr const char* kExitPrompt = "Do you want to exit the application?";
constexpr const char* kExitTitle = "Exit Application";

constexpr int kBannerTop = 200;
constexpr int kBannerHeight = 1260;
constexpr int kBannerSplit = 6000;
constexpr int kBannerRightWidth = 6135;

}  // namespace

frmTolv::frmTolv() : VbForm("frmTolv")
{
    setCaption("Tolvern Console");
    setWindowIcon(ConsoleArt::programIcon());
    setFont(Fonts::designFont("Book Antiqua", 9.75));
    QWidget* c = client();
    const QColor shadow = palette().color(QPalette::Dark);

    Line2 = new VbLine(c);
    Controls::declare(Line2, "Line2");
    Line2->setBorderWidth(2);
    Line2->setEnds(0, 120, 12720, 120);
    Line2->setBorderColor(shadow);

    const QPixmap banner = ConsoleArt::banner(Twips::toPixels(kBannerSplit + kBannerRightWidth),
                                              Twips::toPixels(kBannerHeight));
    PicBox = Controls::make<PictureBox>(c, "PicBox", 0, kBannerTop, kBannerSplit, kBannerHeight);
    VbColor::setBackColor(PicBox, VbColor::vbWindowBackground);
    PicBox->setPicture(banner.copy(0, 0, Twips::toPixels(kBannerSplit), banner.height()));
    Picture6 = Controls::make<PictureBox>(PicBox, "Picture6", 6120, 0, 15, 1455);
    PicBox1 = Controls::make<PictureBox>(c, "PicBox1", kBannerSplit, kBannerTop, kBannerRightWidth, kBannerHeight);
    PicBox1->setPicture(banner.copy(Twips::toPixels(kBannerSplit), 0, Twips::toPixels(kBannerRightWidth),
                                    banner.height()));

    Line1 = new VbLine(c);
    Controls::declare(Line1, "Line1");
    Line1->setBorderWidth(2);
    Line1->setEnds(0, 1560, 12120, 1560);
    Line1->setBorderColor(shadow);

    const QFont sans = Fonts::designFont("Microsoft Sans Serif", 9.75);
    MainFrame = Controls::make<QGroupBox>(c, "MainFrame", 120, 1680, 11895, 6000);
    MainFrame->setFont(sans);

    cmdExit = Controls::make<QPushButton>(MainFrame, "cmdExit", 9240, 5450, 2535, 495);
    cmdExit->setText("&Exit Application");
    cmdExit->setFont(sans);
    connect(cmdExit, &QPushButton::clicked, this, guarded(this, &frmTolv::cmdExit_Click));

    SSTab1 = Controls::make<QTabWidget>(MainFrame, "SSTab1", 120, 480, 11655, 4935);
    SSTab1->setFont(sans);
    auto* tab0 = new QWidget;
    tab0->setObjectName("SSTab1_tab0");
    auto* tab1 = new QWidget;
    tab1->setObjectName("SSTab1_tab1");
    SSTab1->addTab(tab0, "Practice Exams currently Installed On Your System");
    SSTab1->addTab(tab1, "Practice exams available for download");

    lblLink = Controls::make<VbLabel>(MainFrame, "lblLink", 8460, 240, 3000, 195);
    lblLink->setFont(Fonts::designFont("MS Sans Serif", 8.25, false, true));
    lblLink->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblLink->setAutoSize(true);
    lblLink->setCaption("Check for any new exam title on the website");
    VbColor::setForeColor(lblLink, 0x80000000u | 0x0D);

    buildMenus();

    // The window opens where it was laid out, not where the desktop would put it.
    setAttribute(Qt::WA_Moved);
    move(Twips::toPixels(kLaidOutLeft), Twips::toPixels(kLaidOutTop));
    resize(Twips::toPixels(kLaidOutWidth), Twips::toPixels(kLaidOutHeight));

    // The rows of the lists are loaded before the first relayout and scale with it.
    Modresizeform::IncludeRunTimeElements(Name());
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { sessionEnding(); });
}

void frmTolv::buildMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("mnuFile");
    file->setProperty(Controls::kIndexProperty, 0);
    mnuExit = file->addAction("&Exit");
    mnuExit->setObjectName("mnuExit");
    connect(mnuExit, &QAction::triggered, this, guarded(this, &frmTolv::mnuExit_Click));

    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("mnuHelp");
    mnuView = help->addAction("&View Help");
    mnuView->setObjectName("mnuView");
    connect(mnuView, &QAction::triggered, this, guarded(this, &frmTolv::mnuView_Click));
    mnuAbout = help->addAction("A&bout Tolvern Console");
    mnuAbout->setObjectName("mnuAbout");
    connect(mnuAbout, &QAction::triggered, this, guarded(this, &frmTolv::mnuAbout_Click));
}

QString frmTolv::GetDataFolder()
{
    return modGlobals::GetDataFolder();
}

void frmTolv::Form_Load()
{
    mintExamRows = 0;
    VbColor::setForeColor(lblLink, 0x00FF0000u);
    lblLink->setCursor(ConsoleArt::linkPointer());
    restorePlacement();
}

void frmTolv::restorePlacement()
{
    const std::unique_ptr<QSettings> store(WindowPlacement::openStore());
    const WindowPlacement::Restore r = WindowPlacement::read(*store);
    switch (r.kind) {
    case WindowPlacement::Restore::KeepLaidOut:
        break;
    case WindowPlacement::Restore::Maximise:
        setWindowStateValue(vbMaximized);
        Modresizeform::ResizeForm(*this);
        break;
    case WindowPlacement::Restore::Place:
        Modresizeform::ResizeForm(*this);
        // The stored size is the outer frame: the platform window must exist to know its border.
        winId();
        moveTo(r.outerTwips.x(), r.outerTwips.y());
        setWidth(r.outerTwips.width());
        setHeight(r.outerTwips.height());
        break;
    }
}

void frmTolv::Form_Resize()
{
    if (WindowState() == vbNormal) {
        if (Width() < kMinWidth)
            setWidth(kMinWidth);
        if (Height() < kMinHeight)
            setHeight(kMinHeight);
    }
    Modresizeform::ResizeForm(*this);
}

void frmTolv::savePlacement()
{
    const std::unique_ptr<QSettings> store(WindowPlacement::openStore());
    WindowPlacement::save(*store, WindowState(), QRect(Left(), Top(), Width(), Height()));
}

void frmTolv::Form_QueryUnload(int& cancel, int unloadMode)
{
    savePlacement();
    if (unloadMode == vbFormControlMenu && !m_sessionEnding && !askExit())
        cancel = 1;
}

bool frmTolv::askExit()
{
    return MsgBox(kExitPrompt, vbYesNo, kExitTitle) == vbYes;
}

void frmTolv::cmdExit_Click()
{
    if (askExit())
        Forms::unload(this);
}

void frmTolv::mnuExit_Click()
{
    cmdExit_Click();
}

void frmTolv::mnuView_Click()
{
    HelpService::current().showContents(modGlobals::ProgramPath(modGlobals::kHelpFile));
}

void frmTolv::mnuAbout_Click()
{
    Forms::showModal(Forms::get<frmAbout>(), this);
}

void frmTolv::sessionEnding()
{
    // The session manager may end the program without closing its windows.
    m_sessionEnding = true;
    savePlacement();
}
