#pragma once
// The about window: program title, version and the exam it prepares for.

#include "VbForm.h"

class QLabel;
class QPushButton;
class VbLabel;
class VbLine;

class frmAbout : public VbForm {
    Q_OBJECT
public:
    frmAbout();

    void cmdOK_Click();

    QLabel* picIcon;
    VbLabel* lblTitle;
    VbLabel* lblVersion;
    VbLabel* lblDescription;
    VbLine* linSeparator;
    QPushButton* cmdOK;

protected:
    void Form_Load() override;
};
