#pragma once
// Menu building shared by the trainer's windows: named menus and items, and the
// Help menu (Contents, Disclaimer, About) that every main window carries.

#include <QString>
#include <functional>

class QAction;
class QMenu;
class VbForm;

namespace TrainerMenus {

QMenu* addMenu(VbForm* form, const QString& name, const QString& caption);
QMenu* addSubMenu(QMenu* parent, const QString& name, const QString& caption);
QAction* addItem(QMenu* menu, const QString& name, const QString& caption,
                 std::function<void()> handler = {}, bool enabled = true);

// "&Help" with "C&ontents", "&Disclaimer" and "&About"; `about` shows the about
// window the way the calling window does (modeless or modal). The first two
// items carry the names the calling window's design gives them.
QMenu* addHelpMenu(VbForm* form, std::function<void()> about, const QString& contentsName = "mnuContents",
                   const QString& disclaimerName = "mnuDisclaimer");

// The File and Options menus of the result windows (grade, review), where the
// trainer's modes and the options are shown but cannot be used: "&Exit" runs
// `exit`, the Text Size submenu is named `sizeMenuName`. Returns the Options
// menu, to which the window adds its own Print Screen item.
QMenu* addResultMenus(VbForm* form, std::function<void()> exit, const QString& sizeMenuName);

// The about window shown as an ordinary, non-modal window.
void ShowAboutModeless();

}  // namespace TrainerMenus
