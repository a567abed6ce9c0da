/*
 * Keeps at most one live window per type and carries it from its first load to its deferred
 * deletion. Forms::get in the header finds a window or constructs, registers and loads it; unload
 * asks its two handlers and then disposes of it. The functions share one Registry, whose loopDepth
 * decides whether a disposed window goes to deleteLater at once or waits for the outermost
 * NestedLoop to end. A second counter, loadDepth, holds back queued actions until no Form_Load
 * runs.
 */
#include "Forms.h"

#include "DragController.h"
#include "EventGuard.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <vector>

namespace {

struct Registry {
    std::vector<std::pair<std::type_index, QPointer<VbForm>>> forms;
    std::vector<QPointer<VbForm>> unloadedInLoop;
    int loopDepth = 0;
    int loadDepth = 0;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> afterLoads;
    bool quitWhenEmpty = false;
};

Registry& registry()
{
    static Registry r;
    return r;
}

class EventLoopModal : public ModalService {
public:
    void showModal(VbForm& form, VbForm* owner) override
    {
        QPointer<VbForm> guard(&form);
        if (owner && form.parentWidget() == nullptr)
            form.setWindowFlag(Qt::Window);
        form.setWindowModality(Qt::ApplicationModal);
        NestedLoop nested;
        QEventLoop loop;
        QObject::connect(&form, &VbForm::dismissed, &loop, &QEventLoop::quit);
        QObject::connect(&form, &QObject::destroyed, &loop, &QEventLoop::quit);
        form.show();
        form.activateWindow();
        // A quit sent before exec starts is lost. A window unloaded or hidden while it was being
        // shown must be caught here, or the loop would wait for a signal already sent.
        if (guard && form.isVisible())
            loop.exec();
        if (guard)
            form.setWindowModality(Qt::NonModal);
    }
};

std::unique_ptr<ModalService>& modalStore()
{
    static std::unique_ptr<ModalService> s;
    return s;
}

}  // namespace

NestedLoop::NestedLoop()
{
    ++registry().loopDepth;
}

NestedLoop::~NestedLoop()
{
    // With a message box over a modal window the depth goes 2, 1, 0, and only the step to 0
    // releases the waiting windows.
    if (--registry().loopDepth > 0)
        return;
    auto pending = std::move(registry().unloadedInLoop);
    registry().unloadedInLoop.clear();
    for (auto& f : pending) {
        if (f)
            f->deleteLater();
    }
}

int NestedLoop::depth()
{
    return registry().loopDepth;
}

ModalService& ModalService::current()
{
    auto& s = modalStore();
    if (!s)
        s = std::make_unique<EventLoopModal>();
    return *s;
}

void ModalService::install(std::unique_ptr<ModalService> service)
{
    modalStore() = std::move(service);
}

void ScriptedModal::showModal(VbForm& form, VbForm*)
{
    NestedLoop nested;
    shown << form.Name();
    auto it = scripts.find(form.Name());
    if (it != scripts.end())
        it->second(form);
}

// A window that is unloaded but not yet deleted is passed over, so the next get builds a fresh
// one.
VbForm* Forms::find(std::type_index key)
{
    for (auto& [k, f] : registry().forms) {
        if (k == key && f && !f->m_unloaded)
            return f;
    }
    return nullptr;
}

void Forms::add(std::type_index key, VbForm* form)
{
    auto& forms = registry().forms;
    std::erase_if(forms, [&](const auto& e) { return e.first == key || !e.second; });
    forms.emplace_back(key, form);
}

// The window is already registered here, so a Form_Load that asks for its own type gets this one
// instead of starting a second load.
void Forms::load(VbForm* form)
{
    form->m_loaded = true;
    ++registry().loadDepth;
    try {
        form->Form_Load();
    } catch (...) {
        // Lowered first, because runAfterLoads does nothing while the count is above 0.
        --registry().loadDepth;
        dispose(form);
        runAfterLoads();
        throw;
    }
    --registry().loadDepth;
    runAfterLoads();
}

bool Forms::loading()
{
    return registry().loadDepth > 0;
}

void Forms::afterLoads(QObject* context, std::function<void()> action)
{
    if (!loading()) {
        runGuarded(action);
        return;
    }
    registry().afterLoads.emplace_back(QPointer<QObject>(context), std::move(action));
}

void Forms::runAfterLoads()
{
    if (loading())
        return;
    // An action may load windows itself: it runs on a list taken out first.
    auto due = std::move(registry().afterLoads);
    registry().afterLoads.clear();
    for (auto& [context, action] : due) {
        if (context)
            runGuarded(action);
    }
}

void Forms::dispose(VbForm* form)
{
    // Set before hide and dismissed, so that an unload called from either returns at once.
    form->m_unloaded = true;
    std::erase_if(registry().forms, [&](const auto& e) { return e.second == form || !e.second; });
    form->hide();
    emit form->dismissed();
    if (registry().loopDepth > 0)
        registry().unloadedInLoop.emplace_back(form);
    else
        form->deleteLater();
}

bool Forms::unload(VbForm* form, int mode)
{
    if (!form || form->m_unloaded)
        return true;
    int cancel = 0;
    form->Form_QueryUnload(cancel, mode);
    // A handler may have unloaded the window itself; the call then counts as done, even with
    // cancel set.
    if (cancel || form->m_unloaded)
        return form->m_unloaded;
    form->Form_Unload(cancel);
    if (cancel || form->m_unloaded)
        return form->m_unloaded;
    dispose(form);
    if (registry().quitWhenEmpty && registry().forms.empty())
        QTimer::singleShot(0, qApp, [] {
            // Tested again because a new window may have been registered between the unload and
            // this timer.
            if (registry().forms.empty())
                QCoreApplication::quit();
        });
    return true;
}

void Forms::show(VbForm& form)
{
    form.show();
    form.activateWindow();
}

void Forms::showModal(VbForm& form, VbForm* owner)
{
    // As for a message box: the window takes the pointer and the keyboard, and
    // a drag held under it would keep its pointer and its target's highlight
    // while it is open, and drop when the button is let go after it closed.
    DragController::BreakOffAll();
    ModalService::current().showModal(form, owner);
}

QList<VbForm*> Forms::all()
{
    QList<VbForm*> out;
    for (auto& [k, f] : registry().forms) {
        if (f && !f->m_unloaded)
            out << f.data();
    }
    return out;
}

void Forms::discardAll()
{
    // Taken out first, so code run by a destructor finds an empty registry. Deletion is immediate,
    // so no handler of these windows may be on the stack.
    auto forms = std::move(registry().forms);
    registry().forms.clear();
    registry().unloadedInLoop.clear();
    registry().afterLoads.clear();
    for (auto& [k, f] : forms) {
        if (f) {
            f->m_unloaded = true;
            f->hide();
            delete f.data();
        }
    }
}

void Forms::setQuitWhenEmpty(bool quit)
{
    registry().quitWhenEmpty = quit;
}
