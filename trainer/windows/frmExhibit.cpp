/*
 * Shows the exhibit picture of question gintCurQId in a fixed-size window with two scroll bars.
 * The constructor builds the controls and ties the bars to their handlers. Form_Load then finds
 * the picture, passes its size to ExhibitPlacement::Of and keeps the result in mPlacement, which
 * CenterPicture applies to the picture and the bars. After that the picture's left and top follow
 * the values of the bars.
 */
#include "frmExhibit.h"

#include "Controls.h"
#include "EventGuard.h"
#include "Fonts.h"
#include "Forms.h"
#include "Module1.h"
#include "PictureBox.h"
#include "ProgramFile.h"
#include "QuestionPicture.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbScrollBar.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

using namespace Module1;

namespace {

constexpr int kClientWidth = 10290;
constexpr int kClientHeight = 7950;
constexpr int kFrameWidth = 10215;
constexpr int kFrameHeight = 6375;
constexpr int kPictureLeft = 120;
constexpr int kPictureTop = 240;
constexpr int kPictureWidth = 9735;
constexpr int kPictureHeight = 5775;
constexpr int kBarThickness = 255;

VbLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top)
{
    auto* l = Controls::make<VbLabel>(parent, name, left, top, 1000, 330);
    l->setFont(Fonts::designFont("Book Antiqua", 11.25));
    l->setAutoSize(true);
    l->setCaption(caption);
    return l;
}

}  // namespace

frmExhibit::frmExhibit() : VbForm("frmExhibit")
{
    setCaption("Exhibit");
    QWidget* c = client();
    c->setFont(Fonts::designFont("Book Antiqua", 9.75));

    fraexhibit = Controls::make<QFrame>(c, "fraexhibit", 0, 720, kFrameWidth, kFrameHeight);
    fraexhibit->setFrameShape(QFrame::Box);
    picExhibitImg = Controls::make<PictureBox>(fraexhibit, "picExhibitImg", kPictureLeft, kPictureTop, kPictureWidth,
                                               kPictureHeight);
    VbColor::setBackColor(picExhibitImg, VbColor::vbWindowBackground);
    // The bars lie above the picture, so they stay usable over a large one.
    hscrexhibit = Controls::make<VbScrollBar>(fraexhibit, "hscrexhibit", 0, 6120, kFrameWidth, kBarThickness,
                                              Qt::Horizontal);
    VScrexhibit = Controls::make<VbScrollBar>(fraexhibit, "VScrexhibit", 9960, 120, kBarThickness, 5895,
                                              Qt::Vertical);
    // Both steps use one constant, so an arrow press moves as far as a press in the trough. The
    // bars start hidden because only Form_Load knows whether the picture needs them.
    for (VbScrollBar* bar : {hscrexhibit, VScrexhibit}) {
        bar->setSmallChange(ExhibitPlacement::kLargeChange);
        bar->setLargeChange(ExhibitPlacement::kLargeChange);
        bar->setMinimum(0);
        bar->setVisible(false);
        bar->raise();
    }

    Frame2 = Controls::make<QFrame>(c, "Frame2", 120, 0, 10095, 735);
    lblQuestID = makeLabel(Frame2, "lblQuestID", "QuestionID:", 120, 240);
    lblQId = makeLabel(Frame2, "lblQId", "QId", 1560, 240);
    lblTime = makeLabel(Frame2, "lblTime", "Time", 8760, 240);

    frabot = Controls::make<QFrame>(c, "frabot", 0, 7200, 10215, 735);
    cmdClose = Controls::make<QPushButton>(frabot, "cmdClose", 8520, 240, 1215, 375);
    cmdClose->setFont(Fonts::designFont("Book Antiqua", 11.25));
    cmdClose->setText("&Close");
    setCancelButton(cmdClose);

    connect(cmdClose, &QPushButton::clicked, this, guarded(this, &frmExhibit::cmdClose_Click));
    // Both while the thumb is dragged and when the value settles.
    connect(hscrexhibit, &QScrollBar::valueChanged, this, guarded(this, &frmExhibit::hscrexhibit_Change));
    connect(VScrexhibit, &QScrollBar::valueChanged, this, guarded(this, &frmExhibit::VScrexhibit_Change));

    setClientSize(kClientWidth, kClientHeight);
    setFixedBorder();
    centerOnScreen();
}

void frmExhibit::Form_Load()
{
    lblQId->setCaption(QString::number(gintCurQId));
    // The bars are zeroed before the picture is placed: a change of value moves the picture, so a
    // reset after CenterPicture could overwrite the centred position.
    hscrexhibit->setValue(0);
    VScrexhibit->setValue(0);
    hscrexhibit->setVisible(false);
    VScrexhibit->setVisible(false);

    // The design size stands when no path is stored or the load fails, so the placement below has
    // a size to work with in either case.
    int width = kPictureWidth;
    int height = kPictureHeight;
    const QVariant path = gconDB.Scalar("SELECT ExhibitPath FROM Questions WHERE QId = ?", {gintCurQId});
    if (!path.isNull()) {
        const QString stored = path.toString();
        // Set before the load is tried, so it holds the result of the search even when the picture
        // then cannot be read.
        mstrPicturePath = ProgramFile::Find(stored);
        // A missing or unreadable picture is reported and leaves the empty box
        // of the design size.
        if (QuestionPicture::Load(*picExhibitImg, stored, "exhibit")) {
            // The placement works in twips. At 96 dots per inch a pixel is 15 twips, so a picture
            // 800 pixels wide counts as 12000, more than the 10215 of the frame.
            width = Twips::fromPixels(picExhibitImg->Picture().width());
            height = Twips::fromPixels(picExhibitImg->Picture().height());
        }
    }
    mPlacement = ExhibitPlacement::Of(width, height, Twips::width(fraexhibit), Twips::height(fraexhibit));
    CenterPicture();

    if (gblnRevAfterGrade || gblnSavedResultView)
        lblTime->setVisible(false);
}

// Only shows bars and never hides one, so it relies on Form_Load having hidden both beforehand.
void frmExhibit::CenterPicture()
{
    // A half twip goes to the even neighbour: 607.5 becomes 608 and 606.5 becomes 606.
    Twips::setGeometry(picExhibitImg, Twips::roundHalfEven(mPlacement.left), Twips::roundHalfEven(mPlacement.top),
                       mPlacement.width, mPlacement.height);
    if (mPlacement.vertical) {
        VScrexhibit->setMax(mPlacement.verticalMax);
        VScrexhibit->setVisible(true);
    }
    if (mPlacement.horizontal) {
        hscrexhibit->setMax(mPlacement.horizontalMax);
        hscrexhibit->setVisible(true);
    }
}

// The left edge comes from the bar's value alone, not from where the picture stands, so repeated
// signals for one value cannot make it drift.
void frmExhibit::hscrexhibit_Change()
{
    Twips::setLeft(picExhibitImg, ExhibitPlacement::LeftFor(hscrexhibit->Value()));
}

void frmExhibit::VScrexhibit_Change()
{
    Twips::setTop(picExhibitImg, ExhibitPlacement::TopFor(VScrexhibit->Value()));
}

void frmExhibit::cmdClose_Click()
{
    Forms::unload(this);
}

QLabel* frmExhibit::TimeLabel()
{
    return lblTime;
}
