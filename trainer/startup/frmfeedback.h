#pragma once
// Feedback on the question on screen: the user's address and message go to
// the maker's server as a form post; the server's reply is shown.

#include "ExamChildWindow.h"
#include "VbForm.h"

#include <QPointer>
#include <utility>

class FeedbackPost;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmfeedback : public VbForm, public ExamChildWindow {
    Q_OBJECT
public:
    frmfeedback();

    void cmdsend_Click();

    // Opened over the exam window: the time-out closes it and sends nothing.
    void CloseForTimeUp() override;

    QLineEdit* txtfromaddr;
    QLineEdit* txttoaddr;
    QLineEdit* txtsubject;
    QPlainTextEdit* txtmessage;
    QPushButton* cmdsend;

    FeedbackPost* Post() const { return mPost; }

protected:
    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static int MessageLength(const QString& text);
    void KeepMessageLimit();
    void SendFinished(bool ok, const QString& text);
    void SetSending(bool sending);
    FeedbackPost* mPost;
    std::pair<int, int> mLastInsert{0, 0};  // position and length of the message's last insert
    QPointer<QWidget> mFocusBeforeSend;
};
