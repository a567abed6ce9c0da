#pragma once
// The console's About box: title, description, version and a one-line notice
// over a white panel with the console's side banner.

#include "VbForm.h"

class PictureBox;
class QPushButton;
class VbLabel;
class VbLine;

class frmAbout : public VbForm {
    Q_OBJECT
public:
    frmAbout();

    void cmdOK_Click();

    QPushButton* cmdOK;
    PictureBox* Picture1;
    PictureBox* Image1;
    VbLabel* lblTitle;
    VbLabel* lblDescription;
    VbLine* Line1;
    VbLabel* lblVersion;
    VbLabel* lblDisclaimer;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
