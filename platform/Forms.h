#pragma once
// The window registry: each window class has one instance, created and loaded
// at its first use, and gone after it is unloaded (deleted later, never while a
// handler of it may still be running). A later use creates and loads it anew.

#include "VbForm.h"

#include <QList>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>

// Marks a nested event loop (a modal window or a message box) for its lifetime.
// A window unloaded meanwhile is deleted only once every such loop has
// returned, because the handler that opened the loop may still be on the stack.
class NestedLoop {
public:
    NestedLoop();
    ~NestedLoop();
    NestedLoop(const NestedLoop&) = delete;
    NestedLoop& operator=(const NestedLoop&) = delete;
    static int depth();
};

class ModalService {
public:
    virtual ~ModalService() = default;
    // Shows `form` modal to `owner` and returns once it is hidden or unloaded.
    virtual void showModal(VbForm& form, VbForm* owner) = 0;

    static ModalService& current();
    static void install(std::unique_ptr<ModalService> service);
};

// Test double: records each modal show and runs the script registered for the
// window's name while it is "open"; then returns without blocking.
class ScriptedModal : public ModalService {
public:
    void showModal(VbForm& form, VbForm* owner) override;
    QStringList shown;
    std::map<QString, std::function<void(VbForm&)>> scripts;
};

class Forms {
public:
    template <class F>
    static F& get()
    {
        const std::type_index key(typeid(F));
        if (VbForm* f = find(key))
            return *static_cast<F*>(f);
        F* f = new F();
        add(key, f);
        load(f);  // a load that fails leaves no half-loaded window behind
        return *f;
    }

    template <class F>
    static F* loaded()
    {
        return static_cast<F*>(find(std::type_index(typeid(F))));
    }

    template <class F>
    static bool isLoaded()
    {
        return loaded<F>() != nullptr;
    }

    // Runs the window's query-unload and unload handlers; unless one cancels,
    // hides it and deletes it later. Returns false when cancelled.
    static bool unload(VbForm* form, int mode = VbForm::vbFormCode);
    template <class F>
    static bool unload()
    {
        F* f = loaded<F>();
        return f ? unload(f, VbForm::vbFormCode) : true;
    }

    static void show(VbForm& form);
    // Ends any drag in progress first, as a message box does.
    static void showModal(VbForm& form, VbForm* owner = nullptr);

    // True while the load handler of any window runs.
    static bool loading();
    // Runs `action` once no load handler runs: at once when none does,
    // otherwise right after the outermost one returns (also when it fails).
    // Dropped when `context` is gone by then.
    static void afterLoads(QObject* context, std::function<void()> action);

    static QList<VbForm*> all();
    // Drops every window without running its handlers (program end, test teardown).
    static void discardAll();
    // Once set, the program quits when its last window is unloaded.
    static void setQuitWhenEmpty(bool quit);

private:
    static VbForm* find(std::type_index key);
    static void add(std::type_index key, VbForm* form);
    static void load(VbForm* form);
    static void runAfterLoads();
    // Takes an unloaded window out of the registry and deletes it when no
    // handler that opened a nested loop can still be on the stack.
    static void dispose(VbForm* form);
};
