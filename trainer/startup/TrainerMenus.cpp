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
    if (handler)
        QObject::connect(action, &QAction::triggered, menu, [handler] { runGuarded(handler); });
    return action;
}

QMenu* addHelpMenu(VbForm* form, std::function<void()> about)
{
    QMenu* help = addMenu(form, "mnuHelp", "&Help");
    addItem(help, "mnuContents", "C&ontents", [] { Module1::ShowHelpContents(); });
    addItem(help, "mnuDisclaimer", "&Disclaimer", [] { Module1::ShowDisclaimer(); });
    addItem(help, "mnuAbout", "&About", std::move(about));
    return help;
}

void ShowAboutModeless()
{
    Forms::show(Forms::get<frmAbout>());
}

}  // namespace TrainerMenus
