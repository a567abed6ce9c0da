#pragma once
// Message boxes with the VB constants the windows are written against. Every
// box goes through the installed service, so tests answer them from a script.

#include <QString>
#include <QList>
#include <functional>
#include <memory>

enum VbMsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
};

enum VbMsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbRetry = 4,
    vbYes = 6,
    vbNo = 7,
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual int show(const QString& prompt, int buttons, const QString& title) = 0;

    // Answers every box still open, from the top down, with the answer that
    // changes nothing (No, Cancel or OK); each returns once its loop ends.
    virtual void dismissOpen() {}

    // The service in use; a real dialog unless a test installed another.
    static MessageBoxService& current();
    static void install(std::unique_ptr<MessageBoxService> service);
};

// Title used by a box that names none of its own ("Tessaro Trainer" in the trainer).
QString programTitle();
void setProgramTitle(const QString& title);

class QMessageBox;
class QWidget;
// The dialog a box shows on screen, at least as wide as its title needs in the
// window's title bar, so the title is never cut, and never larger than the
// screen's free area: a text too long for it scrolls inside the box. A run
// without blanks (a path, an address) wraps within the box.
std::unique_ptr<QMessageBox> MakeMessageDialog(const QString& prompt, int buttons, const QString& title,
                                               QWidget* parent = nullptr);
// The width (pixels) a window needs to show `title` whole in its title bar.
int TitleBarWidth(const QString& title);

// Every drag in progress ends first, as if released outside every target.
// Once the box has closed, the control with the focus shows it, as after a key.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());

// A box whose text is "number - description", as the windows report faults.
void ReportError(int number, const QString& description, const QString& title = QString());

// Test double: records every box and answers from a queue (OK, or Yes for a
// Yes/No box, when the queue is empty). A hook may act while the box is "open".
class ScriptedMessageBoxes : public MessageBoxService {
public:
    struct Shown {
        QString prompt;
        int buttons = 0;
        QString title;
    };

    int show(const QString& prompt, int buttons, const QString& title) override;
    void dismissOpen() override;

    QList<Shown> shown;
    int dismissed = 0;  // boxes answered by dismissOpen()
    QList<int> answers;
    std::function<void(const Shown&)> whileOpen;

    QStringList prompts() const;
    void clear() { shown.clear(); answers.clear(); }

private:
    QList<bool> m_open;  // one per box being shown: dismissed?
};

// The answer of a box closed without a choice: the one that changes nothing.
int DismissAnswer(int buttons);
