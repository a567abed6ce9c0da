#pragma once
// "Saved Results": the logged-in user's saved results, deleted one at a time
// or reopened in the grade form with a double click.

#include "SavedResults.h"
#include "VbForm.h"

class QPushButton;
class QTableWidget;
class VbLabel;

class frmResBrief : public VbForm {
    Q_OBJECT
public:
    frmResBrief();

    void LoadResults();
    void cmdDelRes_Click();
    void cmdBack_Click();
    void msgResults_DblClick();
    // Leaving a reopened result: the logged-in user's own name comes back.
    void RestoreCandidateName();

    VbLabel* Label1;
    QTableWidget* msgResults;
    VbLabel* lblNote;
    QPushButton* cmdDelRes;
    QPushButton* cmdBack;

    // The grid line (1 = first result) the commands act on.
    int CurrentLine() const;
    void setCurrentLine(int line);
    void FitColumns();

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;

private:
    // The list's rows in step with the grid lines: line k shows mRows[k - 1].
    QList<SavedResults::Row> mRows;
    QString mstrOwnCandidateName;  // the logged-in user's name, while a reopen shows another
};
