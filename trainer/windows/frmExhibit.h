#pragma once
// The exhibit viewer: the picture of the question on screen, centred in its
// frame with scroll bars when it is larger, the question id and the
// remaining exam time.

#include "ExhibitPlacement.h"
#include "ExamChildWindow.h"
#include "VbForm.h"

class PictureBox;
class QFrame;
class QLabel;
class QPushButton;
class VbLabel;
class VbScrollBar;

class frmExhibit : public VbForm, public ExamChildWindow {
    Q_OBJECT
public:
    frmExhibit();

    QLabel* TimeLabel() override;
    void CloseForTimeUp() override { cmdClose_Click(); }

    // Unloads the viewer; the exam clock calls it at time-out.
    void cmdClose_Click();

    QFrame* fraexhibit;
    PictureBox* picExhibitImg;
    VbScrollBar* hscrexhibit;
    VbScrollBar* VScrexhibit;
    QFrame* Frame2;
    VbLabel* lblQuestID;
    VbLabel* lblQId;
    VbLabel* lblTime;  // the exam clock writes the remaining time here
    QFrame* frabot;
    QPushButton* cmdClose;

    QString mstrPicturePath;
    ExhibitPlacement Placement() const { return mPlacement; }

protected:
    void Form_Load() override;

private:
    void CenterPicture();
    void hscrexhibit_Change();
    void VScrexhibit_Change();
    ExhibitPlacement mPlacement;
};
