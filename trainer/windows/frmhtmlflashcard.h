#pragma once
// The HTML flash card: a page from the program folder for the question on screen.

#include "ExamChildWindow.h"
#include "VbForm.h"

class QPushButton;
class QWidget;

class frmhtmlflashcard : public VbForm, public ExamChildWindow {
    Q_OBJECT
public:
    frmhtmlflashcard();

    void CloseForTimeUp() override { cmdClose_Click(); }

    // Unloads the card; the exam clock calls it at time-out.
    void cmdClose_Click();

    QWidget* WebBrowser1;  // the browser view (WebViews)
    QPushButton* cmdclose;

protected:
    void Form_Load() override;
};
