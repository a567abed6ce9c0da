// The exhibit viewer: placement of the picture, scrolling, and opening and
// closing from the exam window.

#include "ExamKit.h"
#include "ExhibitPlacement.h"
#include "Forms.h"
#include "Module1.h"
#include "PictureBox.h"
#include "TestBase.h"
#include "VbLabel.h"
#include "VbScrollBar.h"
#include "frmExam.h"
#include "frmExhibit.h"
#include "frmflashsim.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Module1;

namespace {

// A picture of w x h pixels below the program folder, named as the bank stores it.
QString writePicture(const TestEnv& env, const QString& name, int w, int h, QColor colour = QColor(40, 120, 200))
{
    // The folder is made first because QImage::save does not create missing directories.
    QDir(env.folder()).mkpath("pictures");
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    image.save(env.folder() + "/pictures/" + name);
    // The returned path uses a backslash, unlike the one used for saving, because this is the form
    // that goes into the question row; the viewer has to turn it into a real path itself.
    return "pictures\\" + name;
}

frmExhibit& openViewer(int qid)
{
    // The question id is a global that the form reads, so it is set before the form is fetched.
    // The form then finds its question whichever of the next two calls loads it.
    gintCurQId = qid;
    frmExhibit& v = Forms::get<frmExhibit>();
    Forms::show(v);
    return v;
}

}  // namespace

// The tests work at three levels. The placement rows check bare arithmetic in twips without a
// window; the viewer tests store a question, open the form through openViewer and read its
// controls; the last window tests go through frmExam and look at the viewer from a script that
// runs during the modal show. Apart from the placement rows, each test makes its own TestEnv,
// which supplies the program folder and the database and records message boxes and modal shows.
class TestExhibit : public QObject {
    Q_OBJECT
private slots:
    void placement_data();
    void placement();
    void viewerPlacesThePicture_data();
    void viewerPlacesThePicture();
    void scrolling();
    void timeLabelByMode_data();
    void timeLabelByMode();
    void secondOpeningShowsTheNewQuestion();
    void examWindowOpensAndCloses();
    void closeHandlerWhileOpenLeavesTheExamUsable();
    void sampleMediaIsThere();
};

// The expected numbers follow one pattern for a frame of 10215 x 6375. The left is (10215 - w) / 2
// and the top (6375 - h) / 2, with 1000 added to the top when the vertical bar is present: (6375 -
// 9000) / 2 + 1000 = -312.5. The maxima fit h / 2 + 3826.5 and w / 2 + 4746.5 with halves going to
// the even number, so 8326.5 gives 8326 and 7021.5 gives 7022.
void TestExhibit::placement_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::addColumn<int>("verticalMax");    // -1: no bar
    QTest::addColumn<int>("horizontalMax");  // -1: no bar
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    // 800 x 600 pixels at 15 twips a pixel.
    QTest::newRow("worked example") << 12000 << 9000 << -892.5 << -312.5 << 8326 << 10746 << 12000 << 9000;
    // A picture that fits exactly gets no bars, so the test for a bar must be strictly greater
    // than the frame. The next two rows go 15 twips over in one direction at a time and expect
    // just the bar of that direction.
    QTest::newRow("exactly the frame") << 10215 << 6375 << 0.0 << 0.0 << -1 << -1 << 10215 << 6375;
    QTest::newRow("one pixel taller") << 10215 << 6390 << 0.0 << 992.5 << 7022 << -1 << 10215 << 6390;
    QTest::newRow("one pixel wider") << 10230 << 6375 << -7.5 << 0.0 << -1 << 9862 << 10230 << 6375;
    QTest::newRow("smaller") << 6000 << 3000 << 2107.5 << 1687.5 << -1 << -1 << 6000 << 3000;
    // Centring alone gives (10215 - 9735) / 2 = 240 and (6375 - 5775) / 2 = 300. The same box is
    // expected in the viewer when no picture could be loaded.
    QTest::newRow("empty box of the design size") << 9735 << 5775 << 240.0 << 300.0 << -1 << -1 << 9735 << 5775;
    // Beyond 16 bits: W and H stop at 32767, and so do the maxima's inputs.
    QTest::newRow("larger than 16 bits") << 60000 << 45000 << -11276.0 << -12196.0 << 20210 << 21130 << 32767
                                         << 32767;
}

void TestExhibit::placement()
{
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(double, left);
    QFETCH(double, top);
    QFETCH(int, verticalMax);
    QFETCH(int, horizontalMax);
    QFETCH(int, width);
    QFETCH(int, height);
    // The frame size is fixed here; the expected values in the table hold for this frame only.
    const ExhibitPlacement p = ExhibitPlacement::Of(w, h, 10215, 6375);
    QCOMPARE(p.left, left);
    QCOMPARE(p.top, top);
    QCOMPARE(p.width, width);
    QCOMPARE(p.height, height);
    // The column value -1 doubles as the flag for "no bar". A maximum is compared only where a bar
    // is expected, so its value without a bar is left open.
    QCOMPARE(p.vertical, verticalMax >= 0);
    QCOMPARE(p.horizontal, horizontalMax >= 0);
    if (verticalMax >= 0)
        QCOMPARE(p.verticalMax, verticalMax);
    if (horizontalMax >= 0)
        QCOMPARE(p.horizontalMax, horizontalMax);
}

void TestExhibit::viewerPlacesThePicture_data()
{
    QTest::addColumn<int>("pixelsWide");  // 0: the file is missing; -1: it holds no picture
    QTest::addColumn<int>("pixelsHigh");
    QTest::addColumn<QRect>("box");       // twips in the frame
    QTest::addColumn<int>("verticalMax"); // -1: hidden
    QTest::addColumn<int>("horizontalMax");
    QTest::addColumn<QString>("prompt");  // the content-error box, if any
    // The half twips of the placement arrive as whole ones, rounded to the even neighbour: -892.5
    // becomes -892 and -312.5 becomes -312. The same rule turns 3607.5 and 2437.5 into 3608 and
    // 2438 in the small row.
    QTest::newRow("800 x 600") << 800 << 600 << QRect(-892, -312, 12000, 9000) << 8326 << 10746 << QString();
    // 681 x 15 = 10215 and 425 x 15 = 6375, the pixel counterpart of the exact fit above.
    QTest::newRow("as large as the frame") << 681 << 425 << QRect(0, 0, 10215, 6375) << -1 << -1 << QString();
    QTest::newRow("small") << 200 << 100 << QRect(3608, 2438, 3000, 1500) << -1 << -1 << QString();
    // The message quotes the path as it is stored, with its backslash, and not the resolved file
    // name.
    QTest::newRow("missing file")
        << 0 << 0 << QRect(240, 300, 9735, 5775) << -1 << -1
        << "The exhibit data of question 5 is incomplete: the picture \"pictures\\gone.png\" is missing";
    QTest::newRow("not a picture")
        << -1 << 0 << QRect(240, 300, 9735, 5775) << -1 << -1
        << "The exhibit data of question 5 is incomplete: the picture \"pictures\\gone.png\" cannot be read";
}

void TestExhibit::viewerPlacesThePicture()
{
    QFETCH(int, pixelsWide);
    QFETCH(int, pixelsHigh);
    QFETCH(QRect, box);
    QFETCH(int, verticalMax);
    QFETCH(int, horizontalMax);
    QFETCH(QString, prompt);
    TestEnv env;
    // Both failing rows use the name gone.png. It stays absent for 0, and for -1 the block below
    // creates it with content that is no picture, so the two messages differ only in their reason.
    const QString path = pixelsWide > 0 ? writePicture(env, "exhibit.png", pixelsWide, pixelsHigh)
                                        : QString("pictures\\gone.png");
    if (pixelsWide < 0) {
        // The file object lives only in this block. Leaving it flushes and closes the file, so the
        // viewer finds the complete content when it opens below.
        QDir(env.folder()).mkpath("pictures");
        QFile bad(env.folder() + "/pictures/gone.png");
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("\x89PNG, cut short");
    }
    ExamKit::AddQuestion(env, 5, "S", QString(), path);
    frmExhibit& v = openViewer(5);
    QCOMPARE(v.Caption(), QString("Exhibit"));
    QCOMPARE(Twips::geometry(v.picExhibitImg), box);
    QCOMPARE(v.picExhibitImg->HasPicture(), pixelsWide > 0);
    // isVisibleTo asks whether the bar would be visible if the form were, so the result depends on
    // the bar's own state and not on whether the window is on screen.
    QCOMPARE(v.VScrexhibit->isVisibleTo(&v), verticalMax >= 0);
    QCOMPARE(v.hscrexhibit->isVisibleTo(&v), horizontalMax >= 0);
    if (verticalMax >= 0)
        QCOMPARE(v.VScrexhibit->Max(), verticalMax);
    if (horizontalMax >= 0)
        QCOMPARE(v.hscrexhibit->Max(), horizontalMax);
    QCOMPARE(v.VScrexhibit->Value() + v.hscrexhibit->Value(), 0);
    QCOMPARE(v.lblQId->Caption(), QString("5"));
    // The whole list is compared, so the rows without a prompt also prove that a good picture
    // raises no message box.
    QCOMPARE(env.msgs().prompts(), prompt.isEmpty() ? QStringList() : QStringList{prompt});
    if (!prompt.isEmpty())
        QCOMPARE(env.msgs().shown[0].buttons, int(vbExclamation));

    // Usable and closable whatever was loaded.
    QTest::mouseClick(v.cmdClose, Qt::LeftButton);
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmExhibit>());
}

void TestExhibit::scrolling()
{
    TestEnv env;
    ExamKit::AddQuestion(env, 5, "S", QString(), writePicture(env, "big.png", 800, 600));
    frmExhibit& v = openViewer(5);
    // A vertical value v puts the top at 220 - v, so 100 gives 120, and a horizontal value puts
    // the left at -v, so 300 gives -300. Neither formula starts from the centred place the picture
    // opened at, which is why both directions are checked after each move.
    v.VScrexhibit->setValue(100);
    QCOMPARE(Twips::top(v.picExhibitImg), 120);
    QCOMPARE(Twips::left(v.picExhibitImg), -892);  // the other direction keeps its centred place
    v.hscrexhibit->setValue(300);
    QCOMPARE(Twips::left(v.picExhibitImg), -300);
    QCOMPARE(Twips::top(v.picExhibitImg), 120);
    // Back to 0 puts the top at 220, not at the centred place.
    v.VScrexhibit->setValue(0);
    QCOMPARE(Twips::top(v.picExhibitImg), 220);
    // A dragged thumb moves the picture as it goes.
    v.VScrexhibit->setSliderDown(true);
    v.VScrexhibit->setSliderPosition(400);
    QCOMPARE(Twips::top(v.picExhibitImg), -180);
    // With its top at -180 and its left at -300 the 12000 x 9000 picture covers the whole frame,
    // the bar's area included. The hit test below therefore finds the bar only if it is stacked
    // above the picture.
    v.VScrexhibit->setSliderDown(false);
    // The bars stay above the picture.
    QVERIFY(v.fraexhibit->childAt(v.VScrexhibit->geometry().center()) == v.VScrexhibit);
}

void TestExhibit::timeLabelByMode_data()
{
    QTest::addColumn<int>("mode");  // 0 learn, 1 exam, 2 saved result, 3 after grading
    QTest::addColumn<bool>("visible");
    QTest::newRow("learn") << 0 << true;
    QTest::newRow("exam") << 1 << true;
    QTest::newRow("saved result") << 2 << false;
    QTest::newRow("after grading") << 3 << false;
}

void TestExhibit::timeLabelByMode()
{
    QFETCH(int, mode);
    QFETCH(bool, visible);
    TestEnv env;
    ExamKit::AddQuestion(env, 5, "S", QString(), writePicture(env, "p.png", 10, 10));
    // All three flags are assigned in each row, so nothing is carried over from the row before,
    // and learn mode is the case with none of them set. They have to be in place before the viewer
    // opens.
    gblnExamMode = mode == 1;
    gblnSavedResultView = mode == 2;
    gblnRevAfterGrade = mode == 3;
    frmExhibit& v = openViewer(5);
    QCOMPARE(v.lblTime->isVisibleTo(&v), visible);
    QCOMPARE(v.lblTime->Caption(), QString("Time"));
}

void TestExhibit::secondOpeningShowsTheNewQuestion()
{
    TestEnv env;
    ExamKit::AddQuestion(env, 5, "S", QString(), writePicture(env, "big.png", 800, 600));
    ExamKit::AddQuestion(env, 6, "S", QString(), writePicture(env, "small.png", 20, 10));
    frmExhibit& first = openViewer(5);
    // The first question leaves a visible bar at a value other than 0. The small second picture,
    // 20 x 10 pixels or 300 x 150 twips, must show neither the bar nor the old value.
    first.VScrexhibit->setValue(50);
    first.cmdClose_Click();
    // The reference to the first form is not used after this point, since the closed form may be
    // gone once events are processed.
    TestEnv::settle();
    frmExhibit& second = openViewer(6);
    QCOMPARE(second.lblQId->Caption(), QString("6"));
    QCOMPARE(Twips::geometry(second.picExhibitImg).size(), QSize(300, 150));
    QVERIFY(!second.VScrexhibit->isVisibleTo(&second));
    QCOMPARE(second.VScrexhibit->Value(), 0);
}

void TestExhibit::examWindowOpensAndCloses()
{
    TestEnv env;
    ExamKit::AddQuestion(env, 1, "S", QString(), writePicture(env, "p.png", 300, 200));
    // Index is an SQL keyword, so the column name has to be quoted.
    env.exec("INSERT INTO Answers (QId, \"Index\", Answer, CorrectAns) VALUES (1, 1, 'a', 1), (1, 2, 'b', 0)");
    frmExam& exam = ExamKit::Open(env);
    QVERIFY(exam.cmdExhibit->isVisible());
    // Starting from false, this also shows that the script ran: had the viewer not been shown
    // through the modal hook, the check after the click would fail.
    bool openWhileShown = false;
    env.modal().scripts["frmExhibit"] = [&](VbForm& f) {
        openWhileShown = exam.mblnExhibitOpen;
        QCOMPARE(static_cast<frmExhibit&>(f).lblQId->Caption(), QString("1"));
        QVERIFY(static_cast<frmExhibit&>(f).picExhibitImg->HasPicture());
    };
    QTest::mouseClick(exam.cmdExhibit, Qt::LeftButton);
    QCOMPARE(env.modal().shown, QStringList{"frmExhibit"});
    QVERIFY(openWhileShown);
    // The flag marks the time of the modal show only, so it must be down again once the click
    // handler has returned.
    QVERIFY(!exam.mblnExhibitOpen);
}

void TestExhibit::closeHandlerWhileOpenLeavesTheExamUsable()
{
    // What the exam clock does at time-out: write the time, then close the
    // viewer through its public handler while the modal show still waits.
    TestEnv env;
    ExamKit::AddQuestion(env, 1, "S", QString(), writePicture(env, "p.png", 300, 200));
    env.exec("INSERT INTO Answers (QId, \"Index\", Answer, CorrectAns) VALUES (1, 1, 'a', 1), (1, 2, 'b', 0)");
    frmExam& exam = ExamKit::Open(env);
    env.modal().scripts["frmExhibit"] = [&](VbForm& f) {
        auto& v = static_cast<frmExhibit&>(f);
        // The label is written before closing, the order the clock uses; after the close handler
        // the form counts as unloaded.
        v.lblTime->setCaption(exam.lblTime->Caption());
        QCOMPARE(v.lblTime->Caption(), exam.lblTime->Caption());
        // From here on the viewer is no longer registered, yet its object must stay alive, because
        // the modal show that runs this script has still to return through it.
        v.cmdClose_Click();
        TestEnv::settle();  // the viewer is not deleted while the show waits
        QVERIFY(!Forms::isLoaded<frmExhibit>());
    };
    exam.cmdExhibit_Click();
    QVERIFY(!exam.mblnExhibitOpen);
    // With the show finished, this second round of events is where a postponed deletion can take
    // place. The exam window must survive it.
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmExhibit>());
    QVERIFY(exam.isVisible());
}

void TestExhibit::sampleMediaIsThere()
{
    // Every picture, movie and page the sample bank names lies in the built program folder.
    TestEnv env(TestEnv::Bank::Sample);
    const QString folder = TESSARO_SAMPLE_EXAM_DIR;
    // The stored text is copied first because replace changes the string in place. The bank's
    // backslashes become forward slashes, so pictures\a.png is looked up as folder/pictures/a.png.
    auto file = [&](const QString& stored) { return folder + "/" + QString(stored).replace('\\', '/'); };
    int pictures = 0, movies = 0, larger = 0;
    // The text NA stands for a question without an exhibit. Rows with Null drop out as well,
    // because a comparison with Null is not true in SQL.
    Recordset rs = gconDB.OpenRecordset("SELECT QId, ExhibitPath FROM Questions WHERE ExhibitPath <> 'NA'");
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString path = file(rs.Fields(1).toString());
        QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        // The same column holds pictures and movies, told apart by the extension; a movie must
        // also pass the check the player itself uses.
        if (path.endsWith(".swf", Qt::CaseInsensitive)) {
            QVERIFY(frmflashsim::IsMovieFile(path));
            ++movies;
            continue;
        }
        // The reader takes the size from the file's header where the format allows it, without
        // decoding the whole picture. An invalid size means that no image format recognised the
        // file.
        const QSize size = QImageReader(path).size();
        QVERIFY2(size.isValid(), qPrintable(path));
        ++pictures;
        // Counts pictures that need both scroll bars. At 15 twips a pixel that takes at least 682
        // x 426 pixels.
        if (Twips::fromPixels(size.width()) > 10215 && Twips::fromPixels(size.height()) > 6375)
            ++larger;
    }
    // Without these minimum counts an empty or shortened bank would pass, as the loop would have
    // nothing to fail on.
    QVERIFY(pictures >= 2 && movies >= 1 && larger >= 1);
    // The path is read by position as the second column, so this check depends on the order of the
    // columns in the table.
    Recordset pages = gconDB.OpenRecordset("SELECT * FROM tblhtmlfilepath");
    QVERIFY(!pages.Eof());
    for (; !pages.Eof(); pages.MoveNext())
        QVERIFY(QFileInfo::exists(file(pages.Fields(1).toString())));
    QVERIFY(QFileInfo::exists(folder + "/ruffle/ruffle.js"));
    QVERIFY(QFileInfo::exists(folder + "/ruffle/flashsim.html"));
}

QTEST_MAIN(TestExhibit)
#include "tst_exhibit.moc"
