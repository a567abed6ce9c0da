#pragma once
// The first window: pick or type a login name, or sign up a new user.

#include "VbForm.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QTextEdit;
class VbLabel;

class frmLogin : public VbForm {
    Q_OBJECT
public:
    frmLogin();

    // Handlers, public so other windows and tests can run them as events.
    void cmdEnter_Click();
    void cmdNewUser_Click();
    void cmdExit_Click();

    QComboBox* cboUname;
    QTextEdit* txtGuide;
    QPushButton* cmdNewUser;
    QPushButton* cmdEnter;
    QPushButton* cmdExit;

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void buildMenus();
};
