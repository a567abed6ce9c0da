#include "frmfeedback.h"

#include "CharacterLimit.h"
#include "Controls.h"
#include "EventGuard.h"
#include "FeedbackPost.h"
#include "Fonts.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Module1.h"
#include "SingleLineText.h"
#include "VbLabel.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextDocument>
#include <algorithm>
#include <utility>

using namespace Module1;

namespace {

constexpr int kClientWidth = 7635;
constexpr int kClientHeight = 4800;
constexpr int kMessageMax = 1000;
constexpr const char* kAddressCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.@-_";
constexpr const char* kSendFailed = "Error while sending or please check your internet connection";

QLineEdit* makeField(QWidget* parent, const QString& name, const QString& caption, int top)
{
    auto* label = Controls::make<VbLabel>(parent, "lbl" + name.mid(3), 120, top + 30, 900, 330);
    label->setCaption(caption);
    auto* box = Controls::make<QLineEdit>(parent, name, 1080, top, 6255, 375);
    SingleLineText::Apply(box);
    return box;
}

}  // namespace

frmfeedback::frmfeedback() : VbForm("frmfeedback"), mPost(new FeedbackPost(this))
{
    setCaption("Feedback");
    QWidget* c = client();
    c->setFont(Fonts::designFont("Book Antiqua", 11.25));

    txtfromaddr = makeField(c, "txtfromaddr", "From", 120);
    txtfromaddr->installEventFilter(this);
    txttoaddr = makeField(c, "txttoaddr", "To", 600);
    txttoaddr->setReadOnly(true);
    txtsubject = makeField(c, "txtsubject", "Subject", 1080);
    txtsubject->setReadOnly(true);
    txtmessage = Controls::make<QPlainTextEdit>(c, "txtmessage", 120, 1560, 7215, 2535);
    txtmessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A plain-text box has no length limit of its own. A key or a paste that
    // would pass it loses what does not fit; the text already there stays.
    connect(txtmessage->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { mLastInsert = {position, added}; });
    connect(txtmessage, &QPlainTextEdit::textChanged, this, [this] { KeepMessageLimit(); });
    cmdsend = Controls::make<QPushButton>(c, "cmdsend", 6120, 4200, 1215, 375);
    cmdsend->setText("&Send");

    connect(cmdsend, &QPushButton::clicked, this, guarded(this, &frmfeedback::cmdsend_Click));
    connect(mPost, &FeedbackPost::finished, this,
            [this](bool ok, const QString& text) { runGuarded([&] { SendFinished(ok, text); }); });

    setClientSize(kClientWidth, kClientHeight);
    setFixedBorder();
    centerOnScreen();
}

int frmfeedback::MessageLength(const QString& text)
{
    // The design's text box holds a line break as CR LF: two characters.
    return CharacterLimit::Count(text) + int(text.count('\n'));
}

void frmfeedback::KeepMessageLimit()
{
    const QString text = txtmessage->toPlainText();
    if (MessageLength(text) <= kMessageMax)
        return;
    const auto [from, added] = std::exchange(mLastInsert, {0, 0});
    // What the last change inserted keeps as many whole characters as fit.
    const int position = std::clamp(from, 0, int(text.size()));
    const int end = std::clamp(position + added, position, int(text.size()));
    int room = kMessageMax - MessageLength(text.left(position)) - MessageLength(text.mid(end));
    int keep = position;
    while (keep < end) {
        const int width = text[keep].isHighSurrogate() && keep + 1 < end && text[keep + 1].isLowSurrogate() ? 2 : 1;
        const int length = text[keep] == '\n' ? 2 : 1;
        if (length > room)
            break;
        room -= length;
        keep += width;
    }
    const QSignalBlocker quiet(txtmessage);
    if (room < 0) {
        // Text that never fitted (set by the program, not typed) is cut at its end.
        txtmessage->setPlainText(CharacterLimit::Left(text, kMessageMax));
        while (MessageLength(txtmessage->toPlainText()) > kMessageMax)
            txtmessage->setPlainText(
                CharacterLimit::Left(txtmessage->toPlainText(), CharacterLimit::Count(txtmessage->toPlainText()) - 1));
        return;
    }
    QTextCursor cursor(txtmessage->document());
    cursor.setPosition(keep);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QTextCursor at = txtmessage->textCursor();
    at.setPosition(keep);
    txtmessage->setTextCursor(at);
}

void frmfeedback::Form_Load()
{
    txtsubject->setText("Question Number. " + QString::number(gintCurQId) + " (" + gstrExamTitle + ")");
    txttoaddr->setText(FeedbackPost::RecipientSetting());
}

bool frmfeedback::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtfromaddr && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Keys that type no character (arrows, Delete) pass; of the rest only
        // address characters, backspace, tab and Enter do.
        if (text.isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete
            || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Return
            || key->key() == Qt::Key_Enter)
            return false;
        return !(text.size() == 1 && QString(kAddressCharacters).contains(text[0]));
    }
    return VbForm::eventFilter(watched, event);
}

void frmfeedback::cmdsend_Click()
{
    if (mPost->isRunning())
        return;
    if (txtfromaddr->text().isEmpty()) {
        MsgBox("Please enter the from address", vbInformation);
        txtfromaddr->setFocus();
        return;
    }
    if (!txtfromaddr->text().contains('@')) {
        MsgBox("Invalid email id");
        txtfromaddr->clear();
        txtfromaddr->setFocus();
        return;
    }
    if (txtmessage->toPlainText().isEmpty()) {
        MsgBox("Please enter the message body", vbInformation);
        txtmessage->setFocus();
        return;
    }
    const QUrl url = FeedbackPost::FeedbackUrl(FeedbackPost::EndpointSetting());
    if (!url.isValid()) {
        MsgBox(kSendFailed);
        return;
    }
    if (!FeedbackPost::Ready(Caption()))
        return;
    // Line breaks go as CR LF, as the design's text box holds them.
    const QByteArray body = FeedbackPost::FormBody(txtfromaddr->text(), txttoaddr->text(), txtsubject->text(),
                                                   txtmessage->toPlainText().replace('\n', "\r\n"));
    SetSending(true);
    mPost->Send(url, body);
}

void frmfeedback::SetSending(bool sending)
{
    // The post waits for the server as the design's send does: the window
    // takes no input (what would be typed meanwhile is neither sent nor kept)
    // and shows that it waits. Its close box, and a time-out, still end it.
    if (sending)
        mFocusBeforeSend = focusWidget();
    client()->setEnabled(!sending);
    if (sending) {
        setCursor(Qt::WaitCursor);
        return;
    }
    unsetCursor();
    if (mFocusBeforeSend)
        mFocusBeforeSend->setFocus(Qt::OtherFocusReason);
}

void frmfeedback::SendFinished(bool ok, const QString& text)
{
    SetSending(false);
    if (!ok) {
        // The typed message stays, so that it can be sent again.
        MsgBox(kSendFailed);
        return;
    }
    MsgBox(text);
    Forms::unload(this);
}

void frmfeedback::CloseForTimeUp()
{
    Forms::unload(this);
}

void frmfeedback::Form_Unload(int&)
{
    // Closing the window while the post runs sends nothing more and shows no reply.
    mPost->Abort();
}
