/*
 * Builds the menus that the trainer's windows share. The add functions create one menu, submenu or
 * item each and give it an object name; addHelpMenu and addResultMenus compose whole menus from
 * them. Handlers passed to addItem run through runGuarded when the item is triggered, so callers
 * hand over plain functions. No state is kept here: each window gets its own menus.
 */
#include "TrainerMenus.h"

#include "EventGuard.h"
#include "Forms.h"
#include "Module1.h"
#include "VbForm.h"
#include "frmAbout.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace TrainerMenus {

QMenu* addMenu(VbForm* form, const QString& name, const QString& caption)
{
    QMenu* menu = form->menuBar()->addMenu(caption);
    menu->setObjectName(name);
    // The action that shows the menu in the bar is a separate object, so it needs the name as
    // well. A lookup by name has to ask for the type, QMenu or QAction, to tell them apart.
    menu->menuAction()->setObjectName(name);
    return menu;
}

QMenu* addSubMenu(QMenu* parent, const QString& name, const QString& caption)
{
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

QAction* addItem(QMenu* menu, const QString& name, const QString& caption, std::function<void()> handler,
                 bool enabled)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    action->setEnabled(enabled);
    // An empty handler leaves the item unconnected, and the caller can still connect the returned
    // action. With the menu as context object, the connection ends when the menu is destroyed.
    if (handler)
        QObject::connect(action, &QAction::triggered, menu, [handler] { runGuarded(handler); });
    return action;
}

QMenu* addHelpMenu(VbForm* form, std::function<void()> about, const QString& contentsName,
                   const QString& disclaimerName)
{
    QMenu* help = addMenu(form, "mnuHelp", "&Help");
    addItem(help, contentsName, "C&ontents", [] { Module1::ShowHelpContents(); });
    addItem(help, disclaimerName, "&Disclaimer", [] { Module1::ShowDisclaimer(); });
    addItem(help, "mnuAbout", "&About", std::move(about));
    return help;
}

QMenu* addResultMenus(VbForm* form, std::function<void()> exit, const QString& sizeMenuName)
{
    QMenu* file = addMenu(form, "mnuFile", "&File");
    QMenu* trainer = addSubMenu(file, "mnuTesTr", "T&essaro Trainer");
    addItem(trainer, "mnuLM", "&Learn Mode");
    QMenu* linear = addSubMenu(trainer, "mnuCMLin", "&Cert Mode(Linear)");
    addItem(linear, "mnuExamLin", "Exam");
    // Disabling the submenu's own action keeps it from opening, so the items inside need no
    // disabling of their own.
    trainer->menuAction()->setEnabled(false);
    file->addSeparator()->setObjectName("mnuln");
    addItem(file, "mnuExit", "&Exit", std::move(exit));

    QMenu* options = addMenu(form, "mnuOptions", "&Options");
    addItem(options, "mnuSavRes", "&Manage Saved Results", {}, false);
    // Checked but disabled: the tick is shown and a click cannot clear it.
    QAction* user = addItem(options, "mnuUser", "User", {}, false);
    user->setCheckable(true);
    user->setChecked(true);
    addItem(options, "mnuAdminConfig", "Admin", {}, false);
    QMenu* size = addSubMenu(options, sizeMenuName, "Text Si&ze");
    addItem(size, "mnuIncFont", "Increase Font");
    addItem(size, "mnuDecFont", "Decrease Font");
    size->menuAction()->setEnabled(false);
    return options;
}

void ShowAboutModeless()
{
    Forms::show(Forms::get<frmAbout>());
}

}  // namespace TrainerMenus
