/*
 * Installs four scripted doubles on construction and replaces each with null on destruction,
 * keeping plain pointers through which a test reaches them meanwhile.
 */
#include "ScriptedServices.h"

#include <QCoreApplication>
#include <memory>

ScriptedServices::ScriptedServices()
{
    auto msgs = std::make_unique<ScriptedMessageBoxes>();
    // Taken before the move, which leaves the unique pointer empty.
    m_msgs = msgs.get();
    MessageBoxService::install(std::move(msgs));
    auto processes = std::make_unique<ScriptedProcesses>();
    m_processes = processes.get();
    ProcessService::install(std::move(processes));
    auto help = std::make_unique<ScriptedHelp>();
    m_help = help.get();
    HelpService::install(std::move(help));
    auto modal = std::make_unique<ScriptedModal>();
    m_modal = modal.get();
    ModalService::install(std::move(modal));
}

ScriptedServices::~ScriptedServices()
{
    MessageBoxService::install(nullptr);
    ProcessService::install(nullptr);
    HelpService::install(nullptr);
    ModalService::install(nullptr);
}

void ScriptedServices::settle()
{
    // Sent explicitly because processEvents() alone can leave deferred deletions pending.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}
