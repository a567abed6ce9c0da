// What a person sees of the trainer's windows: every window in each of its
// modes, at its design size and maximised, with every visible control whole
// inside its parent and every caption, header, label and cell text within its
// control in the control's font.

#include "ExamKit.h"
#include "Forms.h"
#include "LayoutCheck.h"
#include "MessageBox.h"
#include "PrintService.h"
#include "VbLabel.h"
#include "VbOptionButton.h"
#include "Module1.h"
#include "QuestionDraw.h"
#include "Readability.h"
#include "TestBase.h"
#include "frmExam.h"
#include "frmExhibit.h"
#include "frmGrade.h"
#include "frmMode.h"
#include "frmResBrief.h"
#include "frmReview.h"
#include "frmfeedback.h"
#include "frmsimudragdrop.h"
#include "frmsimultor.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QHeaderView>
#include <QTableWidget>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTest>
#include <QtMath>
#include <algorithm>
#include <tuple>

using namespace Module1;
using ExamKit::Mode;
using LayoutCheck::Allowance;
using LayoutCheck::Kind;

Q_DECLARE_METATYPE(Mode)

namespace {

// Controls that clip on purpose.
const QList<Allowance>& designedClipping()
{
    static const QList<Allowance> list = {
        {"frmReview/msgReview: cell *,2 *", Kind::Text,
         "the Question column is as wide as its header with its 114 blanks; a longer question shows its "
         "beginning, and a double click shows it whole"},
        {"frmExam/lblsetanswer*", Kind::Text,
         "a drag-into-text slot is one row of its line high, so that slots line up with the rows of a "
         "wrapped line, which a label draws at the font's own line spacing; the slot's border lies on "
         "the row's first and last pixel rows"},
    };
    return list;
}

QList<Allowance> allowed()
{
    return designedClipping();
}

QString faultsOf(const QWidget& w)
{
    return LayoutCheck::Faults(&w, allowed()).join('\n');
}

bool canMaximise(const VbForm& f)
{
    return f.windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
}

// Checks the window as it stands (its design size), then maximised when it can
// be, then back at its normal size.
void checkBothSizes(VbForm& f)
{
    if (!f.isVisible())
        Forms::show(f);
    TestEnv::settle();
    const QString normal = faultsOf(f);
    QVERIFY2(normal.isEmpty(), qPrintable(f.Name() + " at its design size:\n" + normal));
    if (!canMaximise(f))
        return;
    f.setWindowStateValue(VbForm::vbMaximized);
    QTRY_VERIFY(f.isMaximized());
    TestEnv::settle();
    const QString maximised = faultsOf(f);
    f.setWindowStateValue(VbForm::vbNormal);
    QTRY_VERIFY(!f.isMaximized());
    TestEnv::settle();
    QVERIFY2(maximised.isEmpty(), qPrintable(f.Name() + " maximised:\n" + maximised));
    const QString again = faultsOf(f);
    QVERIFY2(again.isEmpty(), qPrintable(f.Name() + " back at its normal size:\n" + again));
}

// The sample exam's pictures, as a person's program folder holds them: the
// picture windows size their pictures and lay their labels out on them.
void copySamplePictures(const TestEnv& env)
{
    const QDir from(QString(TESSARO_SAMPLE_EXAM_DIR) + "/Images");
    QDir(env.folder()).mkpath("Images");
    for (const QString& name : from.entryList(QDir::Files))
        QFile::copy(from.filePath(name), env.folder() + "/Images/" + name);
}

// Leaves one question of the sample bank, draws it and opens the exam window
// in `mode` on it.
frmExam& openOn(const TestEnv& env, int qid, Mode mode)
{
    copySamplePictures(env);
    env.exec("DELETE FROM Questions WHERE QId <> ?", {qid});
    gstrUserName = "layout";
    gstrCandidateName = "Layout Candidate";
    const bool review = mode == Mode::SavedResult || mode == Mode::AfterGrade;
    if (review) {
        env.exec("DELETE FROM QuestIds");
        env.exec("DELETE FROM AnsIds");
        QuestionDraw::FetchQuest("Questions", 32000, false, false, 1);
        gintTotalQues = env.count("QuestIds");
        env.exec("UPDATE QuestIds SET Attempted = 1, Incorrect = 1");
    }
    frmExam& exam = ExamKit::Open(env, mode);
    if (mode == Mode::AfterGrade)
        exam.rev_incorrectques();
    return exam;
}

// Where a bordered label or frame of `window` (a single plain box) lacks its
// border: each side's outermost device pixels, as far as the control shows
// there, must be in its foreground colour. The control covers the device
// pixels of its place times the scale, each edge rounded.
QStringList brokenBorders(QWidget* window)
{
    QStringList faults;
    const QImage image = window->grab().toImage();
    const double s = image.devicePixelRatio();
    for (QFrame* frame : window->findChildren<QFrame*>()) {
        if (!frame->isVisible() || frame->frameShape() != QFrame::Box || frame->frameShadow() != QFrame::Plain
            || frame->lineWidth() != 1 || frame->width() < 4 || frame->height() < 4)
            continue;
        const QRect place(frame->mapTo(window, QPoint(0, 0)), frame->size());
        const int left = qRound(place.left() * s);
        const int top = qRound(place.top() * s);
        const int right = qRound((place.right() + 1) * s) - 1;
        const int bottom = qRound((place.bottom() + 1) * s) - 1;
        const QPalette::ColorGroup group = frame->isEnabled() ? QPalette::Active : QPalette::Disabled;
        const QColor colour = frame->palette().color(group, frame->foregroundRole());
        const QColor inactive = frame->palette().color(QPalette::Inactive, frame->foregroundRole());
        // Only where the control itself shows: not under another control, and
        // inside its window.
        const auto shows = [&](int x, int y) {
            const QPoint logical(int(std::floor((x + 0.5) / s)), int(std::floor((y + 0.5) / s)));
            return image.rect().contains(x, y) && window->childAt(logical) == frame;
        };
        const auto side = [&](const char* name, QPoint from, QPoint step, int length) {
            int shown = 0;
            int missing = 0;
            for (int i = 1; i < length - 1; ++i) {
                const QPoint p = from + step * i;
                if (!shows(p.x(), p.y()))
                    continue;
                ++shown;
                const QColor c = image.pixelColor(p);
                if (c != colour && c != inactive)
                    ++missing;
            }
            if (missing > 0)
                faults << QString("%1: %2 side lacks %3 of %4 device pixels")
                              .arg(LayoutCheck::Name(frame), name)
                              .arg(missing)
                              .arg(shown);
        };
        side("left", QPoint(left, top), QPoint(0, 1), bottom - top + 1);
        side("right", QPoint(right, top), QPoint(0, 1), bottom - top + 1);
        side("top", QPoint(left, top), QPoint(1, 0), right - left + 1);
        side("bottom", QPoint(left, bottom), QPoint(1, 0), right - left + 1);
    }
    return faults;
}

// What a window itself shows along its bottom edge: nothing but its own
// background in its last device rows, and no status bar or size grip. (The
// thin handle with two grips that a desktop's window manager draws under a
// resizable window belongs to the window's frame, outside it.)
QString ownBottomEdge(QWidget* window)
{
    if (const auto bars = window->findChildren<QStatusBar*>(); !bars.isEmpty())
        return "a status bar: " + LayoutCheck::Name(bars.first());
    if (const auto grips = window->findChildren<QSizeGrip*>(); !grips.isEmpty())
        return "a size grip: " + LayoutCheck::Name(grips.first());
    const QImage image = window->grab().toImage();
    const QColor background = window->palette().color(QPalette::Window);
    for (int y = image.height() - 6; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != background)
                return QString("device pixel %1,%2 of %3 x %4 is %5, not the window's %6")
                    .arg(x)
                    .arg(y)
                    .arg(image.width())
                    .arg(image.height())
                    .arg(image.pixelColor(x, y).name(), background.name());
        }
    }
    return QString();
}

}  // namespace

class TestLayout : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void checkFindsFaults();
    void startWindows_data();
    void startWindows();
    void examWindow_data();
    void examWindow();
    void savedResultTextIsGreyedYetReadable_data();
    void savedResultTextIsGreyedYetReadable();
    void ownQuestionWindows_data();
    void ownQuestionWindows();
    void exhibit();
    void reviewGrid_data();
    void reviewGrid();
    void gradeForm_data();
    void gradeForm();
    void gradeFormShownThreeTimes();
    void gradeScorePanelBorderIsWhole();
    void gradeScorePanelScaled_data();
    void gradeScorePanelScaled();
    void savedResults_data();
    void savedResults();
    void savedResultsCandidateColumnGivesWay();
    void messageBoxAtLeastAsWideAsItsTitle_data();
    void messageBoxAtLeastAsWideAsItsTitle();
    void headerLabelsNeverOverlap_data();
    void headerLabelsNeverOverlap();
    void examNameKeepsClearOfTheClock_data();
    void examNameKeepsClearOfTheClock();
    void singleBordersAreWhole_data();
    void singleBordersAreWhole();
    void bottomEdgeIsTheWindowsOwn_data();
    void bottomEdgeIsTheWindowsOwn();
};

void TestLayout::cleanup()
{
    Forms::discardAll();
    TestEnv::settle();
}

// The check itself: a label cut by its width or height, a button whose caption
// does not fit, a frame running past its window's edge, and what scrolls.
void TestLayout::checkFindsFaults()
{
    QWidget window;
    window.setObjectName("frmFixture");
    window.resize(400, 300);
    auto* fits = new QLabel("OK", &window);
    fits->setObjectName("lblFits");
    fits->setGeometry(10, 10, 200, 40);
    auto* narrow = new QLabel("A caption far too long for its label", &window);
    narrow->setObjectName("lblNarrow");
    narrow->setGeometry(10, 60, 40, 40);
    auto* low = new QLabel("Low", &window);
    low->setObjectName("lblLow");
    low->setGeometry(10, 110, 200, 4);
    auto* wrapped = new QLabel("one two three four five six seven eight nine ten", &window);
    wrapped->setObjectName("lblWrapped");
    wrapped->setWordWrap(true);
    wrapped->setGeometry(10, 120, 60, 20);
    auto* button = new QPushButton("&Review Questions", &window);
    button->setObjectName("cmdNarrow");
    button->setGeometry(10, 150, 50, 30);
    auto* strip = new QWidget(&window);
    strip->setObjectName("Frame1");
    strip->setGeometry(0, 280, 400, 30);
    auto* parked = new QWidget(&window);
    parked->setObjectName("Parked");
    parked->setGeometry(-5000, 0, 100, 100);
    // A box a line of text fits in, and one as high as the bare text: its
    // frame and margins cut the descenders off.
    auto* box = new QLineEdit("typing", &window);
    box->setObjectName("txtFits");
    box->setGeometry(220, 10, 100, box->sizeHint().height());
    auto* lowBox = new QLineEdit(&window);
    lowBox->setObjectName("txtLow");
    lowBox->setGeometry(220, 60, 100, QFontMetrics(lowBox->font()).height());
    window.show();

    const QStringList faults = LayoutCheck::Faults(&window);
    auto has = [&](const QString& name) {
        return std::any_of(faults.begin(), faults.end(), [&](const QString& f) { return f.startsWith(name + ":"); });
    };
    QVERIFY2(!has("frmFixture/lblFits"), qPrintable(faults.join('\n')));
    QVERIFY(has("frmFixture/lblNarrow"));
    QVERIFY(has("frmFixture/lblLow"));
    QVERIFY(has("frmFixture/lblWrapped"));
    QVERIFY(has("frmFixture/cmdNarrow"));
    QVERIFY(has("frmFixture/Frame1"));
    QVERIFY(!has("frmFixture/Parked"));
    QVERIFY(!has("frmFixture/txtFits"));
    QVERIFY(has("frmFixture/txtLow"));
    QCOMPARE(faults.size(), 6);

    // An allowance names its control and the kind of fault.
    const QList<Allowance> allowNarrow{{"frmFixture/lblNarrow", Kind::Text, "cut on purpose"},
                                       {"frmFixture/Frame*", Kind::Outside, "slides in"}};
    const QStringList left = LayoutCheck::Faults(&window, allowNarrow);
    QCOMPARE(left.size(), 4);

    // A frame with its own vertical bar scrolls what runs past its foot, not past its side.
    auto* frame = new QWidget(&window);
    frame->setObjectName("fraScroll");
    frame->setGeometry(200, 10, 150, 100);
    auto* bar = new QScrollBar(Qt::Vertical, frame);
    bar->setObjectName("vsbScroll");
    bar->setGeometry(133, 0, 17, 100);
    auto* tall = new QWidget(frame);
    tall->setObjectName("picTall");
    tall->setGeometry(0, -40, 130, 400);
    auto* wide = new QWidget(frame);
    wide->setObjectName("picWide");
    wide->setGeometry(0, 0, 300, 50);
    frame->show();
    QCOMPARE(LayoutCheck::OutsideFault(tall), QString());
    QVERIFY(!LayoutCheck::OutsideFault(wide).isEmpty());
}

void TestLayout::startWindows_data()
{
    QTest::addColumn<QString>("window");
    for (const char* name : {"frmLogin", "frmSignUp", "frmMode", "FrmSettings", "frmcustomizeques",
                             "frmAdminConfig", "frmfeedback", "frmAbout"})
        QTest::newRow(name) << QString(name);
}

void TestLayout::startWindows()
{
    QFETCH(QString, window);
    TestEnv env(TestEnv::Bank::Sample);
    env.exec("INSERT INTO User (Uname, Name) VALUES ('layout', 'Layout Candidate')");
    gstrUserName = "layout";
    gstrCandidateName = "Layout Candidate";
    VbForm* f = ExamKit::StartWindow(window);
    if (window == "frmfeedback") {
        ExamKit::Open(env, Mode::Learn);
        f = &Forms::get<frmfeedback>();
    }
    QVERIFY(f);
    checkBothSizes(*f);
}

void TestLayout::examWindow_data()
{
    QTest::addColumn<int>("qid");
    QTest::addColumn<Mode>("mode");
    // One question of every type of the sample bank.
    const QList<QPair<const char*, int>> types = {{"S", 1},    {"M", 11},   {"TL", 151}, {"SML", 161},
                                                  {"DT", 171}, {"DT2", 181}, {"F1", 191}, {"F2", 195},
                                                  {"HS", 201}, {"TW", 204},  {"SIM", 211}, {"DT1", 221}};
    const QList<QPair<const char*, Mode>> modes = {{"exam", Mode::Exam},
                                                   {"learn", Mode::Learn},
                                                   {"after grading", Mode::AfterGrade},
                                                   {"saved result", Mode::SavedResult}};
    for (const auto& [type, qid] : types) {
        for (const auto& [modeName, mode] : modes)
            QTest::addRow("%s %s", type, modeName) << qid << mode;
    }
}

void TestLayout::examWindow()
{
    QFETCH(int, qid);
    QFETCH(Mode, mode);
    TestEnv env(TestEnv::Bank::Sample);
    frmExam& exam = openOn(env, qid, mode);
    QCOMPARE(gintCurQId, qid);
    checkBothSizes(exam);
}

void TestLayout::savedResultTextIsGreyedYetReadable_data()
{
    QTest::addColumn<int>("qid");
    const QList<QPair<const char*, int>> types = {{"S", 1},    {"M", 11},   {"TL", 151}, {"SML", 161},
                                                  {"DT", 171}, {"DT2", 181}, {"F1", 191}, {"F2", 195},
                                                  {"HS", 201}, {"TW", 204},  {"SIM", 211}, {"DT1", 221}};
    for (const auto& [type, qid] : types)
        QTest::newRow(type) << qid;
}

// A saved result shows its answers greyed: each text reads at 4.5:1 or better,
// and each greyed one still looks greyed.
void TestLayout::savedResultTextIsGreyedYetReadable()
{
    QFETCH(int, qid);
    TestEnv env(TestEnv::Bank::Sample);
    frmExam& exam = openOn(env, qid, Mode::SavedResult);
    Forms::show(exam);
    TestEnv::settle();
    const QStringList faults = Readability::unreadable(&exam) + Readability::notGreyed(&exam);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
}

void TestLayout::ownQuestionWindows_data()
{
    QTest::addColumn<int>("qid");
    QTest::addColumn<QString>("window");
    QTest::addColumn<Mode>("mode");
    QTest::newRow("simulation learn") << 211 << "frmsimultor" << Mode::Learn;
    QTest::newRow("simulation saved result") << 211 << "frmsimultor" << Mode::SavedResult;
    QTest::newRow("picture drag-and-drop learn") << 221 << "frmsimudragdrop" << Mode::Learn;
    QTest::newRow("picture drag-and-drop saved result") << 221 << "frmsimudragdrop" << Mode::SavedResult;
}

void TestLayout::ownQuestionWindows()
{
    QFETCH(int, qid);
    QFETCH(QString, window);
    QFETCH(Mode, mode);
    TestEnv env(TestEnv::Bank::Sample);
    frmExam& exam = openOn(env, qid, mode);
    bool checked = false;
    env.modal().scripts[window] = [&](VbForm& f) {
        checkBothSizes(f);
        checked = true;
        Forms::unload(&f);
    };
    QTest::mouseClick(exam.cmdSimulator, Qt::LeftButton);
    QVERIFY(checked);
}

void TestLayout::exhibit()
{
    TestEnv env(TestEnv::Bank::Sample);
    frmExam& exam = openOn(env, 901, Mode::Learn);
    bool checked = false;
    env.modal().scripts["frmExhibit"] = [&](VbForm& f) {
        checkBothSizes(f);
        checked = true;
        Forms::unload(&f);
    };
    QTest::mouseClick(exam.cmdExhibit, Qt::LeftButton);
    QVERIFY(checked);
}

void TestLayout::reviewGrid_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QList<int>>("extraIds");
    QTest::newRow("exam") << Mode::Exam << QList<int>();
    QTest::newRow("learn") << Mode::Learn << QList<int>();
    // Question ids run to 32767: five digits, wider than the QID header.
    QTest::newRow("five-digit ids") << Mode::Learn << QList<int>{10000, 32767};
}

void TestLayout::reviewGrid()
{
    QFETCH(Mode, mode);
    QFETCH(QList<int>, extraIds);
    // A locale that groups digits, as many users' do.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    TestEnv env(TestEnv::Bank::Sample);
    for (const int qid : extraIds)
        ExamKit::AddQuestion(env, qid, "S");
    ExamKit::Open(env, mode);
    frmReview& r = Forms::get<frmReview>();
    checkBothSizes(r);
    // The ids as the grid draws them.
    QStringList ids;
    const QAbstractItemModel* model = r.msgReview->model();
    for (int row = 1; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 1);
        const auto* delegate = qobject_cast<const QStyledItemDelegate*>(r.msgReview->itemDelegateForIndex(index));
        QVERIFY(delegate);
        ids << delegate->displayText(index.data(), QLocale());
    }
    for (const int qid : extraIds)
        QVERIFY2(ids.contains(QString::number(qid)), qPrintable(ids.join(' ')));
}

void TestLayout::gradeForm_data()
{
    QTest::addColumn<Mode>("mode");
    QTest::newRow("exam") << Mode::Exam;
    QTest::newRow("learn") << Mode::Learn;
}

void TestLayout::gradeForm()
{
    QFETCH(Mode, mode);
    TestEnv env(TestEnv::Bank::Sample);
    gstrCandidateName = "Layout Candidate";
    ExamKit::Open(env, mode);
    gintExamQuesCount = env.count("QuestIds");
    frmGrade& g = Forms::get<frmGrade>();
    checkBothSizes(g);
    // The header line stays in the view's fixed header while the categories scroll.
    QVERIFY(g.msgReview->horizontalHeader()->isVisibleTo(&g));
    QVERIFY(g.msgReview->isRowHidden(0));
    QStringList header;
    for (int c = 0; c < 3; ++c)
        header << g.msgReview->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(header, (QStringList{"S.No", "Category", "Score obtained"}));
    // Each line is as high as the grid's text, and the sample's five categories show whole.
    const int line = g.msgReview->rowHeight(1);
    QVERIFY(line <= QFontMetrics(g.msgReview->font()).height() + 2);
    QCOMPARE(g.msgReview->rowCount(), 6);
    for (bool maximised : {false, true}) {
        g.setWindowStateValue(maximised ? VbForm::vbMaximized : VbForm::vbNormal);
        QTRY_COMPARE(g.isMaximized(), maximised);
        TestEnv::settle();
        const QRect fifth = g.msgReview->visualRect(g.msgReview->model()->index(5, 2));
        QVERIFY2(fifth.bottom() < g.msgReview->viewport()->height(),
                 qPrintable(QString("the fifth category ends at %1 in a view %2 high%3")
                                .arg(fifth.bottom())
                                .arg(g.msgReview->viewport()->height())
                                .arg(maximised ? ", maximised" : "")));
    }
}

// The header labels take the size of the texts they show now, whatever an
// earlier grade form of the same run showed: names and dates of growing length.
void TestLayout::gradeFormShownThreeTimes()
{
    TestEnv env(TestEnv::Bank::Sample);
    ExamKit::Open(env, Mode::Exam);
    gintExamQuesCount = env.count("QuestIds");
    const QList<std::tuple<QString, QDate, QTime>> shows = {
        {"Ann Li", QDate(2026, 5, 1), QTime(1, 1, 1)},
        {"Default User", QDate(2026, 12, 17), QTime(11, 45, 37)},
        {"Maximiliana Theodora Fairweather-Ashdown", QDate(2026, 12, 28), QTime(23, 59, 58)},
    };
    for (const auto& [name, date, time] : shows) {
        gstrCandidateName = name;
        gvarExamDate = date;
        gvarExamTime = time;
        frmGrade& g = Forms::get<frmGrade>();
        checkBothSizes(g);
        if (QTest::currentTestFailed())
            return;
        // A name cut short of "Time :" shows whole in its tooltip.
        QCOMPARE(g.lblCandName1->toolTip().isEmpty() ? g.lblCandName1->Caption() : g.lblCandName1->toolTip(), name);
        Forms::unload(&g);
        TestEnv::settle();
    }
}

// The score panel is three white frames side by side with one border round
// them: its top and bottom lines run unbroken across the joins.
void TestLayout::gradeScorePanelBorderIsWhole()
{
    TestEnv env(TestEnv::Bank::Sample);
    ExamKit::Open(env, Mode::Learn);
    frmGrade& g = Forms::get<frmGrade>();
    Forms::show(g);
    TestEnv::settle();
    const QImage image = g.client()->grab().toImage();
    // The grab holds device pixels: at a fractional scale a logical pixel of
    // the border covers one or two of them, and one painted is no gap.
    const double dpr = image.devicePixelRatio();
    const auto painted = [&](int x, int y) {
        for (int dy = int(y * dpr); dy < std::max(int(y * dpr) + 1, int((y + 1) * dpr)); ++dy) {
            for (int dx = int(x * dpr); dx < std::max(int(x * dpr) + 1, int((x + 1) * dpr)); ++dx) {
                if (image.pixelColor(dx, dy) != QColor(Qt::white))
                    return true;
            }
        }
        return false;
    };
    const int left = g.Frame4->geometry().left();
    const int right = g.Frame3->geometry().right();
    for (const int y : {g.Frame4->geometry().top(), g.Frame4->geometry().bottom()}) {
        for (int x = left; x <= right; ++x)
            QVERIFY2(painted(x, y), qPrintable(QString("gap at %1,%2").arg(x).arg(y)));
    }
    for (const int x : {left, right}) {
        for (int y = g.Frame4->geometry().top(); y <= g.Frame4->geometry().bottom(); ++y)
            QVERIFY2(painted(x, y), qPrintable(QString("gap at %1,%2").arg(x).arg(y)));
    }
}

// Scaled by the relayout (maximised on common screens) the panel stays one:
// its border whole and no line of the form's colour between its frames.
void TestLayout::gradeScorePanelScaled_data()
{
    QTest::addColumn<QSize>("size");  // (-1, -1): maximised on this screen
    QTest::newRow("maximised") << QSize(-1, -1);
    QTest::newRow("1920 x 1080") << QSize(1916, 1020);
    QTest::newRow("1600 x 900") << QSize(1596, 846);
    QTest::newRow("1366 x 768") << QSize(1362, 710);
    QTest::newRow("1280 x 1024") << QSize(1276, 966);
}

void TestLayout::gradeScorePanelScaled()
{
    QFETCH(QSize, size);
    TestEnv env(TestEnv::Bank::Sample);
    ExamKit::Open(env, Mode::Learn);
    frmGrade& g = Forms::get<frmGrade>();
    Forms::show(g);
    if (size.isValid()) {
        g.resize(size);
        QTRY_COMPARE(g.size(), size);
    } else {
        g.setWindowStateValue(VbForm::vbMaximized);
        QTRY_VERIFY(g.isMaximized());
    }
    TestEnv::settle();
    const QImage image = g.client()->grab().toImage();
    // The grab holds device pixels: a logical pixel covers one or two of them
    // at a fractional scale. A border pixel is drawn when any of them is; an
    // inner pixel is white when all that lie wholly inside it are.
    const double dpr = image.devicePixelRatio();
    const auto anyPainted = [&](int x, int y) {
        for (int dy = int(y * dpr); dy < std::max(int(y * dpr) + 1, int((y + 1) * dpr)); ++dy) {
            for (int dx = int(x * dpr); dx < std::max(int(x * dpr) + 1, int((x + 1) * dpr)); ++dx) {
                if (image.pixelColor(dx, dy) != QColor(Qt::white))
                    return true;
            }
        }
        return false;
    };
    const auto allWhite = [&](int x, int y) {
        for (int dy = qCeil(y * dpr); dy < qCeil((y + 1) * dpr); ++dy) {
            for (int dx = qCeil(x * dpr); dx < qCeil((x + 1) * dpr); ++dx) {
                if (image.pixelColor(dx, dy) != QColor(Qt::white))
                    return false;
            }
        }
        return true;
    };
    const QRect panel = g.Frame4->geometry().united(g.Frame3->geometry());
    for (const int y : {panel.top(), panel.bottom()}) {
        for (int x = panel.left(); x <= panel.right(); ++x)
            QVERIFY2(anyPainted(x, y), qPrintable(QString("gap at %1,%2").arg(x).arg(y)));
    }
    for (const int x : {panel.left(), panel.right()}) {
        for (int y = panel.top(); y <= panel.bottom(); ++y)
            QVERIFY2(anyPainted(x, y), qPrintable(QString("gap at %1,%2").arg(x).arg(y)));
    }
    // A row below the top border, clear of the controls on the panel.
    const int y = panel.top() + 2;
    for (int x = panel.left() + 1; x < panel.right(); ++x)
        QVERIFY2(allWhite(x, y), qPrintable(QString("not white at %1,%2").arg(x).arg(y)));
}

void TestLayout::savedResults_data()
{
    QTest::addColumn<int>("results");
    QTest::addColumn<QString>("candidate");
    QTest::newRow("one result") << 1 << "Sample Student One";
    QTest::newRow("eight results") << 8 << "Sample Student Two";
    QTest::newRow("nine results") << 9 << "Layout Candidate";
    QTest::newRow("twelve results") << 12 << "Layout Candidate";
}

void TestLayout::savedResults()
{
    QFETCH(int, results);
    QFETCH(QString, candidate);
    TestEnv env(TestEnv::Bank::Sample);
    gstrUserName = "layout";
    for (int i = 1; i <= results; ++i)
        env.exec("INSERT INTO ResultsBrief (\"Index\", CandidateName, UserName, ExamName, ExDate, ExTime, Score, "
                 "PassScore, MaxScore, Percentage, Result, FileName) VALUES (?, ?, 'layout', ?, '2026-12-17', "
                 "'18:45:37', 1000, 700, 1000, 100, 'Pass', ?)",
                 {i, candidate, "G47-318 Practice Tests", QString("r%1").arg(i)});
    Forms::show(Forms::get<frmMode>());
    frmResBrief& list = Forms::get<frmResBrief>();
    checkBothSizes(list);
    // Without a vertical bar no strip is kept for one: the columns reach the view's right edge.
    QTableWidget* grid = list.msgResults;
    if (!grid->verticalScrollBar()->isVisible())
        QCOMPARE(grid->horizontalHeader()->length(), grid->viewport()->width());
}

// Candidate names of the longest kind (40 characters) need more room than the
// grid has: the candidate column gives way, down to its header's width, and
// every other column still shows its texts whole, without scrolling sideways.
void TestLayout::savedResultsCandidateColumnGivesWay()
{
    TestEnv env(TestEnv::Bank::Sample);
    gstrUserName = "layout";
    const QString name = QString("W").repeated(40);
    for (int i = 1; i <= 3; ++i)
        env.exec("INSERT INTO ResultsBrief (\"Index\", CandidateName, UserName, ExamName, ExDate, ExTime, Score, "
                 "PassScore, MaxScore, Percentage, Result, FileName) VALUES (?, ?, 'layout', ?, '2026-12-17', "
                 "'18:45:37', 1000, 700, 1000, 100, 'Pass', ?)",
                 {i, name, "G47-318 Practice Tests", QString("r%1").arg(i)});
    Forms::show(Forms::get<frmMode>());
    frmResBrief& list = Forms::get<frmResBrief>();
    Forms::show(list);
    TestEnv::settle();
    QTableWidget* grid = list.msgResults;
    const QList<Allowance> cut = allowed() << Allowance{"frmResBrief/msgResults: cell *,0 *", Kind::Text,
                                                        "the candidate name gives way first when the texts need "
                                                        "more room than the grid has"};
    const QString faults = LayoutCheck::Faults(&list, cut).join('\n');
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
    QVERIFY(grid->columnWidth(0) < QFontMetrics(grid->font()).horizontalAdvance(name));
    QVERIFY(grid->columnWidth(0) >= grid->horizontalHeader()->sectionSizeHint(0));
    QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
}

void TestLayout::messageBoxAtLeastAsWideAsItsTitle_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("title");
    QTest::newRow("short prompt") << "Invalid email id" << int(vbOKOnly) << "Tessaro Trainer";
    QTest::newRow("short prompt, long title")
        << "Saved" << int(vbInformation) << "Result Saved for the candidate of this practice exam";
    QTest::newRow("yes and no") << "Do You Want to Delete the Selected Result" << int(vbYesNo) << "Resuts";
}

void TestLayout::messageBoxAtLeastAsWideAsItsTitle()
{
    QFETCH(QString, prompt);
    QFETCH(int, buttons);
    QFETCH(QString, title);
    const std::unique_ptr<QMessageBox> box = MakeMessageDialog(prompt, buttons, title);
    box->show();
    TestEnv::settle();
    QCOMPARE(box->windowTitle(), title);
    QVERIFY2(box->width() >= TitleBarWidth(title),
             qPrintable(QString("%1 < %2").arg(box->width()).arg(TitleBarWidth(title))));
    // The title bar's own face: the title's text alone is narrower than the box.
    QVERIFY(box->width() > QFontMetrics(box->font()).horizontalAdvance(title));
    const QString faults = LayoutCheck::Faults(box.get()).join('\n');
    QVERIFY2(faults.isEmpty(), qPrintable(faults));
    box->hide();
}

namespace {

// Every pair of visible labels of `window` with a text that share a pixel.
QStringList overlappingLabels(const QWidget& window)
{
    QList<const VbLabel*> labels;
    for (const VbLabel* l : window.findChildren<VbLabel*>()) {
        if (l->isVisibleTo(&window) && !l->text().trimmed().isEmpty())
            labels << l;
    }
    auto placed = [&](const VbLabel* l) { return QRect(l->mapTo(&window, QPoint(0, 0)), l->size()); };
    QStringList out;
    for (int i = 0; i < labels.size(); ++i) {
        for (int j = i + 1; j < labels.size(); ++j) {
            if (placed(labels[i]).intersects(placed(labels[j])))
                out << QString("%1 \"%2\" at %3 overlaps %4 \"%5\" at %6")
                           .arg(LayoutCheck::Name(labels[i]), labels[i]->text())
                           .arg(QString("%1,%2 %3x%4")
                                    .arg(placed(labels[i]).x())
                                    .arg(placed(labels[i]).y())
                                    .arg(placed(labels[i]).width())
                                    .arg(placed(labels[i]).height()))
                           .arg(LayoutCheck::Name(labels[j]), labels[j]->text())
                           .arg(QString("%1,%2 %3x%4")
                                    .arg(placed(labels[j]).x())
                                    .arg(placed(labels[j]).y())
                                    .arg(placed(labels[j]).width())
                                    .arg(placed(labels[j]).height()));
        }
    }
    return out;
}

// A value label shows its text whole, or cut with an ellipsis and whole in its tooltip.
QString wholeText(const VbLabel* l)
{
    if (l->toolTip().isEmpty())
        return l->text();
    return l->text().endsWith(QChar(0x2026)) ? l->toolTip() : QString("not cut, yet a tooltip: ") + l->toolTip();
}

}  // namespace

void TestLayout::headerLabelsNeverOverlap_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    // 40 characters, the sign-up's limit; and an exam title far longer than its room.
    const QString widest = QString("W").repeated(40);
    const QString spaced = "Maximiliana Theodora Fairweather-Ashdown";
    const QString title = "G47-318 Implementing and Operating Enterprise Network Core Technologies Practice Tests";
    for (const char* window : {"frmGrade", "frmReview"}) {
        QTest::addRow("%s, widest name", window) << QString(window) << widest << title;
        QTest::addRow("%s, long name with blanks", window) << QString(window) << spaced << title;
        QTest::addRow("%s, title without blanks", window) << QString(window) << spaced << QString("X").repeated(80);
    }
}

// A long candidate name or exam title never runs into the next label: on
// screen, at the design size and maximised, and on the grade form's printed
// page, which shows the form as drawn.
void TestLayout::headerLabelsNeverOverlap()
{
    QFETCH(QString, window);
    QFETCH(QString, name);
    QFETCH(QString, title);
    TestEnv env(TestEnv::Bank::Sample);
    ExamKit::Open(env, Mode::Exam);
    gstrCandidateName = name;
    gstrExamTitle = title;
    gintExamQuesCount = env.count("QuestIds");
    gvarExamDate = QDate(2026, 12, 28);
    gvarExamTime = QTime(23, 59, 58);
    VbForm* form = nullptr;
    if (window == "frmGrade")
        form = &Forms::get<frmGrade>();
    else
        form = &Forms::get<frmReview>();
    Forms::show(*form);
    auto check = [&](const QString& size) {
        TestEnv::settle();
        const QStringList overlaps = overlappingLabels(*form);
        QVERIFY2(overlaps.isEmpty(), qPrintable(size + ":\n" + overlaps.join('\n')));
        // Each label's text within the label, and the label within its frame.
        QStringList faults;
        for (const VbLabel* l : form->findChildren<VbLabel*>()) {
            if (!l->isVisibleTo(form))
                continue;
            const QString outside = LayoutCheck::OutsideFault(l);
            for (const QString& fault : LayoutCheck::TextFaults(l) + (outside.isEmpty() ? QStringList() : QStringList{outside}))
                faults << LayoutCheck::Name(l) + ": " + fault;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(size + ":\n" + faults.join('\n')));
        auto* candidate = form->findChild<VbLabel*>("lblCandName1");
        auto* exam = form->findChild<VbLabel*>("lblExamName1");
        QVERIFY(candidate && exam);
        QCOMPARE(wholeText(candidate), name);
        QCOMPARE(wholeText(exam), title);
    };
    check("design size");
    if (QTest::currentTestFailed() || !canMaximise(*form))
        return;
    form->setWindowStateValue(VbForm::vbMaximized);
    QTRY_VERIFY(form->isMaximized());
    check("maximised");
    if (QTest::currentTestFailed())
        return;

    // The printed page: left of each label that follows a value, the form's
    // own colour, where a value running on would leave its text.
    auto& g = static_cast<frmGrade&>(*form);
    env.printer().pdfPath = env.folder() + "/grade.pdf";
    QTest::mouseClick(g.cmdPrint, Qt::LeftButton);
    QCOMPARE(env.printer().pictures.size(), 1);
    const QImage page = env.printer().pictures.first();
    const double dpr = page.devicePixelRatio();
    const QPoint frame = g.fraRes->mapTo(&g, QPoint(1, 1));
    const QColor ground = page.pixelColor(qRound(frame.x() * dpr), qRound(frame.y() * dpr));
    const QList<std::pair<VbLabel*, VbLabel*>> pairs = {{g.lblExamName1, g.lblDate},
                                                        {g.lblCandName1, g.lblTime},
                                                        {g.lblDate1, g.lblResult},
                                                        {g.lblTime1, g.lblResult}};
    for (const auto& [value, next] : pairs) {
        const QRect shown(value->mapTo(&g, QPoint(0, 0)), value->size());
        const int nextLeft = next->mapTo(&g, QPoint(0, 0)).x();
        for (int x = qFloor((nextLeft - 3) * dpr); x < qFloor(nextLeft * dpr); ++x) {
            for (int y = qCeil(shown.top() * dpr); y < qFloor((shown.bottom() + 1) * dpr); ++y)
                QVERIFY2(page.pixelColor(x, y) == ground,
                         qPrintable(QString("%1 printed into %2 at %3,%4")
                                        .arg(LayoutCheck::Name(value), LayoutCheck::Name(next))
                                        .arg(x)
                                        .arg(y)));
        }
    }
}

void TestLayout::examNameKeepsClearOfTheClock_data()
{
    QTest::addColumn<bool>("afterGrading");
    QTest::addColumn<QString>("name");  // AdminConfig.ExamName, 100 characters at most
    QTest::addColumn<bool>("cut");  // at the design size
    const QString spaced = "Implementing and Operating Enterprise Network Core Technologies and Automation X";
    const QString widest = QString("W").repeated(80);
    for (const bool after : {false, true}) {
        const char* window = after ? "review after grading" : "exam";
        QTest::addRow("%s, 80 characters with blanks", window) << after << spaced << true;
        QTest::addRow("%s, 80 characters without blanks", window) << after << widest << true;
        QTest::addRow("%s, a short name", window) << after << QString("G47-318") << false;
    }
}

// The exam window's name never runs into its red clock, which stays readable
// whole; the review after grading has no clock and keeps the name inside the
// window. A name cut short shows an ellipsis and gives itself whole in its
// tooltip. The exam is started as a candidate starts it, from the name stored.
void TestLayout::examNameKeepsClearOfTheClock()
{
    QFETCH(bool, afterGrading);
    QFETCH(QString, name);
    QFETCH(bool, cut);
    QCOMPARE_LE(name.size(), 100);
    TestEnv env;
    env.addConfiguration();
    env.addChoiceQuestions(1, 60);
    env.exec("UPDATE AdminConfig SET ExamName = ?", {name});
    gstrUserName = "layout";
    gstrCandidateName = "Layout Candidate";
    frmMode& mode = Forms::get<frmMode>();
    Forms::show(mode);
    mode.optExam->setValue(true);
    mode.optExamNum(1)->setValue(true);
    QTest::mouseClick(mode.cmdNext, Qt::LeftButton);
    frmExam* exam = Forms::loaded<frmExam>();
    QVERIFY(exam);
    if (afterGrading) {
        QTest::mouseClick(exam->cmdEndExam, Qt::LeftButton);
        frmGrade* grade = Forms::loaded<frmGrade>();
        QVERIFY(grade && grade->isVisible());
        QTest::mouseClick(grade->cmdrevincor, Qt::LeftButton);
        exam = Forms::loaded<frmExam>();
        QVERIFY(exam && gblnRevAfterGrade);
    }
    QVERIFY(exam->isVisible());
    QCOMPARE(env.msgs().prompts(), afterGrading ? QStringList{"Do you want to end the exam"} : QStringList());
    const QString title = name + " Practice Tests";
    VbLabel* label = exam->lblExamName;
    VbLabel* clock = exam->lblTime;
    QWidget* bar = label->parentWidget();

    auto check = [&](const QString& size) {
        TestEnv::settle();
        QCOMPARE(clock->isVisibleTo(exam), !afterGrading);
        // The name's ink: what the bar shows with the name less what it shows without.
        const QRect row = QRect(0, label->y(), bar->width(), label->height()).united(clock->geometry());
        const QImage with = bar->grab(row).toImage();
        label->hide();
        const QImage without = bar->grab(row).toImage();
        label->show();
        const double dpr = with.devicePixelRatio();
        int inkEnd = -1;  // the device column after the rightmost one the name draws in
        for (int y = 0; y < with.height(); ++y) {
            for (int x = with.width() - 1; x > inkEnd; --x) {
                if (with.pixel(x, y) != without.pixel(x, y)) {
                    inkEnd = x + 1;
                    break;
                }
            }
        }
        QVERIFY2(inkEnd > 0, qPrintable(size + ": no name drawn"));
        const int clockStart = qFloor(clock->x() * dpr);
        const bool cutShort = label->text().endsWith(QChar(0x2026));
        if (afterGrading && cutShort) {
            // Without the clock a long name takes the room the clock leaves.
            QVERIFY2(inkEnd > clockStart, qPrintable(QString("%1: the name ends at device column %2, short of the "
                                                             "hidden clock's place at %3")
                                                         .arg(size)
                                                         .arg(inkEnd)
                                                         .arg(clockStart)));
        } else if (!afterGrading) {
            QVERIFY2(inkEnd <= clockStart, qPrintable(QString("%1: the name is drawn up to device column %2, the "
                                                              "clock starts at %3")
                                                          .arg(size)
                                                          .arg(inkEnd)
                                                          .arg(clockStart)));
            const QStringList clockFaults = LayoutCheck::TextFaults(clock) << LayoutCheck::OutsideFault(clock);
            QVERIFY2(clockFaults.join("").isEmpty(), qPrintable(size + ": " + clockFaults.join('\n')));
            QVERIFY(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(clock->text()).hasMatch());
        }
        const QStringList nameFaults = LayoutCheck::TextFaults(label) << LayoutCheck::OutsideFault(label);
        QVERIFY2(nameFaults.join("").isEmpty(), qPrintable(size + ": " + nameFaults.join('\n')));
        // Where the window grows, a name may come to fit whole.
        if (size == "design size")
            QCOMPARE(cutShort, cut);
        QCOMPARE(wholeText(label), title);
    };
    check("design size");
    if (QTest::currentTestFailed())
        return;
    exam->setWindowStateValue(VbForm::vbMaximized);
    QTRY_VERIFY(exam->isMaximized());
    check("maximised");
    if (QTest::currentTestFailed())
        return;
    exam->setWindowStateValue(VbForm::vbNormal);
    QTRY_VERIFY(!exam->isMaximized());
    check("back at its normal size");
}

void TestLayout::singleBordersAreWhole_data()
{
    QTest::addColumn<int>("qid");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("window");  // the question's own window, or empty for the exam window
    // Drag into text, matching and the picture drag-and-drop window, answered
    // and in review.
    const QList<std::tuple<const char*, int, const char*>> questions = {
        {"drag into text", 171, ""}, {"matching", 181, ""}, {"picture drag-and-drop", 221, "frmsimudragdrop"}};
    for (const auto& [name, qid, window] : questions) {
        QTest::addRow("%s, learn", name) << qid << Mode::Learn << QString(window);
        QTest::addRow("%s, after grading", name) << qid << Mode::AfterGrade << QString(window);
    }
}

// Every single border (the bordered labels, slots and frames) is whole on all
// four sides at the scale the run asks for (1, 1.25, 1.5, 1.75).
void TestLayout::singleBordersAreWhole()
{
    QFETCH(int, qid);
    QFETCH(Mode, mode);
    QFETCH(QString, window);
    TestEnv env(TestEnv::Bank::Sample);
    frmExam& exam = openOn(env, qid, mode);
    Forms::show(exam);
    TestEnv::settle();
    int boxes = 0;
    QStringList faults;
    const auto check = [&](QWidget* w) {
        for (QFrame* f : w->findChildren<QFrame*>())
            boxes += f->isVisible() && f->frameShape() == QFrame::Box;
        faults << brokenBorders(w);
    };
    if (window.isEmpty()) {
        check(&exam);
    } else {
        env.modal().scripts[window] = [&](VbForm& f) {
            if (!f.isVisible())
                Forms::show(f);
            TestEnv::settle();
            check(&f);
            Forms::unload(&f);
        };
        QTest::mouseClick(exam.cmdSimulator, Qt::LeftButton);
    }
    QVERIFY(boxes > 0);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

void TestLayout::bottomEdgeIsTheWindowsOwn_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("maximised");
    for (const char* window : {"exam window", "grade form"}) {
        QTest::addRow("%s", window) << QString(window) << false;
        QTest::addRow("%s maximised", window) << QString(window) << true;
    }
}

void TestLayout::bottomEdgeIsTheWindowsOwn()
{
    QFETCH(QString, window);
    QFETCH(bool, maximised);
    TestEnv env(TestEnv::Bank::Sample);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    VbForm* f = &exam;
    if (window == "grade form")
        f = &Forms::get<frmGrade>();
    Forms::show(*f);
    if (maximised) {
        f->setWindowStateValue(VbForm::vbMaximized);
        QTRY_VERIFY(f->isMaximized());
    }
    TestEnv::settle();
    const QString fault = ownBottomEdge(f);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
