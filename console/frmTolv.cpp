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

constexpr int kBannerTop = 200;
constexpr int kBannerHeight = 1260;
constexpr int kBannerSplit = 6000;
constexpr int kBannerRightWidth = 6135;

// Rows of the installed-exam list, in Picture2.
constexpr int kListHeight = 3615;
constexpr int kOptionHeight = 495;
constexpr int kButtonRaise = 100;  // buttons stand higher after a Change than while dragging
constexpr int kScrollPerRow = 300;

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
    connect(lblLink, &VbLabel::Click, this, guarded(this, &frmTolv::lblLink_Click));

    buildInstalledList(tab0);
    buildAvailableList(tab1);

    buildMenus();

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
    home->setAlignment(Qt::AlignCenter);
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

void frmTolv::LoadInstalledExams()
{
    const QString dataFile = GetDataFolder() + '/' + ExamScan::kDataFile;
    QList<ExamScan::ExamRow> rows;
    const QStringList lines = ExamScan::ScanLines(modGlobals::ProgramFolder());
    if (const auto fault = ExamScan::WriteDataFile(dataFile, lines)) {
        ReportError(fault->number, fault->description);
    } else {
        QFile file(dataFile);
        if (file.open(QIODevice::ReadOnly))
            rows = ExamScan::ReadRows(QString::fromUtf8(file.readAll()));
    }

    {
        modGlobals::ExamDb db;
        Connection::Batch rebuild(db);
        ClearExamInfo(db);
        for (const ExamScan::ExamRow& row : rows) {
            AddExamInfo(db, mintExamRows, row.examNum, row.examTitle, row.installer, row.uninstaller, row.home);
            MarkAvailExamInstalled(db, row.examNum.trimmed());
            ++mintExamRows;
        }
        rebuild.commit();
    }
    const int n = int(rows.size());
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
        // Rows loaded after the bar would otherwise be drawn over it.
        VScroll1->raise();
    } else {
        hideInstalledRow0();
    }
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

void frmTolv::MarkAvailExamInstalled(Connection& db, const QString& examNum)
{
    db.Execute("UPDATE AvailExams SET Installed = 'Yes' WHERE ExamNum = ?", {examNum});
}

void frmTolv::MarkAvailExamNotInstalled(const QString& examNum)
{
    modGlobals::ExamDb db;
    db.Execute("UPDATE AvailExams SET Installed = 'NO' WHERE ExamNum = ?", {examNum});
}

namespace {

// Places a loaded row element under the one before it.
template <class W>
W* loadRow(ControlArray<W>& array, int i)
{
    W* w = array.load(i);
    W* above = array(i - 1);
    Twips::move(w, Twips::left(above), Twips::top(above) + frmTolv::kRowPitch);
    w->setVisible(true);
    return w;
}

QString examInfoText(modGlobals::ExamDb& db, const QString& columns, const QString& column, int row)
{
    Recordset rs = db.OpenRecordset("Select " + columns + " From ExamInfo Where SrNo=" + QString::number(row));
    return rs.Eof() ? QString() : rs.Fields(column).toString();
}

// A column of rows 0 .. rows - 1 of ExamInfo, read in one pass: row i holds
// the first table row whose SrNo is i, or "" when there is none.
QStringList examInfoColumn(modGlobals::ExamDb& db, const QString& column, int rows)
{
    QStringList values(rows);
    QVector<bool> read(rows, false);
    Recordset rs = db.OpenRecordset("Select SrNo," + column + " From ExamInfo");
    for (; !rs.Eof(); rs.MoveNext()) {
        bool whole = false;
        const int i = rs.Fields(0).toInt(&whole);
        if (!whole || i < 0 || i >= rows || read[i])
            continue;
        read[i] = true;
        values[i] = rs.Fields(1).toString();
    }
    return values;
}

}  // namespace

void frmTolv::LoadExamOptions(int n)
{
    modGlobals::ExamDb db;
    const QStringList nums = examInfoColumn(db, "ExamNum", n);
    roExam(0)->setText(nums[0]);
    mintRowTop[0] = Twips::top(roExam(0));
    roExam(0)->setValue(true);
    for (int i = 1; i < n; ++i) {
        VbOptionButton* option = loadRow(roExam, i);
        option->setText(nums[i]);
        mintRowTop[i] = Twips::top(option);
    }
}

void frmTolv::LoadExamNames(int n)
{
    modGlobals::ExamDb db;
    const QStringList titles = examInfoColumn(db, "ExamTitle", n);
    lblExamName(0)->setCaption(ExamScan::GetDisplayTitle(titles[0]));
    for (int i = 1; i < n; ++i)
        loadRow(lblExamName, i)->setCaption(ExamScan::GetDisplayTitle(titles[i]));
}

void frmTolv::LoadStartButtons(int n)
{
    CmdStart(0)->setText("Start Exam");
    connect(CmdStart(0), &QPushButton::clicked, this, [this] { runGuarded([this] { CmdStart_Click(0); }); });
    for (int i = 1; i < n; ++i) {
        QPushButton* b = loadRow(CmdStart, i);
        b->setText("Start Exam");
        b->setToolTip("Click to start the practice exam");
        connect(b, &QPushButton::clicked, this, [this, i] { runGuarded([this, i] { CmdStart_Click(i); }); });
    }
}

void frmTolv::LoadUpdateButtons(int n)
{
    for (int i = 0; i < n; ++i) {
        QPushButton* b = i == 0 ? CmdUpdate(0) : loadRow(CmdUpdate, i);
        b->setText("Check Updates");
        connect(b, &QPushButton::clicked, this, [this, i] { runGuarded([this, i] { CmdUpdate_Click(i); }); });
    }
}

void frmTolv::LoadUninstallButtons(int n)
{
    CmdUninstall(0)->setText("Uninstall");
    connect(CmdUninstall(0), &QPushButton::clicked, this,
            [this] { runGuarded([this] { CmdUninstall_Click(0); }); });
    for (int i = 1; i < n; ++i) {
        QPushButton* b = loadRow(CmdUninstall, i);
        b->setText("Uninstall");
        connect(b, &QPushButton::clicked, this, [this, i] { runGuarded([this, i] { CmdUninstall_Click(i); }); });
    }
}

void frmTolv::LoadHomeLinks(int n)
{
    for (int i = 0; i < n; ++i) {
        VbLabel* home = i == 0 ? lblHome(0) : loadRow(lblHome, i);
        home->setCaption("Home");
        VbColor::setForeColor(home, 0x00FF0000u);
        home->setCursor(ConsoleArt::linkPointer());
        connect(home, &VbLabel::Click, this, [this, i] { runGuarded([this, i] { lblHome_Click(i); }); });
    }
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
    const int v = VScroll1->Value();
    for (int i = 0; i < mintExamRows && i < mintInstalledCount; ++i) {
        const int top = mintRowTop[i] - v;
        for (QWidget* w : {static_cast<QWidget*>(roExam(i)), static_cast<QWidget*>(lblExamName(i)),
                           static_cast<QWidget*>(lblHome(i))})
            Twips::setTop(w, top);
        for (QWidget* w : {static_cast<QWidget*>(CmdStart(i)), static_cast<QWidget*>(CmdUpdate(i)),
                           static_cast<QWidget*>(CmdUninstall(i))})
            Twips::setTop(w, top - buttonOffset);
    }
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

void frmTolv::VScroll1_Change()
{
    moveRows(kButtonRaise);
}

void frmTolv::VScroll1_Scroll()
{
    moveRows(0);
}

std::optional<int> frmTolv::GetSelectedExamRow(int clickedRow, const QString& wrongRowText)
{
    std::optional<int> selected;
    for (int i = 0; i < mintInstalledCount; ++i) {
        if (roExam(i) && roExam(i)->Value())
            selected = i;
    }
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
    // normal size under a maximised start. A stored frame that lies partly off
    // the screens (a smaller screen now, an earlier build's title bar above
    // the top) comes back whole onto one.
    m_frame = r.kind == WindowPlacement::Restore::Place
                  ? WindowPlacement::fittedToScreens(
                        WindowPlacement::grownToMinimum(r.outerTwips, kMinWidth, kMinHeight),
                        WindowPlacement::availableAreas(), kMinWidth, kMinHeight)
                  : laidOut;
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
    const QWindow* handle = windowHandle();
    return handle ? handle->frameMargins() : QMargins();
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
    const QSize minimum = WindowState() == vbNormal
                              ? WindowPlacement::innerFor(QRect(0, 0, kMinWidth, kMinHeight), frameMargins()).size()
                              : QSize(0, 0);
    if (minimumSize() != minimum)
        setMinimumSize(minimum);
}

void frmTolv::Form_Resize()
{
    giveMinimumSize();
    if (WindowState() == vbNormal && isVisible())
        watchForFrame();
    if (WindowState() == vbNormal && (Width() < kMinWidth || Height() < kMinHeight)) {
        setWidth(qMax(Width(), kMinWidth));
        setHeight(qMax(Height(), kMinHeight));
        settleClientArea();
    }
    relayout();
}

void frmTolv::relayout()
{
    FormRelayout::ResizeForm(*this);
    placeRows();
    if (mintInstalledCount > kVisibleRows)
        setListScrollMax(VScroll1, mintInstalledCount, mintRowTop[0], shownHeight(Picture2));
    if (mintAvailCount > kVisibleRows)
        setListScrollMax(VScroll2, mintAvailCount, mintAvailRowTop[0], shownHeight(Picture5));
    keepLinksClearOfBar();
    fitBanner();
}

void frmTolv::keepLinksClearOfBar()
{
    // The Home link is sized to its text and may reach under the list's bar,
    // which would cover its end: it stands left of the bar instead.
    if (VScroll1->isHidden())
        return;
    const int clear = VScroll1->x() - Twips::toPixels(kLinkClearance);
    for (int i = 0; i < mintInstalledCount; ++i) {
        VbLabel* home = lblHome(i);
        if (home && home->x() + home->width() > clear)
            home->move(clear - home->width(), home->y());
    }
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

void frmTolv::placeRows()
{
    placeRows(true, 1, m_availBuilt);
    m_availScrolled = false;
}

void frmTolv::placeRows(bool installed, int availFirst, int availEnd)
{
    // A row stands where the relayout would put it had it been recorded at
    // its laid-out place, 500 twips below the row above: its template's
    // record moved down. Recording every row would make each relayout search
    // the records once per row.
    const int w = FormRelayout::GetScaleWidthPercent(*this);
    const int h = FormRelayout::GetScaleHeightPercent(*this);
    if (w <= 0 || h <= 0)
        return;
    auto place = [&](auto& array, int from, int end) {
        const auto first = FormRelayout::ControlRecord(FormRelayout::FindControlIndex(*array(0), Name()));
        if (!first)
            return;
        for (int i = qMax(1, from); i < end; ++i) {
            if (!array.exists(i))
                continue;
            FormRelayout::GeomRecord r = *first;
            r.index = i;
            r.top += kRowPitch * i;
            modresize::PlaceControl(*array(i), r, w, h);
        }
    };
    if (installed) {
        place(roExam, 1, mintInstalledCount);
        place(lblExamName, 1, mintInstalledCount);
        place(CmdStart, 1, mintInstalledCount);
        place(CmdUpdate, 1, mintInstalledCount);
        place(CmdUninstall, 1, mintInstalledCount);
        place(lblHome, 1, mintInstalledCount);
    }
    place(roExam1, availFirst, availEnd);
    place(lblExamName1, availFirst, availEnd);
    place(cmdDownld1, availFirst, availEnd);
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

constexpr int kAvailListHeight = 3735;
constexpr int kAvailLabelOffset = 60;
constexpr int kAvailChangeButtonOffset = 10;
constexpr int kAvailDragButtonOffset = 100;  // 100, not 10, while the thumb is dragged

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
}

void frmTolv::LoadAvailExams()
{
    int n = 0;
    {
        modGlobals::ExamDb db;
        n = db.Scalar("Select count(*) from AvailExams").toInt();
    }
    m_availRows = QVector<AvailRow>(n);
    m_availRead = 0;
    mintAvailCount = n;
    mintAvailRowTop = QVector<int>(n + 1, 0);
    m_availBuilt = 0;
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
    // A long list comes after the window: the first rows now, the rest in
    // pieces once the window shows, while it answers the user.
    buildAvailRows(qMin(n, kAvailRowsBeforeShowing));
    if (m_availBuilt < n) {
        m_availBuild.setInterval(0);
        connect(&m_availBuild, &QTimer::timeout, this, [this] {
            QElapsedTimer slice;
            slice.start();
            // A fault stops the building; the rows built so far stay.
            bool ok = false;
            runGuarded([&] {
                while (m_availBuilt < mintAvailCount && slice.elapsed() < kAvailBuildSliceMs)
                    buildAvailRows(qMin(mintAvailCount, m_availBuilt + kAvailRowsPerPiece));
                ok = true;
            });
            if (!ok || m_availBuilt >= mintAvailCount)
                m_availBuild.stop();
        });
        m_availBuild.start();
    }
}

void frmTolv::readAvailRows(int end)
{
    // The rows are read in runs of row numbers, a run in one statement that
    // scans the table once for all its rows: a statement per row and column
    // scanned it once for each row, and the start grew with the square of the
    // rows. Row i shows the first table row whose SrNo is i; a row number
    // without a table row reads nothing.
    const int first = m_availRead;
    end = qMax(end, qMin(mintAvailCount, first + kAvailRowsPerRead));
    if (end <= first)
        return;
    modGlobals::ExamDb db;
    Recordset rs = db.OpenRecordset("Select * from AvailExams Where SrNo>=" + QString::number(first) +
                                    " And SrNo<" + QString::number(end));
    const QStringList names = rs.fieldNames();
    auto column = [&](const char* name) {
        for (int c = 0; c < names.size(); ++c) {
            if (names[c].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return c;
        }
        return -1;
    };
    const int srNo = column("SrNo"), num = column("ExamNum"), name = column("ExamName"), link = column("Link"),
              installed = column("Installed");
    auto text = [&](int c) { return c < 0 ? QString() : rs.Fields(c).toString(); };
    QVector<bool> read(end - first, false);
    for (; !rs.Eof(); rs.MoveNext()) {
        bool whole = false;
        const int i = srNo < 0 ? -1 : rs.Fields(srNo).toInt(&whole);
        if (!whole || i < first || i >= end || read[i - first])
            continue;
        read[i - first] = true;
        m_availRows[i] = {text(num), text(name), text(link), text(installed)};
    }
    m_availRead = end;
}

void frmTolv::buildAvailRows(int end)
{
    const int first = m_availBuilt;
    if (end <= first)
        return;
    if (m_availRead < end)
        readAvailRows(end);
    LoadAvailExamOptions(first, end);
    LoadAvailExamNames(first, end);
    LoadAvailExamButtons(first, end);
    m_availBuilt = end;
    // Rows built after the window was relaid out stand where the relayout
    // puts the others; after a scroll, each row below the one above.
    if (first > 0 && !m_availScrolled && FormRelayout::FindFormIndex(*this) >= 0)
        placeRows(false, first, end);
    // Rows loaded after the bar would otherwise be drawn over it.
    VScroll2->raise();
}

bool frmTolv::availRowsComplete() const
{
    return m_availBuilt >= mintAvailCount;
}

void frmTolv::LoadAvailExamOptions(int first, int end)
{
    for (int i = first; i < end; ++i) {
        const AvailRow& row = m_availRows[i];
        VbOptionButton* option = i == 0 ? roExam1(0) : loadRow(roExam1, i);
        option->setText(row.examNum);
        option->setEnabled(offered(row.installed));
        // The laid-out top, also for a row built after the list has scrolled.
        mintAvailRowTop[i] = i == 0 ? Twips::top(option) : mintAvailRowTop[i - 1] + kRowPitch;
    }
    // The first row is chosen even when it cannot be downloaded.
    if (first == 0)
        roExam1(0)->setValue(true);
}

void frmTolv::LoadAvailExamNames(int first, int end)
{
    for (int i = first; i < end; ++i) {
        VbLabel* label = i == 0 ? lblExamName1(0) : loadRow(lblExamName1, i);
        label->setCaption(ExamScan::GetDisplayTitle(m_availRows[i].examName));
        label->setEnabled(offered(m_availRows[i].installed));
    }
}

void frmTolv::LoadAvailExamButtons(int first, int end)
{
    for (int i = first; i < end; ++i) {
        QPushButton* b = i == 0 ? cmdDownld1(0) : loadRow(cmdDownld1, i);
        b->setText("Download And Install Practice Exam");
        b->setToolTip("Download And Install " + m_availRows[i].examName + " Practice Exam");
        b->setEnabled(offered(m_availRows[i].installed));
        connect(b, &QPushButton::clicked, this, [this, i] { runGuarded([this, i] { cmdDownld1_Click(i); }); });
    }
}

void frmTolv::moveAvailRows(int buttonOffset)
{
    m_availScrolled = true;
    const int v = VScroll2->Value();
    for (int i = 0; i < m_availBuilt; ++i) {
        const int t = mintAvailRowTop[i] - v;
        Twips::setTop(roExam1(i), t);
        Twips::setTop(lblExamName1(i), t + kAvailLabelOffset);
        Twips::setTop(cmdDownld1(i), t - buttonOffset);
    }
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
    for (int i = 0; i < m_availBuilt; ++i) {
        if (roExam1(i)->Value())
            selected = i;
    }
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
        MsgBox("Error occured in download.Please try after some time", vbInformation, "Download Error");
        return;
    }
    hide();
    const QString destination = modGlobals::ProgramPath("Download/" + file);
    Forms::get<frmDownload>().DownloadFile(link, destination, QString(), QString());
    if (CancelButtonPressed) {
        Forms::unload<frmDownload>();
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
    if (event->type() == QEvent::Resize) {
        auto* page = static_cast<QWidget*>(watched);
        for (PictureBox* picture : {Picture1, Picture3}) {
            if (picture && picture->parentWidget() == page)
                Twips::setGeometry(picture, 0, 0, Twips::fromPixels(page->width()), Twips::fromPixels(page->height()));
        }
    }
    return VbForm::eventFilter(watched, event);
}

