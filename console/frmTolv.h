#pragma once
// The console's main window: banners, the tabs of installed and downloadable
// exams, the Exit button, the link to the maker's site and the File and Help
// menus. It reopens where it was closed and keeps its controls in proportion.

#include "ControlArray.h"
#include "ListRows.h"
#include "VbForm.h"

#include <QElapsedTimer>
#include <QMargins>
#include <QRect>
#include <QTimer>
#include <QHash>
#include <QSet>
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
    // Marks every exam of the rebuild installed, in one statement.
    void MarkAvailExamInstalled(Connection& db, const QStringList& examNums);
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
    int mintAvailCount = 0;
    QVector<int> mintAvailRowTop;

    // The row whose option is on in each list, -1 for none. The lists hold
    // controls only for the rows in their view: element i of a row's control
    // arrays exists while row i is in view (row 0, the design's own, always).
    int installedChoice() const { return m_installedChoice; }
    int availChoice() const { return m_availChoice; }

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
    bool focusNextPrevChild(bool next) override;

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
    // False after telling the person: ExamInfo is as it was.
    bool rebuildExamInfo();
    void readInstalledRows();
    void buildAvailableList(QWidget* page);
    struct AvailRow;
    // Row i of the available list, its page read when first needed.
    const AvailRow& availRow(int i) const;
    void readAvailPage(int page) const;
    // The first row that can be downloaded; -1 when there is none.
    int firstOfferedRow() const;
    void LoadAvailExamOptions(int n);
    void LoadAvailExamNames(int n);
    void LoadAvailExamButtons(int n);
    void moveAvailRows(int buttonOffset);
    // The window's relayout, the rows of both lists included.
    void relayout();
    void keepLinksClearOfBar();
    void keepLinkClearOfBar(VbLabel* home);

    // Rows in view. Where the rows stand: at their relaid-out places, or where
    // the bar's last Change or Scroll put them.
    enum class RowPlacement { Relaid, Changed, Dragged };
    // Controls for the rows in view, none for the others; the row with the
    // focus keeps its own.
    void showInstalledRows();
    void showAvailRows();
    // Gives row i (> 0) its controls and content; row 0 (i = 0): wires the
    // design's own controls once.
    void wireInstalledRow(int i);
    void wireAvailRow(int i);
    void placeInstalledRow(int i);
    void placeAvailRow(int i);
    QList<QWidget*> installedRowControls(int i) const;
    QList<QWidget*> availRowControls(int i) const;
    // The last relayout's scale in percent (width, height); nothing before
    // the first relayout.
    std::optional<QSize> relayoutScale() const;
    ListRows::Band rowBand(bool installed) const;
    int focusedRow(const QWidget* list) const;
    void noteChoice(int& choice, const QWidget* option, bool on);
    // Scrolls a list until the row shows whole.
    void showRowWhole(bool installed, int row);
    // An arrow key, Home or End on an option button; false for other keys.
    bool moveChoice(VbOptionButton* from, int key, Qt::KeyboardModifiers modifiers);
    struct TabTarget {
        QWidget* control = nullptr;
        PictureBox* list = nullptr;
        std::optional<ListRows::Stop> stop;
    };
    bool moveTabFocus(bool next);
    TabTarget tabTarget(QWidget* from, bool next, const QWidget* leaving) const;
    std::optional<ListRows::Stop> nextTabStop(bool installed, std::optional<ListRows::Stop> from, bool next) const;
    int rowColumn(bool installed, const QWidget* control) const;
    void focusTabStop(bool installed, const ListRows::Stop& stop);
    void fitBanner();
    void followFocus(QWidget* focused);
    void runDownloadedSetup(int row, const QString& file);
    void restorePlacement();
    void recordDesignLayout(const QRect& minimumFrame);
    QMargins frameMargins() const;
    // The smallest outer size (twips) of the normal window on its screen.
    QSize minimumFrame() const;
    void applyFrame();
    void watchFrame();
    void watchForFrame();
    void savePlacement();
    void settleClientArea();
    void giveMinimumSize();
    bool askExit();
    bool m_sessionEnding = false;

    // The rows of both lists as read at start.
    struct InstalledRow {
        QString examNum;
        QString examTitle;
    };
    QVector<InstalledRow> m_installedRows;
    struct AvailRow {
        QString examNum;
        QString examName;
        bool offered = false;
    };
    static constexpr int kAvailRowsPerRead = 256;
    mutable QHash<int, QVector<AvailRow>> m_availPages;
    QSet<QString> m_notInstalledSince;  // exam numbers (case folded) uninstalled in this run
    int m_installedChoice = -1;
    int m_availChoice = -1;
    RowPlacement m_installedPlacement = RowPlacement::Relaid;
    RowPlacement m_availPlacement = RowPlacement::Relaid;
    bool m_binding = false;  // controls are being handed to other rows
    QSize m_bannerSize;

    // The outer frame (twips) the start places, until the window manager's
    // frame is known and the window stands in it.
    std::optional<QRect> m_frame;
    mutable QMargins m_knownFrame;
    QTimer m_frameWatch;
    QElapsedTimer m_frameClock;
    int m_frameApplied = 0;
    static constexpr int kFrameWatchMs = 20;
    static constexpr int kFrameWaitMs = 3000;    // for the window to be shown at all
    static constexpr int kFrameSettleMs = 300;   // for a frame that comes after the showing
    static constexpr int kFrameAttempts = 3;
};
