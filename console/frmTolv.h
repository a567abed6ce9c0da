#pragma once
// The console's main window: banners, the tabs of installed and downloadable
// exams, the Exit button, the link to the maker's site and the File and Help
// menus. It reopens where it was closed and keeps its controls in proportion.

#include "VbForm.h"

class PictureBox;
class QAction;
class QGroupBox;
class QPushButton;
class QTabWidget;
class VbLabel;
class VbLine;

class frmTolv : public VbForm {
    Q_OBJECT
public:
    frmTolv();

    // Laid-out place and size (outer, twips) and the smallest normal size.
    static constexpr int kLaidOutLeft = 120;
    static constexpr int kLaidOutTop = 750;
    static constexpr int kLaidOutWidth = 12105;
    static constexpr int kLaidOutHeight = 7725;
    static constexpr int kMinWidth = 12345;
    static constexpr int kMinHeight = 8595;

    void cmdExit_Click();
    void mnuExit_Click();
    void mnuView_Click();
    void mnuAbout_Click();
    // The desktop session is ending: the position is kept now, and a close that
    // follows asks nothing.
    void sessionEnding();

    static QString GetDataFolder();

    // Module variables shared by the lists of both tabs.
    int mintExamRows = 0;
    bool CancelButtonPressed = false;

    VbLine* Line2;
    PictureBox* PicBox;
    PictureBox* Picture6;
    PictureBox* PicBox1;
    VbLine* Line1;
    QGroupBox* MainFrame;
    QPushButton* cmdExit;
    QTabWidget* SSTab1;
    VbLabel* lblLink;
    QAction* mnuExit;
    QAction* mnuView;
    QAction* mnuAbout;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;

private:
    void buildMenus();
    void restorePlacement();
    void savePlacement();
    bool askExit();
    bool m_sessionEnding = false;
};
