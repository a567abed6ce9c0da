#include "MessageBox.h"

#include "DragController.h"
#include "Forms.h"

#include <QApplication>
#include <QClipboard>
#include <QTextBoundaryFinder>
#include <QGridLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QPlainTextEdit>
#include <QSpacerItem>
#include <QStyle>

namespace {

QString& titleStore()
{
    static QString title;
    return title;
}

// Qt marks the control with the focus only in a window where a key has moved
// the focus. A box takes the focus and gives it back to a window where none
// may have: the control there would look as if nothing had the focus until
// the next key. The windows shown once a box has closed mark it as a key would.
void ShowFocusAfterBox()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        w->setAttribute(Qt::WA_KeyboardFocusChange);
        if (QWidget* focused = w->focusWidget())
            focused->update();
    }
}

class DialogMessageBoxes : public MessageBoxService {
public:
    int show(const QString& prompt, int buttons, const QString& title) override
    {
        NestedLoop nested;
        const std::unique_ptr<QMessageBox> dialog = MakeMessageDialog(prompt, buttons, title, QApplication::activeWindow());
        QMessageBox& box = *dialog;
        m_open.append({QPointer<QMessageBox>(&box), buttons});
        const int result = box.exec();
        m_open.removeLast();
        ShowFocusAfterBox();
        switch (result) {
        case QMessageBox::Yes: return vbYes;
        case QMessageBox::No: return vbNo;
        case QMessageBox::Cancel: return vbCancel;
        case QMessageBox::Retry: return vbRetry;
        default: return vbOK;
        }
    }

    void dismissOpen() override
    {
        for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
            if (!it->first)
                continue;
            switch (DismissAnswer(it->second)) {
            case vbNo: it->first->done(QMessageBox::No); break;
            case vbCancel: it->first->done(QMessageBox::Cancel); break;
            default: it->first->done(QMessageBox::Ok); break;
            }
        }
    }

private:
    QList<QPair<QPointer<QMessageBox>, int>> m_open;
};

// Beside its title a window's frame shows its icon and its buttons.
constexpr int kTitleBarControlsWidth = 120;

// A place to break a line that shows nothing: a zero-width space.
constexpr QChar kBreak(0x200B);

// A box sizes itself to its whole text, however long (a server's error page
// can be 140 KB). One that would not fit the screen's free area shows its text
// in a scrolled pane instead, so that the box and its buttons stay on screen.
class ScreenBoundMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    // The prompt as given; the label may show it with places to break added.
    void setPrompt(const QString& prompt, const QString& shown)
    {
        m_prompt = prompt;
        setText(shown);
        if (shown == prompt || prompt.contains(kBreak))
            return;
#if QT_CONFIG(clipboard)
        // Text selected in the label and copied is the prompt as given: a
        // copied path or address must not carry the added places to break.
        QClipboard* clipboard = QGuiApplication::clipboard();
        connect(clipboard, &QClipboard::dataChanged, this, [this, clipboard] {
            const QString copied = clipboard->text();
            if (!copied.contains(kBreak))
                return;
            const QString given = QString(copied).remove(kBreak);
            if (m_prompt.contains(given))
                clipboard->setText(given);
        });
#endif
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        FitScreen();
    }

private:
    void FitScreen();
    QRect FreeArea() const;
    QPlainTextEdit* ScrollText(QLabel* label);

    QString m_prompt;
};

// A label wraps only where the text allows a break, and cuts a run without
// one (a path, an address) at its edge. A run wider than `room` pixels gets
// places to break: after each of its separators, and where a stretch between
// them is still wider, after every character. Only long runs get them, so a
// word that fits moves whole to the next line.
QString BreakableText(const QString& text, const QFontMetrics& metrics, int room)
{
    static const QString kSeparators = QStringLiteral("/\\.-_?&=:;,|@#+~");
    const auto wide = [&](const QString& stretch) { return metrics.horizontalAdvance(stretch) > room; };
    const auto everyCharacter = [&](const QString& stretch) {
        QString out;
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, stretch);
        int from = 0;
        for (int to = graphemes.toNextBoundary(); to > 0; to = graphemes.toNextBoundary()) {
            out += QStringView(stretch).mid(from, to - from);
            if (to < stretch.size())
                out += kBreak;
            from = to;
        }
        return out;
    };
    QString out;
    out.reserve(text.size());
    int i = 0;
    while (i < text.size()) {
        int end = i;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const QString run = text.mid(i, end - i);
        if (run.isEmpty() || !wide(run)) {
            out += run;
        } else {
            QString stretch;
            for (int k = 0; k < run.size(); ++k) {
                stretch += run.at(k);
                if (kSeparators.contains(run.at(k)) && k + 1 < run.size()) {
                    out += (wide(stretch) ? everyCharacter(stretch) : stretch) + kBreak;
                    stretch.clear();
                }
            }
            out += wide(stretch) ? everyCharacter(stretch) : stretch;
        }
        for (i = end; i < text.size() && text.at(i).isSpace(); ++i)
            out += text.at(i);
    }
    return out;
}

// The width the box's label has at the least: the box is at least half the
// screen's free width up to 500 pixels, as the message box sizes itself, less
// its icon and margins.
int LabelRoom(const QMessageBox& box)
{
    const QScreen* s = box.screen() ? box.screen() : QGuiApplication::primaryScreen();
    const int free = s ? s->availableGeometry().width() : 640;
    const int icon = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
    constexpr int kMarginsAndSpacing = 80;
    return qMax(1, qMin(free / 2, 500) - icon - kMarginsAndSpacing);
}

// The area a box may take without its frame: the screen's free area less the
// window frame, which is known only once the box is framed; until then the
// style's title bar and frame stand for it.
QRect ScreenBoundMessageBox::FreeArea() const
{
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect free = s ? s->availableGeometry() : QRect(0, 0, 640, 480);
    const int edge = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const QRect frame = frameGeometry(), inner = geometry();
    const QMargins margins(qMax(edge, inner.left() - frame.left()), qMax(titleBar + edge, inner.top() - frame.top()),
                           qMax(edge, frame.right() - inner.right()), qMax(edge, frame.bottom() - inner.bottom()));
    return free.marginsRemoved(margins);
}

// The text moves from the box's label into a read-only pane in the label's
// place, which scrolls and wraps a line without blanks anywhere.
QPlainTextEdit* ScreenBoundMessageBox::ScrollText(QLabel* label)
{
    auto* grid = qobject_cast<QGridLayout*>(layout());
    const int at = grid ? grid->indexOf(label) : -1;
    if (at < 0)
        return nullptr;
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    grid->removeWidget(label);
    label->hide();
    auto* pane = new QPlainTextEdit(this);
    pane->setObjectName("msgTextPane");
    pane->setFrameShape(QFrame::NoFrame);
    pane->setReadOnly(true);
    pane->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setFont(label->font());
    QPalette palette = pane->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    pane->setPalette(palette);
    pane->setPlainText(m_prompt);
    grid->addWidget(pane, row, column, rows, columns);
    pane->show();
    return pane;
}

void ScreenBoundMessageBox::FitScreen()
{
    auto* label = findChild<QLabel*>("qt_msgbox_label");
    const QRect free = FreeArea();
    if (label && label->isVisible() && (width() > free.width() || height() > free.height())) {
        const int boxWidth = qMin(width(), free.width());
        // What the box holds beside its text: icon, buttons, margins.
        const int rest = qMax(0, height() - label->height());
        const int paneWidth = qMax(1, label->width() - (width() - boxWidth));
        const int paneHeight = qMax(1, qMin(label->height(), free.height() - rest));
        if (QPlainTextEdit* pane = ScrollText(label)) {
            // Fixed, the pane holds the box at this size when the box sizes itself anew.
            pane->setFixedSize(paneWidth, paneHeight);
            setFixedSize(boxWidth, qMin(rest + paneHeight, free.height()));
        }
    }
    // Kept within the free area, wherever the box was placed.
    const QRect inner = geometry();
    QPoint to = inner.topLeft();
    to.setX(qBound(free.left(), to.x(), qMax(free.left(), free.right() + 1 - inner.width())));
    to.setY(qBound(free.top(), to.y(), qMax(free.top(), free.bottom() + 1 - inner.height())));
    if (to != inner.topLeft())
        move(pos() + (to - inner.topLeft()));
}

std::unique_ptr<MessageBoxService>& serviceStore()
{
    static std::unique_ptr<MessageBoxService> service;
    return service;
}

}  // namespace

MessageBoxService& MessageBoxService::current()
{
    auto& s = serviceStore();
    if (!s)
        s = std::make_unique<DialogMessageBoxes>();
    return *s;
}

void MessageBoxService::install(std::unique_ptr<MessageBoxService> service)
{
    serviceStore() = std::move(service);
}

int TitleBarWidth(const QString& title)
{
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarControlsWidth;
}

std::unique_ptr<QMessageBox> MakeMessageDialog(const QString& prompt, int buttons, const QString& title,
                                               QWidget* parent)
{
    auto bound = std::make_unique<ScreenBoundMessageBox>(parent);
    ScreenBoundMessageBox& box = *bound;
    box.setWindowTitle(title);
    // Prompts carry user names and database texts: shown as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    const auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    const QFontMetrics metrics(label ? label->font() : box.font());
    box.setPrompt(prompt, BreakableText(prompt, metrics, LabelRoom(box)));
    switch (buttons & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    switch (buttons & 0x7) {
    case vbOKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case vbYesNoCancel: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case vbYesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case vbRetryCancel: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    // The box sizes itself to its text and buttons; a spacer across its layout
    // holds it at the title's width.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int margins = grid->contentsMargins().left() + grid->contentsMargins().right();
        grid->addItem(new QSpacerItem(TitleBarWidth(title) - margins, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    return bound;
}

QString programTitle()
{
    return titleStore();
}

void setProgramTitle(const QString& title)
{
    titleStore() = title;
}

int MsgBox(const QString& prompt, int buttons, const QString& title)
{
    // The box takes the pointer and the keyboard: a drag held under it would
    // keep its pointer and the highlight of its target until the box is answered.
    DragController::BreakOffAll();
    return MessageBoxService::current().show(prompt, buttons, title.isEmpty() ? programTitle() : title);
}

void ReportError(int number, const QString& description, const QString& title)
{
    MsgBox(QString::number(number) + " - " + description, vbCritical, title);
}

int DismissAnswer(int buttons)
{
    switch (buttons & 0x7) {
    case vbYesNo: return vbNo;
    case vbOKCancel:
    case vbYesNoCancel: return vbCancel;
    default: return vbOK;
    }
}

int ScriptedMessageBoxes::show(const QString& prompt, int buttons, const QString& title)
{
    NestedLoop nested;
    shown.append({prompt, buttons, title});
    m_open.append(false);
    if (whileOpen) {
        // A copy: the hook may show further boxes, which grow the list.
        const Shown current = shown.last();
        whileOpen(current);
    }
    if (m_open.takeLast()) {
        ++dismissed;
        return DismissAnswer(buttons);
    }
    if (!answers.isEmpty())
        return answers.takeFirst();
    const int kind = buttons & 0x7;
    return (kind == vbYesNo || kind == vbYesNoCancel) ? vbYes : vbOK;
}

QStringList ScriptedMessageBoxes::prompts() const
{
    QStringList out;
    for (const auto& s : shown)
        out << s.prompt;
    return out;
}

void ScriptedMessageBoxes::dismissOpen()
{
    for (bool& open : m_open)
        open = true;
}
