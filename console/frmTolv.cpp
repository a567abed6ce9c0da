#include "frmTolv.h"

#include "ConsoleArt.h"
#include "ExamScan.h"
#include "FileVersion.h"
#include "UpdateCheck.h"
#include "frmDownload.h"
#include "LinkService.h"
#include "Processes.h"
#include "ShellAndWait.h"
#include "Controls.h"
#include "EventGuard.h"
#include "Fonts.h"
#include "Forms.h"
#include "FailureMessage.h"
#include "Help.h"
#include "MessageBox.h"
#include "FormRelayout.h"
#include "PictureBox.h"
#include "Twips.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbLine.h"
#include "VbOptionButton.h"
#include "VbScrollBar.h"
#include "WindowPlacement.h"
#include "frmAbout.h"
#include "modGlobals.h"
#include "modresize.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLayout>
#include <QResizeEvent>
#include <QKeyEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QShowEvent>
#include <QWindow>
#include <QRegularExpression>
#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QEvent>
#include <QTabWidget>
#include <memory>

namespace {

constexpr const char* kExitPrompt = "Do you want to exit the application?";
constexpr const char* kExitTitle = "Exit Application";

// The Tab stops of a row of each list, in their order; focusTabStop names
// the same controls.
const QStringList kInstalledStops = {"roExam", "CmdStart", "CmdUpdate", "CmdUninstall", "lblHome"};
const QStringList kAvailStops = {"roExam1", "cmdDownld1"};

constexpr int kBannerTop = 200;
constexpr int kBannerHeight = 1260;
constexpr int kBannerSplit = 6000;
constexpr int kBannerRightWidth = 6135;

// Rows of the installed-exam list, in Picture2.
constexpr int kListHeight = 3615;
constexpr int kOptionHeight = 495;
constexpr int kButtonRaise = 100;  // buttons stand higher after a Change than while dragging
constexpr int kScrollPerRow = 300;

// Rows of the available-exams list, in Picture5.
constexpr int kAvailListHeight = 3735;
constexpr int kAvailLabelOffset = 60;
constexpr int kAvailChangeButtonOffset = 10;
constexpr int kAvailDragButtonOffset = 100;  // 100, not 10, while the thumb is dragged

constexpr const char* kNoExamText = "Please Select an exam";
constexpr const char* kNoExamTitle = "No Exam Selected";
constexpr const char* kInvalidTitle = "Invalid Selection";
constexpr const char* kOfflineTitle = "No Internet Connection";

QFont listFont()
{
    return Fonts::designFont("Microsoft Sans Serif", 9.75);
}

// The `URL=` of an internet shortcut's [InternetShortcut] section.
QUrl shortcutAddress(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inSection = false;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split('\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith('[')) {
            inSection = line.compare("[InternetShortcut]", Qt::CaseInsensitive) == 0;
        } else if (inSection && line.startsWith("URL=", Qt::CaseInsensitive)) {
            return QUrl(line.mid(4).trimmed(), QUrl::StrictMode);
        }
    }
    return {};
}

// A list's scroll range: n x 300, or more where that leaves the last row out
// of reach (from 20 rows on). The list is drawn at its relaid-out height while
// a scroll moves the rows by unscaled twips, so the range follows the height
// the list has now. Row tops pass 16 bits from the 67th row, so the range is
// set past the bar's 16-bit bound.
void setListScrollMax(VbScrollBar* bar, int rows, int firstTop, int listHeight)
{
    const int lastTop = firstTop + frmTolv::kRowPitch * (rows - 1);
    bar->setMaximum(qMax(rows * kScrollPerRow, lastTop + kOptionHeight - listHeight));
}

// The height (twips) of a list that shows: its own, or what its holder leaves of it.
int shownHeight(const QWidget* list)
{
    const QWidget* holder = list->parentWidget();
    const int pixels = holder ? qMin(list->height(), holder->height() - list->y()) : list->height();
    return Twips::fromPixels(qMax(0, pixels));
}

// The hourglass for the length of an action.
class WaitPointer {
public:
    WaitPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitPointer() { QGuiApplication::restoreOverrideCursor(); }
};

}  // namespace

frmTolv::frmTolv() : VbForm("frmTolv")
{
    setCaption("Tolvern Console");
    setWindowIcon(ConsoleArt::programIcon());
    setFont(Fonts::designFont("Book Antiqua", 9.75));
    QWidget* c = client();
    const QColor shadow = palette().color(QPalette::Dark);

    Line2 = new VbLine(c);
    Controls::declare(Line2, "Line2");
    Line2->setBorderWidth(2);
    Line2->setEnds(0, 120, 12720, 120);
    Line2->setBorderColor(shadow);

    const QPixmap banner = ConsoleArt::banner(Twips::toPixels(kBannerSplit + kBannerRightWidth),
                                              Twips::toPixels(kBannerHeight));
    PicBox = Controls::make<PictureBox>(c, "PicBox", 0, kBannerTop, kBannerSplit, kBannerHeight);
    VbColor::setBackColor(PicBox, VbColor::vbWindowBackground);
    PicBox->setPicture(banner.copy(0, 0, Twips::toPixels(kBannerSplit), banner.height()));
    Picture6 = Controls::make<PictureBox>(PicBox, "Picture6", 6120, 0, 15, 1455);
    PicBox1 = Controls::make<PictureBox>(c, "PicBox1", kBannerSplit, kBannerTop, kBannerRightWidth, kBannerHeight);
    PicBox1->setPicture(banner.copy(Twips::toPixels(kBannerSplit), 0, Twips::toPixels(kBannerRightWidth),
                                    banner.height()));

    Line1 = new VbLine(c);
    Controls::declare(Line1, "Line1");
    Line1->setBorderWidth(2);
    Line1->setEnds(0, 1560, 12120, 1560);
    Line1->setBorderColor(shadow);

    const QFont sans = Fonts::designFont("Microsoft Sans Serif", 9.75);
    MainFrame = Controls::make<QGroupBox>(c, "MainFrame", 120, 1680, 11895, 6000);
    MainFrame->setFont(sans);

    cmdExit = Controls::make<QPushButton>(MainFrame, "cmdExit", 9240, 5450, 2535, 495);
    cmdExit->setText("&Exit Application");
    cmdExit->setFont(sans);
    connect(cmdExit, &QPushButton::clicked, this, guarded(this, &frmTolv::cmdExit_Click));

    SSTab1 = Controls::make<QTabWidget>(MainFrame, "SSTab1", 120, 480, 11655, 4935);
    SSTab1->setFont(sans);
    auto* tab0 = new QWidget;
    tab0->setObjectName("SSTab1_tab0");
    auto* tab1 = new QWidget;
    tab1->setObjectName("SSTab1_tab1");
    SSTab1->addTab(tab0, "Practice Exams currently Installed On Your System");
    SSTab1->addTab(tab1, "Practice exams available for download");
    // Each list picture fills its page; the tab widget sizes its pages only
    // once it is laid out, after the window's relayout has run.
    tab0->installEventFilter(this);
    tab1->installEventFilter(this);

    lblLink = Controls::make<VbLabel>(MainFrame, "lblLink", 8460, 240, 3000, 195);
    lblLink->setFont(Fonts::designFont("MS Sans Serif", 8.25, false, true));
    lblLink->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblLink->setAutoSize(true);
    lblLink->setCaption("Check for any new exam title on the website");
    VbColor::setForeColor(lblLink, 0x80000000u | 0x0D);
    lblLink->setKeyboardLink(true);
    connect(lblLink, &VbLabel::Click, this, guarded(this, &frmTolv::lblLink_Click));

    buildInstalledList(tab0);
    buildAvailableList(tab1);

    buildMenus();

    // A screen too small for the design shows the window's content in part,
    // with scroll bars; the content itself never shrinks below the design.
    auto* scroller = new QScrollArea;
    scroller->setObjectName("frmTolv_scroller");
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    // A holder only: a click on a control that takes no focus leaves the
    // focus where it was, as it did without it.
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidget(takeCentralWidget());
    setCentralWidget(scroller);
    client()->installEventFilter(this);

    // The window opens where it was laid out, not where the desktop would put it.
    setAttribute(Qt::WA_Moved);
    move(Twips::toPixels(kLaidOutLeft), Twips::toPixels(kLaidOutTop));
    resize(Twips::toPixels(kLaidOutWidth), Twips::toPixels(kLaidOutHeight));

    m_frameWatch.setInterval(kFrameWatchMs);
    connect(&m_frameWatch, &QTimer::timeout, this, [this] { watchFrame(); });

    connect(qApp, &QGuiApplication::commitDataRequest, this, [this] { sessionEnding(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { followFocus(now); });
}

void frmTolv::buildInstalledList(QWidget* page)
{
    const QFont font = listFont();
    // Qt's tab bar sits above the page, so the picture starts at the page's top.
    Picture1 = Controls::make<PictureBox>(page, "Picture1", 0, 0, 11655, 4575);
    VbColor::setBackColor(Picture1, VbColor::vbWindowBackground);

    GrpHeading = Controls::make<QGroupBox>(Picture1, "GrpHeading", 120, 0, 11415, 735);
    VbColor::setBackColor(GrpHeading, VbColor::vbWhite);
    QFont bold = font;
    bold.setBold(true);
    auto heading = [&](const QString& name, int left, int top, int width, const QString& caption) {
        auto* l = Controls::make<VbLabel>(GrpHeading, name, left, top, width, 255);
        l->setFont(bold);
        VbColor::setBackColor(l, VbColor::vbWhite);
        l->setCaption(caption);
        return l;
    };
    lblExamNo = heading("lblExamNo", 120, 335, 1335, "Exam #");
    lblTitle = heading("lblTitle", 1920, 330, 2000, "Practice Exam Title");
    lblTitle->setAutoSize(true);

    Picture2 = Controls::make<PictureBox>(Picture1, "Picture2", 120, 840, 11415, kListHeight);
    VbColor::setBackColor(Picture2, VbColor::vbWindowBackground);

    auto* option = Controls::make<VbOptionButton>(Picture2, "roExam", 120, 150, 1455, kOptionHeight);
    option->setFont(font);
    roExam.setTemplate(option);

    auto* name = Controls::make<VbLabel>(Picture2, "lblExamName", 1920, 240, 3360, 255);
    name->setFont(font);
    lblExamName.setTemplate(name);

    auto button = [&](ControlArray<QPushButton>& array, const QString& objectName, int left, int width,
                      const QString& caption, const QString& tip) {
        auto* b = Controls::makeButton(Picture2, objectName, caption, left, 150, width);
        b->setFont(font);
        b->setToolTip(tip);
        array.setTemplate(b);
    };
    button(CmdStart, "CmdStart", 5880, 1335, "Start Exam", "Click to start the selected  practice exam");
    button(CmdUpdate, "CmdUpdate", 7320, 1575, "Check Updates", "Click to check updates for selected practice exam");
    button(CmdUninstall, "CmdUninstall", 9000, 1215, "Uninstall",
           "Click to permanently remove the selected practice exam from your computer");

    auto* home = Controls::make<VbLabel>(Picture2, "lblHome", 10650, 240, 75, 240);
    QFont underlined = font;
    underlined.setUnderline(true);
    home->setFont(underlined);
    // Centred across, as designed; its text stands at its top, as the row's
    // title does, so that the two are level whatever height the row's
    // placing gives the link.
    home->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    home->setAutoSize(true);
    home->setCaption("Home");
    home->setToolTip("Click to visit the web page of selected practice test ");
    lblHome.setTemplate(home);

    VScroll1 = new VbScrollBar(Qt::Vertical, Picture2);
    Controls::declare(VScroll1, "VScroll1");
    Twips::setGeometry(VScroll1, 11040, 0, 345, kListHeight);
    VScroll1->setScrollEvents(true);
    VScroll1->setMax(500);
    VScroll1->setSmallChange(150);
    VScroll1->setLargeChange(150);
    VScroll1->setVisible(false);
    connect(VScroll1, &VbScrollBar::Change, this, guarded(this, &frmTolv::VScroll1_Change));
    connect(VScroll1, &VbScrollBar::Scroll, this, guarded(this, &frmTolv::VScroll1_Scroll));
    wireInstalledRow(0);
}

void frmTolv::buildMenus()
{
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("mnuFile");
    file->setProperty(Controls::kIndexProperty, 0);
    mnuExit = file->addAction("&Exit");
    mnuExit->setObjectName("mnuExit");
    connect(mnuExit, &QAction::triggered, this, guarded(this, &frmTolv::mnuExit_Click));

    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("mnuHelp");
    mnuView = help->addAction("&View Help");
    mnuView->setObjectName("mnuView");
    connect(mnuView, &QAction::triggered, this, guarded(this, &frmTolv::mnuView_Click));
    mnuAbout = help->addAction("A&bout Tolvern Console");
    mnuAbout->setObjectName("mnuAbout");
    connect(mnuAbout, &QAction::triggered, this, guarded(this, &frmTolv::mnuAbout_Click));
}

QString frmTolv::GetDataFolder()
{
    return modGlobals::GetDataFolder();
}

void frmTolv::Form_Load()
{
    mintExamRows = 0;
    VbColor::setForeColor(lblLink, 0x00FF0000u);
    lblLink->setCursor(ConsoleArt::linkPointer());
    // A fault in a list is reported; the window still opens.
    runGuarded([this] { LoadInstalledExams(); });
    runGuarded([this] { LoadAvailExams(); });
    restorePlacement();
}

// --- Installed-exam list -----------------------------------------------------

namespace {

constexpr const char* kRetryStart = "start the console again";
constexpr const char* kLastListShown = " Until then the list shows the exams found at the last complete start.";
constexpr const char* kExamDatabase = "the console's exam list";

// The element of a control array standing for row `row`, loaded (or taken
// back from the rows that left the view) when it has none; `firstTime` wires
// a control the array has just made.
QString examInfoText(modGlobals::ExamDb& db, const QString& columns, const QString& column, int row)
{
    Recordset rs = db.OpenRecordset("Select " + columns + " From ExamInfo Where SrNo=" + QString::number(row));
    return rs.Eof() ? QString() : rs.Fields(column).toString();
}

template <class W, class Wire>
W* rowControl(ControlArray<W>& array, int row, Wire firstTime)
{
    if (array.exists(row))
        return array(row);
    W* w = array.load(row);
    if (!w->property("rowWired").toBool()) {
        w->setProperty("rowWired", true);
        firstTime(w);
    }
    return w;
}

}  // namespace

void frmTolv::LoadInstalledExams()
{
    mintInstalledCount = 0;
    m_installedChoice = -1;
    // A rebuild that fails changes nothing: the list of the last complete one
    // is shown, and every row shown has its exam.
    const bool rebuilt = rebuildExamInfo();
    try {
        readInstalledRows();
    } catch (const DbError&) {
        if (rebuilt)
            throw;
        m_installedRows.clear();  // told already: one message for one start
    }
    const int n = int(m_installedRows.size());
    mintInstalledCount = n;
    mintRowTop = QVector<int>(n + 1, 0);
    if (n > kVisibleRows) {
        setListScrollMax(VScroll1, n, Twips::top(roExam(0)), kListHeight);
        VScroll1->setVisible(true);
    }
    if (n > 0) {
        LoadExamOptions(n);
        LoadExamNames(n);
        LoadStartButtons(n);
        LoadUpdateButtons(n);
        LoadUninstallButtons(n);
        LoadHomeLinks(n);
        showInstalledRows();
    } else {
        hideInstalledRow0();
    }
}

bool frmTolv::rebuildExamInfo()
{
    const QString dataFile = GetDataFolder() + '/' + ExamScan::kDataFile;
    const QString shownFile = QDir::toNativeSeparators(dataFile);
    QList<ExamScan::ExamRow> rows;
    const QStringList lines = ExamScan::ScanLines(modGlobals::ProgramFolder());
    if (const auto fault = ExamScan::WriteDataFile(dataFile, lines)) {
        MsgBox(FailureMessage::Compose("The installed exams could not be listed in " + shownFile,
                                       FailureMessage::Source::System, fault->number, fault->description,
                                       kRetryStart) +
                   kLastListShown,
               vbOKOnly | vbExclamation);
        return false;
    }
    QFile file(dataFile);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        MsgBox(FailureMessage::Compose("The installed exams could not be read back from " + shownFile,
                                       FailureMessage::Source::System, errno ? errno : int(file.error()),
                                       file.errorString(), kRetryStart) +
                   kLastListShown,
               vbOKOnly | vbExclamation);
        return false;
    }
    rows = ExamScan::ReadRows(QString::fromUtf8(file.readAll()));
    file.close();

    try {
        modGlobals::ExamDb db;
        Connection::Batch rebuild(db);
        ClearExamInfo(db);
        QStringList numbers;
        for (int i = 0; i < rows.size(); ++i) {
            const ExamScan::ExamRow& row = rows[i];
            AddExamInfo(db, i, row.examNum, row.examTitle, row.installer, row.uninstaller, row.home);
            numbers << row.examNum.trimmed();
        }
        MarkAvailExamInstalled(db, numbers);
        rebuild.commit();
    } catch (const DbError& e) {
        MsgBox(FailureMessage::Compose("The installed exams could not be saved in " +
                                           QDir::toNativeSeparators(modGlobals::DatabasePath()),
                                       FailureMessage::Source::Database, e.number, e.description, kRetryStart,
                                       kExamDatabase) +
                   kLastListShown,
               vbOKOnly | vbExclamation);
        return false;
    }
    mintExamRows = int(rows.size());
    return true;
}

void frmTolv::readInstalledRows()
{
    // Row i shows the table row whose SrNo is i; the list ends before the
    // first number without a row, so that no row is shown without its exam.
    QMap<int, InstalledRow> bySrNo;
    {
        modGlobals::ExamDb db;
        Recordset rs = db.OpenRecordset("Select SrNo,ExamNum,ExamTitle From ExamInfo");
        for (; !rs.Eof(); rs.MoveNext()) {
            bool whole = false;
            const int i = rs.Fields(0).toInt(&whole);
            if (whole && i >= 0 && !bySrNo.contains(i))
                bySrNo.insert(i, {rs.Fields(1).toString(), rs.Fields(2).toString()});
        }
    }
    m_installedRows.clear();
    for (auto it = bySrNo.cbegin(); it != bySrNo.cend() && it.key() == m_installedRows.size(); ++it)
        m_installedRows.append(it.value());
}

void frmTolv::ClearExamInfo(Connection& db)
{
    db.Execute("Delete From ExamInfo");
}

void frmTolv::AddExamInfo(Connection& db, int srNo, const QString& examNum, const QString& examTitle,
                          const QString& installer, const QString& uninstaller, const QString& home)
{
    db.Execute("INSERT INTO ExamInfo (SrNo, ExamNum, ExamTitle, Installer, Uninstaller, Home) "
               "VALUES (?, ?, ?, ?, ?, ?)",
               {srNo, examNum, examTitle, installer, uninstaller, home});
}

void frmTolv::MarkAvailExamInstalled(Connection& db, const QStringList& examNums)
{
    // One statement for all of them: a statement per exam scanned the
    // available exams once for each installed one. The numbers travel as one
    // parameter, a JSON array of texts.
    if (examNums.isEmpty())
        return;
    db.Execute("UPDATE AvailExams SET Installed = 'Yes' WHERE ExamNum IN (SELECT value FROM json_each(?))",
               {QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(examNums)).toJson(QJsonDocument::Compact))});
}

void frmTolv::MarkAvailExamNotInstalled(const QString& examNum)
{
    modGlobals::ExamDb db;
    db.Execute("UPDATE AvailExams SET Installed = 'NO' WHERE ExamNum = ?", {examNum});
    // The list of available exams shows the change at the next start.
    m_notInstalledSince.insert(examNum.toCaseFolded());
}

void frmTolv::LoadExamOptions(int n)
{
    roExam(0)->setText(m_installedRows.value(0).examNum);
    const int top = Twips::top(roExam(0));
    for (int i = 0; i < n; ++i)
        mintRowTop[i] = top + kRowPitch * i;
    roExam(0)->setValue(true);
    m_installedChoice = 0;
}

void frmTolv::LoadExamNames(int n)
{
    Q_UNUSED(n);
    lblExamName(0)->setCaption(ExamScan::GetDisplayTitle(m_installedRows.value(0).examTitle));
}

void frmTolv::LoadStartButtons(int n)
{
    Q_UNUSED(n);
    CmdStart(0)->setText("Start Exam");
}

void frmTolv::LoadUpdateButtons(int n)
{
    Q_UNUSED(n);
    CmdUpdate(0)->setText("Check Updates");
}

void frmTolv::LoadUninstallButtons(int n)
{
    Q_UNUSED(n);
    CmdUninstall(0)->setText("Uninstall");
}

void frmTolv::LoadHomeLinks(int n)
{
    Q_UNUSED(n);
    lblHome(0)->setCaption("Home");
    VbColor::setForeColor(lblHome(0), 0x00FF0000u);
    lblHome(0)->setCursor(ConsoleArt::linkPointer());
}

void frmTolv::wireInstalledRow(int i)
{
    auto wireOption = [this](VbOptionButton* o) {
        o->installEventFilter(this);
        connect(o, &QRadioButton::toggled, this, [this, o](bool on) { noteChoice(m_installedChoice, o, on); });
    };
    auto wireButton = [this](QPushButton* b, void (frmTolv::*handler)(int)) {
        connect(b, &QPushButton::clicked, this,
                [this, b, handler] { runGuarded([&] { (this->*handler)(Controls::indexOf(b)); }); });
    };
    auto wireHome = [this](VbLabel* l) {
        l->setKeyboardLink(true);
        connect(l, &VbLabel::Click, this, [this, l] { runGuarded([&] { lblHome_Click(Controls::indexOf(l)); }); });
    };
    if (i == 0) {
        wireOption(roExam(0));
        wireButton(CmdStart(0), &frmTolv::CmdStart_Click);
        wireButton(CmdUpdate(0), &frmTolv::CmdUpdate_Click);
        wireButton(CmdUninstall(0), &frmTolv::CmdUninstall_Click);
        wireHome(lblHome(0));
        return;
    }
    const InstalledRow& row = m_installedRows[i];
    const QScopedValueRollback binding(m_binding, true);
    VbOptionButton* option = rowControl(roExam, i, wireOption);
    option->setText(row.examNum);
    option->setValue(i == m_installedChoice);
    rowControl(lblExamName, i, [](VbLabel*) {})->setCaption(ExamScan::GetDisplayTitle(row.examTitle));
    QPushButton* start = rowControl(CmdStart, i, [&](QPushButton* b) { wireButton(b, &frmTolv::CmdStart_Click); });
    start->setText("Start Exam");
    start->setToolTip("Click to start the practice exam");
    rowControl(CmdUpdate, i, [&](QPushButton* b) { wireButton(b, &frmTolv::CmdUpdate_Click); })->setText("Check Updates");
    rowControl(CmdUninstall, i, [&](QPushButton* b) { wireButton(b, &frmTolv::CmdUninstall_Click); })->setText("Uninstall");
    VbLabel* home = rowControl(lblHome, i, wireHome);
    home->setCaption("Home");
    placeInstalledRow(i);
    for (QWidget* w : installedRowControls(i))
        w->setVisible(true);
}

QList<QWidget*> frmTolv::installedRowControls(int i) const
{
    return {roExam(i), lblExamName(i), CmdStart(i), CmdUpdate(i), CmdUninstall(i), lblHome(i)};
}

void frmTolv::hideInstalledRow0()
{
    roExam(0)->setVisible(false);
    lblExamName(0)->setVisible(false);
    CmdStart(0)->setVisible(false);
    CmdUpdate(0)->setVisible(false);
    CmdUninstall(0)->setVisible(false);
    lblHome(0)->setVisible(false);
}

void frmTolv::moveRows(int buttonOffset)
{
    m_installedPlacement = buttonOffset == kButtonRaise ? RowPlacement::Changed : RowPlacement::Dragged;
    if (mintInstalledCount > 0)
        placeInstalledRow(0);
    showInstalledRows();
}

void frmTolv::VScroll1_Change()
{
    moveRows(kButtonRaise);
}

void frmTolv::VScroll1_Scroll()
{
    moveRows(0);
}

void frmTolv::followFocus(QWidget* focused)
{
    // The keyboard reaches rows the list does not show (Tab, the arrow keys
    // among the option buttons): the list scrolls until the control with the
    // focus shows whole, as little as it takes.
    const std::pair<PictureBox*, VbScrollBar*> lists[] = {{Picture2, VScroll1}, {Picture5, VScroll2}};
    for (const auto& [list, bar] : lists) {
        if (!focused || focused == bar || !list->isAncestorOf(focused) || bar->isHidden())
            continue;
        // The rows move by the bar's twips; a relayout may have put them at
        // scaled places, so the step is checked once more where they land.
        for (int pass = 0; pass < 2; ++pass) {
            const int top = Twips::fromPixels(focused->mapTo(list, QPoint(0, 0)).y());
            const int bottom = top + Twips::fromPixels(focused->height());
            const int room = shownHeight(list);
            int v = bar->Value();
            if (bottom > room)
                v += bottom - room;
            if (top - (v - bar->Value()) < 0)
                v += top - (v - bar->Value());
            v = qBound(bar->Min(), v, bar->Max());
            if (v == bar->Value())
                break;
            bar->setValue(v);
        }
    }
}

std::optional<int> frmTolv::GetSelectedExamRow(int clickedRow, const QString& wrongRowText)
{
    std::optional<int> selected;
    if (m_installedChoice >= 0 && m_installedChoice < mintInstalledCount)
        selected = m_installedChoice;
    if (!selected) {
        MsgBox(kNoExamText, vbInformation, kNoExamTitle);
        return std::nullopt;
    }
    if (*selected != clickedRow) {
        MsgBox(wrongRowText, vbInformation, kInvalidTitle);
        return std::nullopt;
    }
    return selected;
}

void frmTolv::CmdStart_Click(int index)
{
    const auto row = GetSelectedExamRow(index, "Please select 'Start Exam' Button of selected exam");
    if (!row)
        return;
    try {
        QString installer;
        QString examNum;
        {
            modGlobals::ExamDb db;
            Recordset rs = db.OpenRecordset("Select Installer,ExamNum,ExamTitle From ExamInfo Where SrNo=" +
                                            QString::number(*row));
            installer = rs.Fields("Installer").toString();
            examNum = rs.Fields("ExamNum").toString();
        }
        modGlobals::ExamDb db;
        Recordset rs = db.OpenRecordset("SELECT FolderName, ExeName FROM FolderInfo WHERE ExamNumber = ?",
                                        {examNum.trimmed()});
        const QString trainer = QDir::cleanPath(
            (ExamScan::GetFolderPart(installer.trimmed()) + rs.Fields("FolderName").toString() + '/' +
             rs.Fields("ExeName").toString())
                .trimmed());
        if (const auto error = ProcessService::current().startDetached(trainer)) {
            ReportError(error->number, error->description, "Start Exam");
            return;
        }
    } catch (const DbError& e) {
        ReportError(e.number, e.description, "Start Exam");
        return;
    }
    Forms::unload(this);
}

void frmTolv::CmdUninstall_Click(int index)
{
    const auto row = GetSelectedExamRow(index, "Please select 'UnInstall' Button of selected exam");
    if (!row)
        return;
    QString examNum;
    QString uninstaller;
    {
        modGlobals::ExamDb db;
        Recordset rs =
            db.OpenRecordset("Select ExamNum,UnInstaller From ExamInfo Where SrNo=" + QString::number(*row));
        if (rs.Eof())
            return;
        examNum = rs.Fields("ExamNum").toString();
        uninstaller = rs.Fields("UnInstaller").toString();
    }
    hide();
    const auto error = ShellAndWait(uninstaller.trimmed(), 0);
    Forms::show(*this);
    if (error) {
        ReportError(error->number, error->description, "Uninstall");
        return;
    }
    MarkAvailExamNotInstalled(examNum.trimmed());
}

void frmTolv::lblHome_Click(int index)
{
    const auto row = GetSelectedExamRow(index, "Please select 'Home' link of selected exam");
    if (!row)
        return;
    const WaitPointer hourglass;
    if (!LinkService::current().isOnline()) {
        MsgBox("Please Check your internet connection", vbInformation, kOfflineTitle);
        return;
    }
    QString home;
    {
        modGlobals::ExamDb db;
        home = examInfoText(db, "Home", "Home", *row);
    }
    const QUrl url = shortcutAddress(home.trimmed());
    if (isWebAddress(url))
        LinkService::current().openUrl(url);
}

void frmTolv::lblLink_Click()
{
    if (!LinkService::current().isOnline()) {
        MsgBox("Please check your internet connection", vbInformation, kOfflineTitle);
        return;
    }
    const WaitPointer hourglass;
    QString site = modGlobals::Setting("Links/WebSite").trimmed();
    if (!site.isEmpty() && !site.contains(QRegularExpression("^[A-Za-z][A-Za-z0-9+.-]*://")))
        site = "https://" + site;
    const QUrl url(site, QUrl::StrictMode);
    if (isWebAddress(url))
        LinkService::current().openUrl(url);
}

void frmTolv::restorePlacement()
{
    // The platform window, so that what the window system knows of the frame
    // before the window is shown is known.
    winId();
    const QRect laidOut = WindowPlacement::grownToMinimum(
        QRect(kLaidOutLeft, kLaidOutTop, kLaidOutWidth, kLaidOutHeight), kMinWidth, kMinHeight);
    recordDesignLayout(laidOut);
    const std::unique_ptr<QSettings> store(WindowPlacement::openStore());
    const WindowPlacement::Restore r = WindowPlacement::read(*store);
    // A first start grows to the minimum at its laid-out place; so does the
    // normal size under a maximised start. A frame that lies partly off the
    // screens (a smaller screen now, an earlier build's title bar above the
    // top, the laid-out place on a screen shorter than the design) comes back
    // whole onto one, never larger than its free area.
    m_frame = WindowPlacement::fittedToScreens(
        WindowPlacement::grownToMinimum(r.kind == WindowPlacement::Restore::Place ? r.outerTwips : laidOut,
                                        kMinWidth, kMinHeight),
        WindowPlacement::availableAreas(), kMinWidth, kMinHeight);
    applyFrame();
    if (r.kind == WindowPlacement::Restore::Maximise) {
        setWindowStateValue(vbMaximized);
        settleClientArea();
        relayout();
    }
}

void frmTolv::recordDesignLayout(const QRect& minimumFrame)
{
    // The relayout scales from the size it first sees. Every start shows it the
    // inner size of the smallest normal window, the size a first start grows
    // to, so starts in the normal and the maximised state, at any size, scale
    // alike.
    resize(WindowPlacement::innerFor(minimumFrame, frameMargins()).size());
    settleClientArea();
    relayout();
}

QMargins frmTolv::frameMargins() const
{
    // A window system forgets the frame while the window is hidden and learns
    // it again some time after the next showing; until then the frame last
    // seen holds, or a window at its minimum would grow by the frame at every
    // hide and show.
    const QWindow* handle = windowHandle();
    const QMargins now = handle ? handle->frameMargins() : QMargins();
    if (!now.isNull())
        m_knownFrame = now;
    return now.isNull() ? m_knownFrame : now;
}

QSize frmTolv::minimumFrame() const
{
    const QRect frame = m_frame && !isVisible() ? *m_frame : QRect(Left(), Top(), Width(), Height());
    return WindowPlacement::minimumWithin(kMinWidth, kMinHeight,
                                          WindowPlacement::areaOf(frame, WindowPlacement::availableAreas()));
}

void frmTolv::applyFrame()
{
    if (!m_frame || WindowState() != vbNormal)
        return;
    setGeometry(WindowPlacement::innerFor(*m_frame, frameMargins()));
    if (!isVisible())
        settleClientArea();
}

void frmTolv::showEvent(QShowEvent* event)
{
    VbForm::showEvent(event);
    giveMinimumSize();
    watchForFrame();
}

void frmTolv::moveEvent(QMoveEvent* event)
{
    VbForm::moveEvent(event);
    // The window manager's frame, and with it the inner minimum, is known
    // once it has placed the window.
    if (isVisible())
        giveMinimumSize();
}

void frmTolv::watchFrame()
{
    giveMinimumSize();
    // The window manager frames a window after it is shown; until then the
    // window system knows no margins, and the frame stands off by them.
    const QWindow* handle = windowHandle();
    const bool exposed = handle && handle->isExposed();
    if (exposed && WindowState() == vbNormal) {
        const QRect want = WindowPlacement::innerFor(*m_frame, frameMargins());
        if (geometry() != want && m_frameApplied < kFrameAttempts) {
            ++m_frameApplied;
            applyFrame();
            m_frameClock.start();
            return;
        }
    }
    if (exposed && m_frameClock.elapsed() < kFrameSettleMs)
        return;
    if (!exposed && m_frameClock.elapsed() < kFrameWaitMs)
        return;
    m_frameWatch.stop();
    // A window started maximised takes its normal place when it is first
    // restored, by then in its frame.
    if (WindowState() == vbNormal)
        m_frame.reset();
}

void frmTolv::watchForFrame()
{
    if (!m_frame || m_frameWatch.isActive())
        return;
    m_frameClock.start();
    m_frameApplied = 0;
    m_frameWatch.start();
}

bool frmTolv::placementSettled() const
{
    return !m_frameWatch.isActive();
}

void frmTolv::settleClientArea()
{
    // The client area follows a new window size only when the window system
    // reports it back; the relayout must see the size just set, as the resize
    // event that a size change raises at once would show it.
    QResizeEvent resized(size(), size());
    QCoreApplication::sendEvent(this, &resized);
}

void frmTolv::giveMinimumSize()
{
    // An interactive resize is the window manager's: only a minimum it knows
    // of holds while the user drags the frame. It holds in the normal state
    // alone; maximised, the window takes the screen whatever its size.
    const bool normal = WindowState() == vbNormal;
    const QSize smallest = minimumFrame();
    const QMargins frame = frameMargins();
    const QSize minimum =
        normal ? WindowPlacement::innerFor(QRect(QPoint(0, 0), smallest), frame).size() : QSize(0, 0);
    if (minimumSize() != minimum)
        setMinimumSize(minimum);
    // On a screen too small for the design the layout keeps the size it has
    // at the design's minimum, and the window shows it in part, scrolled.
    QSize content(0, 0);
    if (normal && smallest != QSize(kMinWidth, kMinHeight)) {
        content = WindowPlacement::innerFor(QRect(0, 0, kMinWidth, kMinHeight), frame).size();
        content.rheight() -= menuBar()->sizeHint().height();
    }
    if (client()->minimumSize() != content)
        client()->setMinimumSize(content);
}

void frmTolv::Form_Resize()
{
    giveMinimumSize();
    if (WindowState() == vbNormal && isVisible())
        watchForFrame();
    const QSize smallest = minimumFrame();
    if (WindowState() == vbNormal && (Width() < smallest.width() || Height() < smallest.height())) {
        setWidth(qMax(Width(), smallest.width()));
        setHeight(qMax(Height(), smallest.height()));
        settleClientArea();
    }
    relayout();
}

void frmTolv::relayout()
{
    FormRelayout::ResizeForm(*this);
    // Every row back at its relaid-out place, whatever the bars say.
    m_installedPlacement = RowPlacement::Relaid;
    m_availPlacement = RowPlacement::Relaid;
    if (mintInstalledCount > kVisibleRows)
        setListScrollMax(VScroll1, mintInstalledCount, mintRowTop[0], shownHeight(Picture2));
    if (mintAvailCount > kVisibleRows)
        setListScrollMax(VScroll2, mintAvailCount, mintAvailRowTop[0], shownHeight(Picture5));
    keepLinksClearOfBar();
    showInstalledRows();
    showAvailRows();
    fitBanner();
}

void frmTolv::keepLinksClearOfBar()
{
    for (int i : lblHome.indexes())
        keepLinkClearOfBar(lblHome(i));
}

void frmTolv::keepLinkClearOfBar(VbLabel* home)
{
    // The Home link is sized to its text and may reach under the list's bar,
    // which would cover its end: it stands left of the bar instead.
    if (!home || VScroll1->isHidden())
        return;
    const int clear = VScroll1->x() - Twips::toPixels(kLinkClearance);
    if (home->x() + home->width() > clear)
        home->move(clear - home->width(), home->y());
}

void frmTolv::fitBanner()
{
    // The banner is drawn at the size of its two boxes, the split where the
    // right one begins: a picture of the laid-out size would leave a gap
    // between the halves of a wider window, or be cut in a narrower one.
    const int split = PicBox1->x() - PicBox->x();
    const QSize whole(PicBox1->x() + PicBox1->width() - PicBox->x(), qMax(PicBox->height(), PicBox1->height()));
    if (split <= 0 || whole.width() <= split || whole.height() <= 0 || whole == m_bannerSize)
        return;
    m_bannerSize = whole;
    const QPixmap banner = ConsoleArt::banner(whole.width(), whole.height());
    PicBox->setPicture(banner.copy(0, 0, split, whole.height()));
    PicBox1->setPicture(banner.copy(split, 0, whole.width() - split, whole.height()));
}

// --- Rows in view (both lists) ----------------------------------------------------

namespace {

// The rectangle (twips, in the list) that the controls of a row cover.
QRect rowExtent(const QList<QWidget*>& controls)
{
    QRect r;
    for (const QWidget* w : controls) {
        if (w)
            r |= Twips::geometry(w);
    }
    return r;
}

// A row element placed as the relayout places its template, `row` rows lower.
template <class W>
void placeAsRelaid(ControlArray<W>& array, int row, const QString& formName, int w, int h)
{
    const auto first = FormRelayout::ControlRecord(FormRelayout::FindControlIndex(*array(0), formName));
    if (!first || !array.exists(row))
        return;
    FormRelayout::GeomRecord r = *first;
    r.index = row;
    r.top += frmTolv::kRowPitch * row;
    modresize::PlaceControl(*array(row), r, w, h);
    // As the relayout does for its own labels: a label sized to its text
    // takes that size again, level with the first row's.
    if (auto* label = qobject_cast<VbLabel*>(array(row)); label && label->AutoSize())
        label->setAutoSize(true);
}

// A row element at `top` (twips), beside its template: the left and size it
// has after the last relayout.
void placeAt(QWidget* element, const QWidget* row0, int top)
{
    const QRect g = Twips::geometry(row0);
    Twips::setGeometry(element, g.x(), top, g.width(), g.height());
}

// Row `i`'s controls before the first relayout: at the laid-out place, `i`
// rows below row 0's.
void placeLaidOut(const QList<QWidget*>& row0, const QList<QWidget*>& row, int i)
{
    for (int c = 0; c < row.size(); ++c)
        placeAt(row[c], row0[c], Twips::top(row0[c]) + frmTolv::kRowPitch * i);
}

}  // namespace

std::optional<QSize> frmTolv::relayoutScale() const
{
    if (FormRelayout::FindFormIndex(*this) < 0)
        return std::nullopt;
    const QSize scale(FormRelayout::GetScaleWidthPercent(*this), FormRelayout::GetScaleHeightPercent(*this));
    if (scale.width() <= 0 || scale.height() <= 0)
        return std::nullopt;
    return scale;
}

ListRows::Band frmTolv::rowBand(bool installed) const
{
    // Row 0 stands where the relayout or the bar put it; every other row
    // stands a row's pitch further down, scaled after a relayout.
    const QList<QWidget*> row0 = installed ? installedRowControls(0) : availRowControls(0);
    const int top0 = Twips::top(row0.first());
    const QRect extent = rowExtent(row0);
    const RowPlacement placement = installed ? m_installedPlacement : m_availPlacement;
    double pitch = kRowPitch;
    if (const std::optional<QSize> scale = relayoutScale(); placement == RowPlacement::Relaid && scale)
        pitch = kRowPitch * scale->height() / 100.0;
    return {double(top0), pitch, extent.top() - top0, extent.bottom() + 1 - top0};
}

void frmTolv::placeInstalledRow(int i)
{
    if (i > 0 && !roExam.exists(i))
        return;
    if (m_installedPlacement == RowPlacement::Relaid) {
        // Row 0 is the relayout's own; the others stand where it would put
        // them, had they been recorded 500 twips below the row above.
        if (i == 0)
            return;
        const std::optional<QSize> scale = relayoutScale();
        if (!scale) {
            placeLaidOut(installedRowControls(0), installedRowControls(i), i);
            return;
        }
        const int w = scale->width();
        const int h = scale->height();
        placeAsRelaid(roExam, i, Name(), w, h);
        placeAsRelaid(lblExamName, i, Name(), w, h);
        placeAsRelaid(CmdStart, i, Name(), w, h);
        placeAsRelaid(CmdUpdate, i, Name(), w, h);
        placeAsRelaid(CmdUninstall, i, Name(), w, h);
        placeAsRelaid(lblHome, i, Name(), w, h);
        keepLinkClearOfBar(lblHome(i));
        return;
    }
    const int top = mintRowTop[i] - VScroll1->Value();
    const int buttons = m_installedPlacement == RowPlacement::Changed ? top - kButtonRaise : top;
    const QList<QWidget*> row0 = installedRowControls(0);
    const QList<QWidget*> row = installedRowControls(i);
    for (int c = 0; c < row.size(); ++c) {
        const bool button = qobject_cast<QPushButton*>(row[c]) != nullptr;
        placeAt(row[c], row0[c], button ? buttons : top);
    }
}

void frmTolv::placeAvailRow(int i)
{
    if (i > 0 && !roExam1.exists(i))
        return;
    if (m_availPlacement == RowPlacement::Relaid) {
        if (i == 0)
            return;
        const std::optional<QSize> scale = relayoutScale();
        if (!scale) {
            placeLaidOut(availRowControls(0), availRowControls(i), i);
            return;
        }
        const int w = scale->width();
        const int h = scale->height();
        placeAsRelaid(roExam1, i, Name(), w, h);
        placeAsRelaid(lblExamName1, i, Name(), w, h);
        placeAsRelaid(cmdDownld1, i, Name(), w, h);
        return;
    }
    const int t = mintAvailRowTop[i] - VScroll2->Value();
    const int buttonOffset = m_availPlacement == RowPlacement::Changed ? kAvailChangeButtonOffset : kAvailDragButtonOffset;
    placeAt(roExam1(i), roExam1(0), t);
    placeAt(lblExamName1(i), lblExamName1(0), t + kAvailLabelOffset);
    placeAt(cmdDownld1(i), cmdDownld1(0), t - buttonOffset);
}

int frmTolv::focusedRow(const QWidget* list) const
{
    const QWidget* focused = QApplication::focusWidget();
    if (!focused || !list->isAncestorOf(focused))
        return -1;
    return Controls::indexOf(focused);
}

void frmTolv::showInstalledRows()
{
    const int n = mintInstalledCount;
    if (n <= 0)
        return;
    const auto [first, end] = ListRows::InView(n, rowBand(true), shownHeight(Picture2));
    // The row with the focus keeps its controls, wherever the bar goes.
    const int keep = focusedRow(Picture2);
    bool loaded = false;
    for (int i : roExam.indexes()) {
        if (i == 0 || (i >= first && i < end) || i == keep)
            continue;
        const QScopedValueRollback binding(m_binding, true);
        roExam(i)->setValue(false);
        roExam.park(i);
        lblExamName.park(i);
        CmdStart.park(i);
        CmdUpdate.park(i);
        CmdUninstall.park(i);
        lblHome.park(i);
    }
    for (int i = qMax(1, first); i < end; ++i) {
        if (roExam.exists(i)) {
            placeInstalledRow(i);
        } else {
            wireInstalledRow(i);
            loaded = true;
        }
    }
    // Out of view, where the others of its list would stand.
    if (keep > 0 && (keep < first || keep >= end) && roExam.exists(keep))
        placeInstalledRow(keep);
    // Rows loaded after the bar would otherwise be drawn over it.
    if (loaded)
        VScroll1->raise();
}

void frmTolv::showAvailRows()
{
    const int n = mintAvailCount;
    if (n <= 0)
        return;
    const auto [first, end] = ListRows::InView(n, rowBand(false), shownHeight(Picture5));
    // The rows coming into view are read before any control changes hands:
    // a read that fails leaves the list as it was.
    for (int i = first; i < end; i += kAvailRowsPerRead)
        availRow(i);
    if (end > first)
        availRow(end - 1);
    const int keep = focusedRow(Picture5);
    bool loaded = false;
    for (int i : roExam1.indexes()) {
        if (i == 0 || (i >= first && i < end) || i == keep)
            continue;
        const QScopedValueRollback binding(m_binding, true);
        roExam1(i)->setValue(false);
        roExam1.park(i);
        lblExamName1.park(i);
        cmdDownld1.park(i);
    }
    for (int i = qMax(1, first); i < end; ++i) {
        if (roExam1.exists(i)) {
            placeAvailRow(i);
        } else {
            wireAvailRow(i);
            loaded = true;
        }
    }
    if (keep > 0 && (keep < first || keep >= end) && roExam1.exists(keep))
        placeAvailRow(keep);
    if (loaded)
        VScroll2->raise();
}

void frmTolv::noteChoice(int& choice, const QWidget* option, bool on)
{
    // Only the person's choice counts, not a control handed to another row.
    if (m_binding)
        return;
    const int row = Controls::indexOf(option);
    if (row < 0)
        return;
    if (on)
        choice = row;
    else if (choice == row)
        choice = -1;
}

void frmTolv::showRowWhole(bool installed, int row)
{
    VbScrollBar* bar = installed ? VScroll1 : VScroll2;
    PictureBox* list = installed ? Picture2 : Picture5;
    const QList<QWidget*> controls = installed ? installedRowControls(row) : availRowControls(row);
    const int height = shownHeight(list);
    if (controls.first()) {
        const QRect extent = rowExtent(controls);
        if (extent.top() >= 0 && extent.bottom() + 1 <= height)
            return;
    }
    if (bar->isHidden())
        return;
    // Where the bar puts the rows: the option at its laid-out top less the
    // bar's value, the buttons a little higher.
    const int top = installed ? mintRowTop[row] : mintAvailRowTop[row];
    const int above = installed ? -kButtonRaise : -kAvailChangeButtonOffset;
    const int v = ListRows::ValueShowing(bar->Value(), top, above, kOptionHeight, height, bar->Min(), bar->Max());
    if (v != bar->Value())
        bar->setValue(v);
    else if (installed)
        VScroll1_Change();
    else
        VScroll2_Change();
}

bool frmTolv::moveChoice(VbOptionButton* from, int key, Qt::KeyboardModifiers modifiers)
{
    const bool installed = from->objectName() == QLatin1String("roExam");
    if (!installed && from->objectName() != QLatin1String("roExam1"))
        return false;
    if ((modifiers & ~(Qt::KeypadModifier | Qt::ControlModifier)) != Qt::NoModifier)
        return false;
    const bool control = modifiers & Qt::ControlModifier;
    ListRows::Move move;
    if (key == Qt::Key_Up && !control)
        move = ListRows::Move::Up;
    else if (key == Qt::Key_Down && !control)
        move = ListRows::Move::Down;
    else if (key == Qt::Key_Home)
        move = ListRows::Move::First;
    else if (key == Qt::Key_End)
        move = ListRows::Move::Last;
    else
        return false;
    const int row = Controls::indexOf(from);
    const int count = installed ? mintInstalledCount : mintAvailCount;
    if (row < 0 || row >= count)
        return true;
    // One key, one row: the next row is found in the list's rows, never
    // among the controls where they happen to stand.
    const auto target = ListRows::Step(row, count, move, [&](int i) { return installed || availRow(i).offered; });
    if (!target)
        return true;
    showRowWhole(installed, *target);
    if (installed)
        showInstalledRows();
    else
        showAvailRows();
    VbOptionButton* option = installed ? roExam(*target) : roExam1(*target);
    if (!option)
        return true;
    option->setFocus(Qt::OtherFocusReason);
    option->setValue(true);
    return true;
}

bool frmTolv::focusNextPrevChild(bool next)
{
    // A fault (a row that cannot be read) is reported and the focus stays.
    bool moved = false;
    runGuarded([&] { moved = moveTabFocus(next); });
    return moved;
}

bool frmTolv::moveTabFocus(bool next)
{
    // The lists are long and have controls only for the rows in view: Tab
    // goes through their rows one after the other, a row's controls from
    // left to right (the option only where it is on), and on out of the list.
    QWidget* focused = QApplication::focusWidget();
    if (!focused || focused->window() != this)
        return VbForm::focusNextPrevChild(next);
    const PictureBox* leaving = nullptr;
    for (const bool installed : {true, false}) {
        PictureBox* area = installed ? Picture2 : Picture5;
        const int row = Controls::indexOf(focused);
        const int column = rowColumn(installed, focused);
        if (!area->isAncestorOf(focused) || row < 0 || column < 0)
            continue;
        if (const auto stop = nextTabStop(installed, ListRows::Stop{row, column}, next)) {
            focusTabStop(installed, *stop);
            return true;
        }
        leaving = area;
    }
    const TabTarget target = tabTarget(focused, next, leaving);
    if (target.list) {
        focusTabStop(target.list == Picture2, *target.stop);
        return true;
    }
    if (leaving && target.control) {
        target.control->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return VbForm::focusNextPrevChild(next);
}

frmTolv::TabTarget frmTolv::tabTarget(QWidget* from, bool next, const QWidget* leaving) const
{
    // The control Qt's own order gives, passing over the list being left and
    // any list without a stop; a list the focus comes into takes it at its
    // first (or last) stop.
    QList<const QWidget*> passOver;
    if (leaving)
        passOver << leaving;
    auto passedOver = [&](const QWidget* w) {
        for (const QWidget* area : passOver) {
            if (area->isAncestorOf(w))
                return true;
        }
        return false;
    };
    for (QWidget* w = from;;) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return {};
        if (passedOver(w) || w->window() != this || !w->isEnabled() || !w->isVisibleTo(this) || w->focusProxy()
            || (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            continue;
        PictureBox* list = Picture2->isAncestorOf(w) ? Picture2 : Picture5->isAncestorOf(w) ? Picture5 : nullptr;
        if (!list || rowColumn(list == Picture2, w) < 0)
            return {w, nullptr, std::nullopt};
        if (const auto stop = nextTabStop(list == Picture2, std::nullopt, next))
            return {nullptr, list, stop};
        passOver << list;
    }
}

std::optional<ListRows::Stop> frmTolv::nextTabStop(bool installed, std::optional<ListRows::Stop> from, bool next) const
{
    if (installed) {
        return ListRows::NextStop(from, next, mintInstalledCount, int(kInstalledStops.size()), [this](const ListRows::Stop& s) {
            return s.column > 0 || s.row == m_installedChoice;
        });
    }
    return ListRows::NextStop(from, next, mintAvailCount, int(kAvailStops.size()), [this](const ListRows::Stop& s) {
        return availRow(s.row).offered && (s.column > 0 || s.row == m_availChoice);
    });
}

int frmTolv::rowColumn(bool installed, const QWidget* control) const
{
    return int((installed ? kInstalledStops : kAvailStops).indexOf(control->objectName()));
}

void frmTolv::focusTabStop(bool installed, const ListRows::Stop& stop)
{
    showRowWhole(installed, stop.row);
    if (installed)
        showInstalledRows();
    else
        showAvailRows();
    QWidget* target = nullptr;
    if (installed) {
        const QList<QWidget*> columns = {roExam(stop.row), CmdStart(stop.row), CmdUpdate(stop.row),
                                         CmdUninstall(stop.row), lblHome(stop.row)};
        target = columns.value(stop.column);
    } else {
        target = stop.column == 0 ? static_cast<QWidget*>(roExam1(stop.row)) : cmdDownld1(stop.row);
    }
    if (target)
        target->setFocus(Qt::TabFocusReason);
}


void frmTolv::savePlacement()
{
    const std::unique_ptr<QSettings> store(WindowPlacement::openStore());
    WindowPlacement::save(*store, WindowState(), QRect(Left(), Top(), Width(), Height()));
}

void frmTolv::Form_QueryUnload(int& cancel, int unloadMode)
{
    savePlacement();
    if (unloadMode == vbFormControlMenu && !m_sessionEnding && !askExit())
        cancel = 1;
}

bool frmTolv::askExit()
{
    return MsgBox(kExitPrompt, vbYesNo, kExitTitle) == vbYes;
}

void frmTolv::cmdExit_Click()
{
    if (askExit())
        Forms::unload(this);
}

void frmTolv::mnuExit_Click()
{
    cmdExit_Click();
}

void frmTolv::mnuView_Click()
{
    HelpService::current().showContents(modGlobals::ProgramPath(modGlobals::kHelpFile));
}

void frmTolv::mnuAbout_Click()
{
    Forms::showModal(Forms::get<frmAbout>(), this);
}

void frmTolv::sessionEnding()
{
    // The session manager may end the program without closing its windows.
    m_sessionEnding = true;
    savePlacement();
}

// --- Update check ------------------------------------------------------------

bool frmTolv::CopyURLToFile1(const QString& url, const QString& path)
{
    return UpdateCheck::CopyURLToFile1(url, path);
}

namespace {

// The installed version text of a program file, or "" after telling the user.
QString ReadFileVersion(const QString& path)
{
    const std::optional<FileVersion> v = FileVersion::readFromFile(path);
    if (!v) {
        MsgBox("No Version Info available!", vbOKOnly, modGlobals::kProgramTitle);
        return QString();
    }
    return v->text() + ".0";
}

}  // namespace

void frmTolv::CmdUpdate_Click(int index)
{
    const auto row = GetSelectedExamRow(index, "Please select 'Check For Updates' button of selected exam");
    if (!row)
        return;
    const QString key = roExam(*row)->text().trimmed();
    QString installer;
    {
        modGlobals::ExamDb db;
        installer = examInfoText(db, "Installer", "Installer", *row);
    }
    const QString installed = ReadFileVersion(installer.trimmed());
    if (!LinkService::current().isOnline()) {
        MsgBox("Please check your internet connection", vbInformation, "No internet connection");
        return;
    }
    constexpr const char* kTitle = "Check For Updates";
    const QString copy = modGlobals::ProgramPath(UpdateCheck::kLocalCopy);
    const QString url = modGlobals::Setting("Update/Server").trimmed() + UpdateCheck::kUpdatePath;
    std::optional<qint32> installedNumber;
    std::optional<qint32> listedNumber;
    if (CopyURLToFile1(url, copy)) {
        QFile file(copy);
        const QByteArray xml = file.open(QIODevice::ReadOnly) ? file.read(UpdateCheck::kMaxUpdateFile + 1) : QByteArray();
        const std::optional<QString> listed = UpdateCheck::ListedVersion(xml, key);
        installedNumber = UpdateCheck::VersionNumber(installed);
        listedNumber = UpdateCheck::VersionNumber(listed.value_or(QString()));
    }
    if (!installedNumber || !listedNumber) {
        MsgBox("Error in accessing update file", vbInformation, kTitle);
        return;
    }
    if (*listedNumber > *installedNumber)
        MsgBox("New version of the selected practice exam is available", vbInformation, kTitle);
    else
        MsgBox("No updates are available for selected practice exam", vbInformation, kTitle);
}

// --- Available-exams list ------------------------------------------------------

namespace {

// A column of an AvailExams row; a missing row or Null reads as "".
QString availText(modGlobals::ExamDb& db, const QString& columns, const QString& column, int row)
{
    Recordset rs = db.OpenRecordset("Select " + columns + " From AvailExams Where SrNo=" + QString::number(row));
    return rs.Eof() ? QString() : rs.Fields(column).toString();
}

bool offered(const QString& installed)
{
    return installed.trimmed() == QLatin1String("NO");
}

}  // namespace

void frmTolv::buildAvailableList(QWidget* page)
{
    const QFont font = listFont();
    Picture3 = Controls::make<PictureBox>(page, "Picture3", 0, 0, 11655, 4575);
    VbColor::setBackColor(Picture3, VbColor::vbWindowBackground);
    Picture4 = Controls::make<PictureBox>(Picture3, "Picture4", 120, 120, 11295, 495);
    VbColor::setBackColor(Picture4, VbColor::vbWindowBackground);
    QFont bold = font;
    bold.setBold(true);
    lblExamNum1 = Controls::make<VbLabel>(Picture4, "lblExamNum1", 120, 120, 1000, 255);
    lblExamNum1->setFont(bold);
    lblExamNum1->setAutoSize(true);
    lblExamNum1->setCaption("Exam #");
    lblExamTitle1 = Controls::make<VbLabel>(Picture4, "lblExamTitle1", 2310, 120, 2000, 255);
    lblExamTitle1->setFont(bold);
    lblExamTitle1->setAutoSize(true);
    lblExamTitle1->setCaption("Practice Exam Title");

    Picture5 = Controls::make<PictureBox>(Picture3, "Picture5", 120, 720, 11295, kAvailListHeight);
    VbColor::setBackColor(Picture5, VbColor::vbWindowBackground);
    auto* option = Controls::make<VbOptionButton>(Picture5, "roExam1", 120, 180, 1695, 495);
    option->setFont(font);
    roExam1.setTemplate(option);
    auto* name = Controls::make<VbLabel>(Picture5, "lblExamName1", 2280, 300, 3165, 360);
    name->setFont(font);
    lblExamName1.setTemplate(name);
    auto* button = Controls::make<QPushButton>(Picture5, "cmdDownld1", 6600, 190, 3855, 375);
    button->setFont(font);
    button->setText("Download And Install Practice Exam");
    cmdDownld1.setTemplate(button);

    VScroll2 = new VbScrollBar(Qt::Vertical, Picture5);
    Controls::declare(VScroll2, "VScroll2");
    Twips::setGeometry(VScroll2, 10920, 0, 375, kAvailListHeight);
    VScroll2->setScrollEvents(true);
    VScroll2->setMax(1000);
    VScroll2->setSmallChange(150);
    VScroll2->setLargeChange(150);
    VScroll2->setVisible(false);
    connect(VScroll2, &VbScrollBar::Change, this, guarded(this, &frmTolv::VScroll2_Change));
    connect(VScroll2, &VbScrollBar::Scroll, this, guarded(this, &frmTolv::VScroll2_Scroll));
    wireAvailRow(0);
}

void frmTolv::LoadAvailExams()
{
    int n = 0;
    {
        modGlobals::ExamDb db;
        n = db.Scalar("Select count(*) from AvailExams").toInt();
    }
    mintAvailCount = n;
    mintAvailRowTop = QVector<int>(n + 1, 0);
    m_availChoice = -1;
    if (n > kVisibleRows) {
        setListScrollMax(VScroll2, n, Twips::top(roExam1(0)), kAvailListHeight);
        VScroll2->setVisible(true);
    }
    if (n == 0) {
        roExam1(0)->setVisible(false);
        lblExamName1(0)->setVisible(false);
        cmdDownld1(0)->setVisible(false);
        return;
    }
    m_availPages.clear();
    LoadAvailExamOptions(n);
    LoadAvailExamNames(n);
    LoadAvailExamButtons(n);
    showAvailRows();
}

const frmTolv::AvailRow& frmTolv::availRow(int i) const
{
    const int page = i / kAvailRowsPerRead;
    if (!m_availPages.contains(page))
        readAvailPage(page);
    return m_availPages[page][i % kAvailRowsPerRead];
}

void frmTolv::readAvailPage(int page) const
{
    // The rows are read a page at a time, when a page's rows are first shown
    // or passed over: a long table read whole at the start held the window
    // back by the database's cost per row fetched. Row i shows the first
    // table row whose SrNo is i; a row number without a table row reads
    // nothing.
    const int first = page * kAvailRowsPerRead;
    const int end = qMin(mintAvailCount, first + kAvailRowsPerRead);
    QVector<AvailRow> rows(kAvailRowsPerRead);
    QVector<bool> read(kAvailRowsPerRead, false);
    {
        modGlobals::ExamDb db;
        Recordset rs = db.OpenRecordset("Select SrNo,ExamNum,ExamName,Installed from AvailExams Where SrNo>=" +
                                        QString::number(first) + " And SrNo<" + QString::number(end));
        for (; !rs.Eof(); rs.MoveNext()) {
            bool whole = false;
            const int i = rs.Fields(0).toInt(&whole);
            if (!whole || i < first || i >= end || read[i - first])
                continue;
            read[i - first] = true;
            const QString examNum = rs.Fields(1).toString();
            // An exam uninstalled since the start still shows as the list was
            // built: installed.
            const bool offeredNow = offered(rs.Fields(3).toString());
            rows[i - first] = {examNum, rs.Fields(2).toString(),
                               offeredNow && !m_notInstalledSince.contains(examNum.toCaseFolded())};
        }
    }
    m_availPages.insert(page, rows);
}

int frmTolv::firstOfferedRow() const
{
    // Only a row whose Installed holds "NO" can be offered. The table is asked
    // for those alone, a few at a time in row order: read page by page, a long
    // list of installed exams kept the window back for minutes.
    constexpr int kCandidates = 64;
    for (int skip = 0;; skip += kCandidates) {
        QVector<int> candidates;
        int read = 0;
        {
            modGlobals::ExamDb db;
            Recordset rs = db.OpenRecordset(
                "Select SrNo,Installed from AvailExams Where Installed Glob '*NO*' Order By Cast(SrNo As Integer) "
                "Limit " + QString::number(kCandidates) + " Offset " + QString::number(skip));
            for (; !rs.Eof(); rs.MoveNext(), ++read) {
                bool whole = false;
                const int i = rs.Fields(0).toInt(&whole);
                if (whole && i >= 0 && i < mintAvailCount && offered(rs.Fields(1).toString()))
                    candidates << i;
            }
        }
        // The row as the list shows it decides (the first table row of its SrNo).
        for (int i : candidates) {
            if (availRow(i).offered)
                return i;
        }
        if (read < kCandidates)
            return -1;
    }
}

void frmTolv::LoadAvailExamOptions(int n)
{
    const int top = Twips::top(roExam1(0));
    for (int i = 0; i < n; ++i)
        mintAvailRowTop[i] = top + kRowPitch * i;
    roExam1(0)->setText(availRow(0).examNum);
    roExam1(0)->setEnabled(availRow(0).offered);
    // The choice starts on the first row that can be downloaded. A row that
    // cannot be takes no focus, so a choice left on it could be neither
    // reached by Tab nor moved from, and every Download would be refused as
    // not the chosen row; with no row to download, nothing is chosen.
    m_availChoice = firstOfferedRow();
    const QScopedValueRollback binding(m_binding, true);
    roExam1(0)->setValue(m_availChoice == 0);
}

void frmTolv::LoadAvailExamNames(int n)
{
    Q_UNUSED(n);
    lblExamName1(0)->setCaption(ExamScan::GetDisplayTitle(availRow(0).examName));
    lblExamName1(0)->setEnabled(availRow(0).offered);
}

void frmTolv::LoadAvailExamButtons(int n)
{
    Q_UNUSED(n);
    cmdDownld1(0)->setText("Download And Install Practice Exam");
    cmdDownld1(0)->setToolTip("Download And Install " + availRow(0).examName + " Practice Exam");
    cmdDownld1(0)->setEnabled(availRow(0).offered);
}

void frmTolv::wireAvailRow(int i)
{
    auto wireOption = [this](VbOptionButton* o) {
        o->installEventFilter(this);
        connect(o, &QRadioButton::toggled, this, [this, o](bool on) { noteChoice(m_availChoice, o, on); });
    };
    auto wireButton = [this](QPushButton* b) {
        connect(b, &QPushButton::clicked, this,
                [this, b] { runGuarded([&] { cmdDownld1_Click(Controls::indexOf(b)); }); });
    };
    if (i == 0) {
        wireOption(roExam1(0));
        wireButton(cmdDownld1(0));
        return;
    }
    const AvailRow row = availRow(i);
    const QScopedValueRollback binding(m_binding, true);
    VbOptionButton* option = rowControl(roExam1, i, wireOption);
    option->setText(row.examNum);
    option->setEnabled(row.offered);
    option->setValue(i == m_availChoice);
    VbLabel* label = rowControl(lblExamName1, i, [](VbLabel*) {});
    label->setCaption(ExamScan::GetDisplayTitle(row.examName));
    label->setEnabled(row.offered);
    QPushButton* b = rowControl(cmdDownld1, i, wireButton);
    b->setText("Download And Install Practice Exam");
    b->setToolTip("Download And Install " + row.examName + " Practice Exam");
    b->setEnabled(row.offered);
    placeAvailRow(i);
    for (QWidget* w : availRowControls(i))
        w->setVisible(true);
}

QList<QWidget*> frmTolv::availRowControls(int i) const
{
    return {roExam1(i), lblExamName1(i), cmdDownld1(i)};
}

void frmTolv::moveAvailRows(int buttonOffset)
{
    m_availPlacement = buttonOffset == kAvailChangeButtonOffset ? RowPlacement::Changed : RowPlacement::Dragged;
    if (mintAvailCount > 0)
        placeAvailRow(0);
    showAvailRows();
}

void frmTolv::VScroll2_Change()
{
    moveAvailRows(kAvailChangeButtonOffset);
}

void frmTolv::VScroll2_Scroll()
{
    moveAvailRows(kAvailDragButtonOffset);
}

QString frmTolv::FileNameFromURL(const QString& link)
{
    const int at = link.lastIndexOf('/');
    return at < 0 ? QString() : link.mid(at + 1);
}

void frmTolv::cmdDownld1_Click(int index)
{
    CancelButtonPressed = false;
    std::optional<int> selected;
    if (m_availChoice >= 0 && m_availChoice < mintAvailCount)
        selected = m_availChoice;
    if (!selected) {
        MsgBox(kNoExamText, vbInformation, kNoExamTitle);
        return;
    }
    if (*selected != index) {
        MsgBox("Please select 'Download' Button of selected exam", vbInformation, kInvalidTitle);
        return;
    }
    QString link;
    {
        modGlobals::ExamDb db;
        link = availText(db, "Link", "Link", *selected).trimmed();
    }
    // The name comes from the address's path alone: a query, a fragment or a
    // ".." never reaches the file system.
    const QUrl url(link, QUrl::StrictMode);
    const QString file = url.fileName();
    const bool web = url.isValid() && !url.host().isEmpty()
                     && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    if (!LinkService::current().isOnline()) {
        MsgBox("Please check your internet connection", vbInformation, "No Internet Connection");
        return;
    }
    if (!web || file.isEmpty() || file == "." || file == "..") {
        // The address is the exam's own: trying again later fetches nothing either.
        MsgBox("Nothing was downloaded: the download address of " + availRow(*selected).examNum.trimmed() + ", \"" +
                   link + "\", is not the web address of a file. This exam cannot be downloaded until its address "
                   "is mended.",
               vbOKOnly | vbCritical, "Download Error");
        return;
    }
    hide();
    const QString destination = modGlobals::DownloadFolder() + "/" + file;
    Forms::get<frmDownload>().DownloadFile(link, destination, QString(), QString());
    if (CancelButtonPressed) {
        const bool forGood = Forms::get<frmDownload>().failedForGood();
        Forms::unload<frmDownload>();
        // The dialog has told why; where no later attempt can succeed, no
        // second box asks for one.
        if (!forGood)
            MsgBox("Error occured in download.Please try after some time", vbInformation, "Download Error");
        return;
    }
    runDownloadedSetup(*selected, destination);
}

void frmTolv::runDownloadedSetup(int row, const QString& file)
{
    constexpr const char* kTitle = "Download And Install";
    const QString name = QFileInfo(file).fileName();
    frmDownload& dialog = Forms::get<frmDownload>();
    const bool secure = dialog.cameBySecureLink();
    const QByteArray digest = dialog.sha256().toHex();
    Forms::unload<frmDownload>();
    // A setup program that cannot be verified is never left behind to be run
    // by hand, whatever stops the check, a fault of the database included.
    bool verified = false;
    QString link;
    try {
        modGlobals::ExamDb db;
        Recordset rs = db.OpenRecordset("Select * From AvailExams Where SrNo=" + QString::number(row));
        auto column = [&](const char* name) {
            for (const QString& field : rs.fieldNames()) {
                if (field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                    return rs.Eof() ? QString() : rs.Fields(field).toString().trimmed();
            }
            return QString();
        };
        // A table from before the digests has no Sha256 column: such a file
        // counts as unverified unless it came over a verified HTTPS link.
        const QString expected = column("Sha256").toLower();
        link = column("Link");
        verified = !digest.isEmpty() && (expected.isEmpty() ? secure : digest == expected.toLatin1());
    } catch (const DbError&) {
        QFile::remove(file);
        throw;
    }
    if (!verified) {
        QFile::remove(file);
        MsgBox("The downloaded file " + name + " could not be verified and was deleted. Nothing was run.",
               vbOKOnly | vbCritical, kTitle);
        return;
    }
    if (MsgBox("Run " + name + " downloaded from " + QUrl(link).host() + "?", vbYesNo | vbQuestion, kTitle) != vbYes)
        return;
    QFile::setPermissions(file, QFile::permissions(file) | QFile::ExeOwner | QFile::ExeUser);
    hide();
    const auto error = ShellAndWait(file, 0);
    Forms::show(*this);
    if (error)
        ReportError(error->number, error->description, kTitle);
}

bool frmTolv::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        if (auto* option = qobject_cast<VbOptionButton*>(watched)) {
            const auto* key = static_cast<QKeyEvent*>(event);
            bool taken = false;
            runGuarded([&] { taken = moveChoice(option, key->key(), key->modifiers()); });
            if (taken)
                return true;
        }
    }
    if (event->type() == QEvent::Resize && watched == client()) {
        // The layout scales with the client area, which the scroll area may
        // size apart from the window (its minimum on a small screen).
        if (isLoaded() && isVisible())
            runGuarded([this] { relayout(); });
        return VbForm::eventFilter(watched, event);
    }
    if (event->type() == QEvent::Resize) {
        auto* page = static_cast<QWidget*>(watched);
        for (PictureBox* picture : {Picture1, Picture3}) {
            if (picture && picture->parentWidget() == page)
                Twips::setGeometry(picture, 0, 0, Twips::fromPixels(page->width()), Twips::fromPixels(page->height()));
        }
    }
    return VbForm::eventFilter(watched, event);
}

