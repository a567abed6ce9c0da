#pragma once
// The HTML flash card: a page from the program folder for the question on screen.

#include "ExamChildWindow.h"
#include "VbForm.h"

class QPushButton;
class QWebEngineView;

class frmhtmlflashcard : public VbForm, public ExamChildWindow {
    Q_OBJECT
public:
    frmhtmlflashcard();

    void CloseForTimeUp() override { cmdClose_Click(); }

    // Unloads the card; the exam clock calls it at time-out.
    void cmdClose_Click();

    QWebEngineView* WebBrowser1;
    QPushButton* cmdclose;

protected:
    void Form_Load() override;
};
