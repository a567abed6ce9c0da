#pragma once
// Sign-up of a new user, shown modal over the login window.

#include "VbForm.h"

class QLineEdit;
class QPushButton;

class frmSignUp : public VbForm {
    Q_OBJECT
public:
    frmSignUp();

    void cmdSubmit_Click();
    void cmdCancel_Click();

    QLineEdit* txtUserName;
    QLineEdit* txtName;
    QPushButton* cmdSubmit;
    QPushButton* cmdCancel;
};
