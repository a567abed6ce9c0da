#include "MessageBox.h"

#include "Forms.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QGridLayout>
#include <QSpacerItem>
#include <QFontMetrics>

namespace {

QString& titleStore()
{
    static QString title;
    return title;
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
    auto dialog = std::make_unique<QMessageBox>(parent);
    QMessageBox& box = *dialog;
    box.setWindowTitle(title);
    // Prompts carry user names and database texts: shown as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(prompt);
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
    return dialog;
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
