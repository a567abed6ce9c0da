#pragma once
// The plain flash card: the explanation of the question on screen, with the
// remaining exam time ("Explanation", without time, in the review modes).

#include "ExamChildWindow.h"
#include "VbForm.h"

class QLabel;
class QPushButton;
class QTextEdit;
class VbLabel;

class frmFlashCard : public VbForm, public ExamChildWindow {
    Q_OBJECT
public:
    frmFlashCard();

    QLabel* TimeLabel() override;
    void CloseForTimeUp() override { cmdClose_Click(); }

    // Unloads the card; the exam clock calls it at time-out.
    void cmdClose_Click();

    QTextEdit* txtFlash;
    VbLabel* lblTime;  // the exam clock writes the remaining time here
    QPushButton* cmdClose;

protected:
    void Form_Load() override;
};
