#include "ExamChildWindows.h"

#include "VbLabel.h"

#include <QLabel>
#include <QPointer>
#include <vector>

namespace {

struct Entry {
    VbForm* key;
    QPointer<VbForm> form;
    ExamChildWindow* child;
};

std::vector<Entry>& entries()
{
    static std::vector<Entry> list;
    return list;
}

bool alive(const Entry& e)
{
    return e.form && !e.form->isUnloaded();
}

}  // namespace

ExamChildWindows::Opened::Opened(VbForm& form, ExamChildWindow& child) : m_form(&form)
{
    entries().push_back({&form, QPointer<VbForm>(&form), &child});
}

ExamChildWindows::Opened::~Opened()
{
    auto& list = entries();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (it->key == m_form) {
            list.erase(std::next(it).base());
            break;
        }
    }
}

int ExamChildWindows::Count()
{
    int n = 0;
    for (const Entry& e : entries())
        n += alive(e) ? 1 : 0;
    return n;
}

bool ExamChildWindows::IsOpen(const VbForm& form)
{
    for (const Entry& e : entries()) {
        if (e.key == &form && alive(e))
            return true;
    }
    return false;
}

void ExamChildWindows::MirrorTime(const QString& text)
{
    for (const Entry& e : entries()) {
        if (!alive(e))
            continue;
        QLabel* label = e.child->TimeLabel();
        // A self-sizing label grows from its design caption "Time" to the whole time.
        if (auto* vb = qobject_cast<VbLabel*>(label))
            vb->setCaption(text);
        else if (label)
            label->setText(text);
    }
}

void ExamChildWindows::CloseAll()
{
    // A close handler may open or close other windows: work on a copy and look
    // at each window again before touching it.
    const std::vector<Entry> open = entries();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (!alive(*it))
            continue;
        it->child->CloseForTimeUp();
        if (alive(*it))
            Forms::unload(it->form.data());
    }
}
