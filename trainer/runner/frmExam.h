#pragma once
// The exam window.

#include "VbForm.h"

class frmExam : public VbForm {
    Q_OBJECT
public:
    frmExam();

    // False when the start-up ended the test at once (a time limit of 0 minutes).
    bool StartedUp() const { return mblnStartedUp; }

private:
    bool mblnStartedUp = true;
};
