#pragma once
// The scriptable doubles that every fixture puts in place of the dialogs,
// processes, help requests and modal windows a test runs into; they stay
// installed for the fixture's lifetime.

#include "Forms.h"
#include "Help.h"
#include "MessageBox.h"
#include "Processes.h"

class ScriptedServices {
public:
    ScriptedServices();
    ~ScriptedServices();
    ScriptedServices(const ScriptedServices&) = delete;
    ScriptedServices& operator=(const ScriptedServices&) = delete;

    ScriptedMessageBoxes& msgs() const { return *m_msgs; }
    ScriptedProcesses& processes() const { return *m_processes; }
    ScriptedHelp& help() const { return *m_help; }
    ScriptedModal& modal() const { return *m_modal; }

    // Lets deferred deletions and queued events run.
    static void settle();

private:
    ScriptedMessageBoxes* m_msgs;
    ScriptedProcesses* m_processes;
    ScriptedHelp* m_help;
    ScriptedModal* m_modal;
};
