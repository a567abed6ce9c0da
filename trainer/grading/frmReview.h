#pragma once
// The review grid: lists the running test's questions with their answered mark
// and bookmark colour, starts a filtered walk in the exam window, jumps to a
// question, or ends the exam. Built afresh at every opening.

#include "ExamChildWindow.h"
#include "VbForm.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableView;
class ReviewGridModel;
class VbLabel;

class frmReview : public VbForm, public ExamChildWindow {
    Q_OBJECT
public:
    frmReview();
    ~frmReview() override;

    // --- Commands ----------------------------------------------------------------
    void cmdClose_Click();
    void cmbreview_Click();
    void msgReview_DblClick(int row);
    // The text of a cell (row 0 is the header row).
    QString GridText(int row, int col) const;
    // End Exam: ends the test through the exam window (which asks first).
    void cmdGrade_Click();

    // --- Child window of the exam window ------------------------------------------
    QLabel* TimeLabel() override;
    void CloseForTimeUp() override;

    // --- Controls, named as designed ------------------------------------------------
    QLabel* Picture1;
    QFrame* Frame2;
    VbLabel* lblcandname;
    VbLabel* lblCandName1;
    VbLabel* lblExamName;
    VbLabel* lblExamName1;
    VbLabel* lblTime;
    QGroupBox* fraReview;
    QTableView* msgReview;
    ReviewGridModel* mGrid;  // the grid's cells
    QLabel* lblColor;
    VbLabel* Label3;
    QFrame* Frame5;
    QPushButton* cmdClose;
    VbLabel* lblreview;
    QComboBox* cmbreview;
    QPushButton* cmdGrade;

protected:
    void Form_Load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void FillReviewCombo();
    void FillGrid();
    void msgReview_MouseMove(const QPoint& pos);
};
