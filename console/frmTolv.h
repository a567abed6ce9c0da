#pragma once
// The console's main window: banners, the tabs of installed and downloadable
// exams, the Exit button, the link to the maker's site and the File and Help
// menus. It reopens where it was closed and keeps its controls in proportion.

#include "ControlArray.h"
#include "VbForm.h"

#include <QElapsedTimer>
#include <QMargins>
#include <QRect>
#include <QTimer>
#include <QVector>
#include <optional>

class Connection;
class PictureBox;
class QPushButton;
class VbOptionButton;
class VbScrollBar;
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
    // The window stands where the start placed it, in its frame (or was
    // maximised): the start's placement is complete.
    bool placementSettled() const;

    static QString GetDataFolder();

    // Installed-exam list (first tab).
    static constexpr int kRowPitch = 500;
    static constexpr int kVisibleRows = 6;
    // Room (twips) between a row's Home link and the list's bar.
    static constexpr int kLinkClearance = 60;
    void LoadInstalledExams();
    // The statements of the list's rebuild, which runs on one connection as one
    // unit: a console that fails half-way leaves the last complete list.
    void ClearExamInfo(Connection& db);
    void AddExamInfo(Connection& db, int srNo, const QString& examNum, const QString& examTitle,
                     const QString& installer, const QString& uninstaller, const QString& home);
    void MarkAvailExamInstalled(Connection& db, const QString& examNum);
    void MarkAvailExamNotInstalled(const QString& examNum);
    // The row whose option button is on, after the row check of the clicked
    // row's action; nothing (the message shown) otherwise.
    std::optional<int> GetSelectedExamRow(int clickedRow, const QString& wrongRowText);
    void CmdStart_Click(int index);
    void CmdUninstall_Click(int index);
    void lblHome_Click(int index);
    void lblLink_Click();
    void VScroll1_Change();
    void VScroll1_Scroll();

    // Update check.
    void CmdUpdate_Click(int index);
    static bool CopyURLToFile1(const QString& url, const QString& path);

    // Available-exams list (second tab).
    void LoadAvailExams();
    static QString FileNameFromURL(const QString& link);
    void cmdDownld1_Click(int index);
    void VScroll2_Change();
    void VScroll2_Scroll();
    // Every available row has its controls (a long list gets them after the
    // window shows).
    bool availRowsComplete() const;
    int mintAvailCount = 0;
    QVector<int> mintAvailRowTop;
    // Rows built before the window shows; a longer list builds the rest in
    // pieces of a few milliseconds each while the window answers.
    static constexpr int kAvailRowsBeforeShowing = 200;
    static constexpr int kAvailRowsPerPiece = 50;
    static constexpr int kAvailRowsPerRead = 100;
    static constexpr int kAvailBuildSliceMs = 15;

    // Module variables shared by the lists of both tabs.
    int mintExamRows = 0;
    int mintInstalledCount = 0;
    QVector<int> mintRowTop;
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
    PictureBox* Picture1;
    QGroupBox* GrpHeading;
    VbLabel* lblExamNo;
    VbLabel* lblTitle;
    PictureBox* Picture2;
    ControlArray<VbOptionButton> roExam;
    ControlArray<VbLabel> lblExamName;
    ControlArray<QPushButton> CmdStart;
    ControlArray<QPushButton> CmdUpdate;
    ControlArray<QPushButton> CmdUninstall;
    ControlArray<VbLabel> lblHome;
    VbScrollBar* VScroll1;
    PictureBox* Picture3;
    PictureBox* Picture4;
    VbLabel* lblExamNum1;
    VbLabel* lblExamTitle1;
    PictureBox* Picture5;
    ControlArray<VbOptionButton> roExam1;
    ControlArray<VbLabel> lblExamName1;
    ControlArray<QPushButton> cmdDownld1;
    VbScrollBar* VScroll2;
    QAction* mnuExit;
    QAction* mnuView;
    QAction* mnuAbout;

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildInstalledList(QWidget* page);
    void LoadExamOptions(int n);
    void LoadExamNames(int n);
    void LoadStartButtons(int n);
    void LoadUpdateButtons(int n);
    void LoadUninstallButtons(int n);
    void LoadHomeLinks(int n);
    void hideInstalledRow0();
    void moveRows(int buttonOffset);
    void buildAvailableList(QWidget* page);
    // Build the rows of the available list up to end - 1, reading them first.
    void buildAvailRows(int end);
    void readAvailRows(int end);
    void LoadAvailExamOptions(int first, int end);
    void LoadAvailExamNames(int first, int end);
    void LoadAvailExamButtons(int first, int end);
    void moveAvailRows(int buttonOffset);
    // The window's relayout, the rows of both lists included.
    void relayout();
    void placeRows();
    void placeRows(bool installed, int availFirst, int availEnd);
    void keepLinksClearOfBar();
    void fitBanner();
    void followFocus(QWidget* focused);
    void runDownloadedSetup(int row, const QString& file);
    void restorePlacement();
    void recordDesignLayout(const QRect& minimumFrame);
    QMargins frameMargins() const;
    void applyFrame();
    void watchFrame();
    void watchForFrame();
    void savePlacement();
    void settleClientArea();
    void giveMinimumSize();
    bool askExit();
    bool m_sessionEnding = false;

    // The available-exam rows as read at start, and how many have controls.
    struct AvailRow {
        QString examNum;
        QString examName;
        QString link;
        QString installed;
    };
    QVector<AvailRow> m_availRows;
    int m_availRead = 0;
    QSize m_bannerSize;
    int m_availBuilt = 0;
    bool m_availScrolled = false;  // the rows stand where a scroll put them, not the relayout
    QTimer m_availBuild;

    // The outer frame (twips) the start places, until the window manager's
    // frame is known and the window stands in it.
    std::optional<QRect> m_frame;
    QTimer m_frameWatch;
    QElapsedTimer m_frameClock;
    int m_frameApplied = 0;
    static constexpr int kFrameWatchMs = 20;
    static constexpr int kFrameWaitMs = 3000;    // for the window to be shown at all
    static constexpr int kFrameSettleMs = 300;   // for a frame that comes after the showing
    static constexpr int kFrameAttempts = 3;
};
