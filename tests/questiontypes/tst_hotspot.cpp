// Hot-spot questions: placing the marker, saving and judging it, restoring it,
// Show Ans and Reset, scrolling and the review modes.

#include "ExamKit.h"
#include "Forms.h"
#include "HotSpotQuestion.h"
#include "Module1.h"
#include "PictureBox.h"
#include "Readability.h"
#include "TestBase.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbScrollBar.h"
#include "frmExam.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QFrame>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <zlib.h>

using namespace Module1;
using ExamKit::Mode;

namespace {

HotSpotQuestion& HS(const frmExam& exam)
{
    return *static_cast<HotSpotQuestion*>(exam.HandlerFor("HS"));
}

// A hot-spot question on a 400 x 200 pixel picture (6000 x 3000 twips) whose
// correct area runs from (1000, 500) to the right edge 3000 and bottom edge 2000.
void addHotSpot(const TestEnv& env, int qid, bool withArea = true, int pictureHeight = 3000,
                const QString& text = "Click the router.")
{
    ExamKit::MakePicture(env, "Images/net.png", 400, 200, Qt::darkGreen);
    ExamKit::AddQuestion(env, qid, "HS", text);
    env.exec("INSERT INTO ImgCoord (QID, CtlType, CtlPath, CtlLeft, CtlTop, CtlWidth, CtlHeight) "
             "VALUES (?, 'PictureBox', 'IMAGES\\net.png', 0, 0, 6000, ?)",
             {qid, pictureHeight});
    if (withArea)
        env.exec("INSERT INTO ImgCoord (QID, CtlType, CtlPath, CtlLeft, CtlTop, CtlWidth, CtlHeight) "
                 "VALUES (?, 'Image', 'NA', 1000, 500, 3000, 2000)",
                 {qid});
}

struct Stored {
    int rows, top, left, width, height;
    QString name, type, path;
    int ansCor;
};

std::optional<Stored> storedMarker(const TestEnv& env, int qid)
{
    if (env.count("HsIconCoord", QString("QID = %1").arg(qid)) == 0)
        return std::nullopt;
    auto v = [&](const char* column) {
        return env.scalar(QString("SELECT %1 FROM HsIconCoord WHERE QID = ?").arg(column), {qid});
    };
    return Stored{env.count("HsIconCoord", QString("QID = %1").arg(qid)),
                  v("CtlTop").toInt(),
                  v("CtlLeft").toInt(),
                  v("CtlWidth").toInt(),
                  v("CtlHeight").toInt(),
                  v("CtlName").toString(),
                  v("CtlType").toString(),
                  v("CtlPath").toString(),
                  v("AnsCor").toInt()};
}

int flag(const TestEnv& env, const char* column, int qid)
{
    return env.scalar(QString("SELECT %1 FROM QuestIds WHERE QId = ?").arg(column), {qid}).toInt();
}

// Stands for that picture with 10,000 pixels on a side in a table of file contents.
const QString kSquare10000 = "<a PNG of 10000 x 10000 pixels>";

// A valid PNG of side x side pixels in one colour, 8 bits a channel: read, it
// takes 4 bytes a pixel. Written row by row through the compressor, so that
// neither the test nor the file holds the picture's pixels.
QByteArray squarePng(int side)
{
    const auto chunk = [](QByteArray& out, const char* type, const QByteArray& data) {
        const auto be32 = [&out](quint32 v) {
            for (int shift = 24; shift >= 0; shift -= 8)
                out.append(char((v >> shift) & 0xFF));
        };
        be32(quint32(data.size()));
        const QByteArray body = QByteArray(type) + data;
        out.append(body);
        be32(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
    };
    QByteArray header;
    for (int shift = 24; shift >= 0; shift -= 8)
        header.append(char((side >> shift) & 0xFF));
    header = header + header + QByteArray("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB

    // Each row: the "Sub" filter, one pixel of the colour, then no change.
    QByteArray row(1 + 3 * side, '\0');
    row[0] = 1;
    row[1] = char(200);
    row[2] = char(220);
    row[3] = char(240);
    z_stream z{};
    deflateInit(&z, 9);
    QByteArray compressed;
    char buffer[1 << 16];
    for (int y = 0; y < side; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(row.data());
        z.avail_in = uInt(row.size());
        const int flush = y + 1 == side ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            deflate(&z, flush);
            compressed.append(buffer, int(sizeof buffer - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", compressed);
    chunk(png, "IEND", QByteArray());
    return png;
}

}  // namespace

class TestHotSpot : public QObject {
    Q_OBJECT
private slots:
    void judge_data();
    void judge();
    void pressesPlaceTheMarker();
    void hiddenMarkerDeletesTheRow();
    void noCorrectAreaStoresAMiss();
    void restoresTheStoredMarker();
    void markerPictureOutsideTheProgramFolder();
    void scrolling();
    void scrollThreshold();
    void showAnsHideAnsResetAndNext();
    void savedResultIsReadOnly();
    void resizeKeepsTheMarkerOnItsPoint();
    void panelAtItsDesignPlace();
    void unshowablePicture_data();
    void unshowablePicture();
    void pressOnTheDrawnEdges_data();
    void pressOnTheDrawnEdges();
};

void TestHotSpot::judge_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("ansCor");
    QTest::newRow("top-left corner") << 1000 << 500 << -1;
    QTest::newRow("right and bottom edges") << 3000 << 2000 << -1;
    QTest::newRow("inside") << 2000 << 1200 << -1;
    QTest::newRow("beyond the right edge, within left + width") << 3001 << 1000 << 0;
    QTest::newRow("beyond the bottom edge, within top + height") << 2000 << 2001 << 0;
    QTest::newRow("left of the area") << 999 << 1000 << 0;
    QTest::newRow("above the area") << 2000 << 499 << 0;
}

void TestHotSpot::judge()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, ansCor);
    TestEnv env;
    addHotSpot(env, 1);
    env.addChoiceQuestions(2, 1);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    HS(exam).Pichstype_MouseDown(Qt::LeftButton, x, y);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);

    const std::optional<Stored> m = storedMarker(env, 1);
    QVERIFY(m);
    QCOMPARE(m->rows, 1);
    QCOMPARE(m->name, QString("Pichsicon"));
    QCOMPARE(m->type, QString("PictureBox"));
    QCOMPARE(m->left, x);
    QCOMPARE(m->top, y);
    QCOMPARE(m->width, 360);
    QCOMPARE(m->height, 360);
    QCOMPARE(m->path, QString("Imageicon.jpg"));
    QCOMPARE(m->ansCor, ansCor);
    QCOMPARE(flag(env, "Attempted", 1), 1);
    QCOMPARE(flag(env, "Incorrect", 1), ansCor == -1 ? 0 : 1);
}

void TestHotSpot::pressesPlaceTheMarker()
{
    TestEnv env;
    addHotSpot(env, 1);
    env.addChoiceQuestions(2, 1);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    HotSpotQuestion& hs = HS(exam);
    QVERIFY(!hs.Pichsicon->isVisibleTo(&exam));
    QCOMPARE(hs.Pichsicon->parentWidget(), static_cast<QWidget*>(hs.Pichstype));

    // Any button; the marker's corner on the pressed point, pixels x 15.
    QTest::mouseClick(hs.Pichstype, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(hs.Pichsicon->isVisibleTo(&exam));
    QCOMPARE(Twips::geometry(hs.Pichsicon), QRect(150, 150, 360, 360));
    QTest::mouseClick(hs.Pichstype, Qt::RightButton, {}, QPoint(100, 60));
    QCOMPARE(Twips::geometry(hs.Pichsicon), QRect(1500, 900, 360, 360));
    // A press on the marker itself changes nothing.
    QTest::mouseClick(hs.Pichsicon, Qt::LeftButton, {}, QPoint(20, 20));
    QCOMPARE(Twips::geometry(hs.Pichsicon), QRect(1500, 900, 360, 360));

    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    const std::optional<Stored> m = storedMarker(env, 1);
    QVERIFY(m);
    QCOMPARE(QPoint(m->left, m->top), QPoint(1500, 900));
    QCOMPARE(m->ansCor, -1);
    QVERIFY(!hs.Pichsicon->isVisibleTo(&exam));  // hidden on leaving
}

void TestHotSpot::hiddenMarkerDeletesTheRow()
{
    TestEnv env;
    addHotSpot(env, 1);
    env.addChoiceQuestions(2, 1);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    // Never pressed: nothing stored, unanswered, wrong.
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QVERIFY(!storedMarker(env, 1));
    QCOMPARE(flag(env, "Attempted", 1), 0);
    QCOMPARE(flag(env, "Incorrect", 1), 1);

    // A stored marker left without a new press keeps its answer...
    QTest::mouseClick(exam.cmdPrev, Qt::LeftButton);
    HS(exam).Pichstype_MouseDown(Qt::LeftButton, 1200, 600);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QTest::mouseClick(exam.cmdPrev, Qt::LeftButton);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QVERIFY(storedMarker(env, 1));
    QCOMPARE(storedMarker(env, 1)->ansCor, -1);

    // ...and one hidden by Reset goes.
    QTest::mouseClick(exam.cmdPrev, Qt::LeftButton);
    env.msgs().answers = {vbYes};
    QTest::mouseClick(exam.cmdreset, Qt::LeftButton);
    QVERIFY(!HS(exam).Pichsicon->isVisibleTo(&exam));
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QVERIFY(!storedMarker(env, 1));
    QCOMPARE(flag(env, "Incorrect", 1), 1);
}

void TestHotSpot::noCorrectAreaStoresAMiss()
{
    TestEnv env;
    addHotSpot(env, 1, false);
    env.addChoiceQuestions(2, 1);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    HS(exam).Pichstype_MouseDown(Qt::LeftButton, 1500, 900);
    // Show Ans has no area to show: the marker stays where it is.
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QCOMPARE(Twips::geometry(HS(exam).Pichsicon), QRect(1500, 900, 360, 360));
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QVERIFY(env.msgs().shown.isEmpty());
    QCOMPARE(gintCurQId, 2);
    QVERIFY(storedMarker(env, 1));
    QCOMPARE(storedMarker(env, 1)->ansCor, 0);
    QCOMPARE(flag(env, "Attempted", 1), 1);
    QCOMPARE(flag(env, "Incorrect", 1), 1);
}

void TestHotSpot::restoresTheStoredMarker()
{
    TestEnv env;
    addHotSpot(env, 1, true, 3000, "Routers & switches: click the router.");
    ExamKit::MakePicture(env, "Imageicon.jpg", 30, 20, Qt::red);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    env.exec("INSERT INTO HsIconCoord (CtlName, CtlType, CtlTop, CtlLeft, CtlWidth, CtlHeight, QID, CtlPath, AnsCor) "
             "VALUES ('Pichsicon', 'PictureBox', 700, 1300, 450, 300, 1, 'imageicon.JPG', -1)");
    exam.ClearQuesControls(exam.strQuestType);
    exam.DispQuestNOpts(1);
    HotSpotQuestion& hs = HS(exam);
    QCOMPARE(hs.lblhsqus->text(), QString("Routers & switches: click the router."));
    QCOMPARE(Twips::width(hs.lblhsqus), Twips::width(exam.FraHSType) - 1860);
    QCOMPARE(Twips::top(hs.Pichstype), Twips::bottom(hs.lblhsqus));
    QCOMPARE(Twips::left(hs.Pichstype), 600);
    QCOMPARE(Twips::width(hs.Pichstype), 6000);
    QCOMPARE(Twips::height(hs.Pichstype), 3000);
    QCOMPARE(hs.Pichstype->Picture().size(), QSize(400, 200));
    QVERIFY(hs.Pichsicon->isVisibleTo(&exam));
    QCOMPARE(Twips::geometry(hs.Pichsicon), QRect(1300, 700, 450, 300));
    QCOMPARE(hs.Pichsicon->pixmap().size(), QSize(30, 20));  // the program's own marker file

    // Stored again without a new press: the same place and size.
    exam.SaveQuesAnswer("HS");
    const std::optional<Stored> m = storedMarker(env, 1);
    QVERIFY(m);
    QCOMPARE(QRect(m->left, m->top, m->width, m->height), QRect(1300, 700, 450, 300));
}

void TestHotSpot::markerPictureOutsideTheProgramFolder()
{
    TestEnv env;
    addHotSpot(env, 1);
    // A picture beside the program folder: a result file may name any path.
    QImage outside(40, 40, QImage::Format_RGB32);
    outside.fill(Qt::red);
    const QString outsidePath = QFileInfo(env.folder()).path() + "/tessaro-marker-outside.png";
    QVERIFY(outside.save(outsidePath, "PNG"));
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    env.exec("INSERT INTO HsIconCoord (CtlName, CtlType, CtlTop, CtlLeft, CtlWidth, CtlHeight, QID, CtlPath, AnsCor) "
             "VALUES ('Pichsicon', 'PictureBox', 100, 100, 360, 360, 1, ?, 0)",
             {"..\\tessaro-marker-outside.png"});
    exam.ClearQuesControls(exam.strQuestType);
    exam.DispQuestNOpts(1);
    const QPixmap shown = HS(exam).Pichsicon->pixmap();
    QFile::remove(outsidePath);
    QCOMPARE(shown.size(), QSize(24, 24));
    QCOMPARE(shown.toImage().pixelColor(12, 12), QColor(0, 0, 255));
}

void TestHotSpot::scrolling()
{
    TestEnv env;
    addHotSpot(env, 1, true, 9000);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    HotSpotQuestion& hs = HS(exam);
    hs.Pichstype_MouseDown(Qt::LeftButton, 2000, 1000);
    const int home = Twips::top(hs.lblhsqus);
    QCOMPARE(hs.mintHotSpotTops.value(0), home);
    QVERIFY(exam.VSchotspot->isVisibleTo(&exam));
    QCOMPARE(exam.VSchotspot->Max(), Twips::bottom(hs.Pichstype));
    for (int v : {360, 4000, exam.VSchotspot->Max(), 0}) {
        exam.VSchotspot->setValue(v);
        QCOMPARE(Twips::top(hs.lblhsqus), home - v);
        QCOMPARE(Twips::top(hs.Pichstype), Twips::bottom(hs.lblhsqus));
        QCOMPARE(Twips::geometry(hs.Pichsicon), QRect(2000, 1000, 360, 360));
    }
}

void TestHotSpot::scrollThreshold()
{
    TestEnv env;
    addHotSpot(env, 1);
    env.addChoiceQuestions(2, 1);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    const int pictureTop = Twips::top(HS(exam).Pichstype);
    const int frame = Twips::height(exam.FraHSType);

    for (const int extra : {0, 1}) {
        env.exec("UPDATE ImgCoord SET CtlHeight = ? WHERE QID = 1 AND CtlType = 'PictureBox'",
                 {frame - pictureTop + extra});
        QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
        QTest::mouseClick(exam.cmdPrev, Qt::LeftButton);
        QCOMPARE(Twips::bottom(HS(exam).Pichstype), frame + extra);
        QCOMPARE(exam.VSchotspot->isVisibleTo(&exam), extra == 1);
        if (extra == 1)
            QCOMPARE(exam.VSchotspot->Max(), frame + 1);
    }
}

void TestHotSpot::showAnsHideAnsResetAndNext()
{
    TestEnv env;
    addHotSpot(env, 1);
    env.addChoiceQuestions(2, 1);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    HotSpotQuestion& hs = HS(exam);

    // Nothing placed: Show puts the marker on the area's corner, Hide takes it away.
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QVERIFY(hs.Pichsicon->isVisibleTo(&exam));
    QCOMPARE(Twips::geometry(hs.Pichsicon), QRect(1000, 500, 360, 360));
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QVERIFY(!hs.Pichsicon->isVisibleTo(&exam));

    // The candidate's marker comes back after Show Ans.
    hs.Pichstype_MouseDown(Qt::LeftButton, 4000, 2500);
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QCOMPARE(Twips::geometry(hs.Pichsicon), QRect(1000, 500, 360, 360));
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QVERIFY(hs.Pichsicon->isVisibleTo(&exam));
    QCOMPARE(Twips::geometry(hs.Pichsicon), QRect(4000, 2500, 360, 360));

    // Next while shown stores the shown spot, a hit.
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(VbColor::backColor(exam.cmdShowAns), VbColor::vbButtonFace);
    const std::optional<Stored> m = storedMarker(env, 1);
    QVERIFY(m);
    QCOMPARE(QPoint(m->left, m->top), QPoint(1000, 500));
    QCOMPARE(m->ansCor, -1);
    QCOMPARE(flag(env, "Incorrect", 1), 0);

    // Back: the stored marker; Show then Hide keeps it.
    QTest::mouseClick(exam.cmdPrev, Qt::LeftButton);
    QCOMPARE(Twips::geometry(hs.Pichsicon), QRect(1000, 500, 360, 360));
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QTest::mouseClick(exam.cmdShowAns, Qt::LeftButton);
    QVERIFY(hs.Pichsicon->isVisibleTo(&exam));
}

void TestHotSpot::savedResultIsReadOnly()
{
    TestEnv env;
    addHotSpot(env, 1);
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 1)");
    env.exec("INSERT INTO HsIconCoord (CtlName, CtlType, CtlTop, CtlLeft, CtlWidth, CtlHeight, QID, CtlPath, AnsCor) "
             "VALUES ('Pichsicon', 'PictureBox', 2500, 4000, 360, 360, 1, 'Imageicon.jpg', 0)");
    frmExam& exam = ExamKit::Open(env, Mode::SavedResult);
    HotSpotQuestion& hs = HS(exam);
    QVERIFY(!hs.lblhsqus->isEnabled());
    QVERIFY(!exam.FraHSType->isEnabled());
    QVERIFY(!hs.Pichstype->isEnabled());
    QVERIFY(hs.Pichsicon->isVisibleTo(&exam));
    QTest::mouseClick(hs.Pichstype, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(Twips::geometry(hs.Pichsicon), QRect(4000, 2500, 360, 360));
    QVERIFY(!exam.cmdShowAns->isEnabled());

    // Greyed, yet readable; the marker keeps its own colours: a blue dot.
    const QStringList unreadable = Readability::unreadable(exam.FraHSType);
    QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable.join("; ")));
    const QImage marker = hs.Pichsicon->grab().toImage();
    QCOMPARE(marker.pixelColor(12, 12), QColor(0, 0, 255));
}

void TestHotSpot::resizeKeepsTheMarkerOnItsPoint()
{
    TestEnv env;
    addHotSpot(env, 1, true, 6000, "A question text long enough to wrap at the design width of the panel, so that a "
                                   "wider window makes it shorter and moves the picture up under it.");
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    TestEnv::settle();
    HotSpotQuestion& hs = HS(exam);
    hs.Pichstype_MouseDown(Qt::LeftButton, 2000, 1000);
    exam.VSchotspot->setValue(700);
    exam.resize(exam.width() * 2, exam.height() * 3 / 2);
    TestEnv::settle();
    QCOMPARE(exam.VSchotspot->Value(), 0);
    QCOMPARE(Twips::width(hs.lblhsqus), Twips::width(exam.FraHSType) - 1860);
    QCOMPARE(Twips::top(hs.Pichstype), Twips::bottom(hs.lblhsqus));
    QCOMPARE(Twips::width(hs.Pichstype), 6000);
    QCOMPARE(Twips::height(hs.Pichstype), 6000);
    QCOMPARE(Twips::geometry(hs.Pichsicon), QRect(2000, 1000, 360, 360));
    // A press after the resize places a marker of the same size.
    hs.Pichstype_MouseDown(Qt::LeftButton, 300, 300);
    QCOMPARE(Twips::geometry(hs.Pichsicon), QRect(300, 300, 360, 360));
}

void TestHotSpot::panelAtItsDesignPlace()
{
    TestEnv env;
    addHotSpot(env, 1, true, 6000);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    TestEnv::settle();
    QCOMPARE(Twips::geometry(exam.FraHSType), QRect(120, 2280, 11295, 4695));
    QCOMPARE(Twips::geometry(exam.VSchotspot), QRect(11040, 0, 255, 4455));
    QVERIFY(exam.VSchotspot->isVisibleTo(&exam));
    QCOMPARE(Twips::width(HS(exam).lblhsqus), 11295 - 1860);
}

void TestHotSpot::unshowablePicture_data()
{
    QTest::addColumn<QString>("file");  // what lies at Images/net.png; empty: nothing
    QTest::addColumn<bool>("row");      // the question names a picture
    QTest::addColumn<QString>("prompt");
    QTest::newRow("missing") << QString() << true
                             << "The hot-spot data of question 2 is incomplete: the picture \"IMAGES\\net.png\" is missing";
    QTest::newRow("not a picture") << "GIF89a, cut short" << true
                                   << "The hot-spot data of question 2 is incomplete: the picture \"IMAGES\\net.png\" "
                                      "cannot be read";
    QTest::newRow("no picture named") << QString() << false << "The hot-spot data of question 2 is incomplete";
    // A valid picture beyond the memory the image reader may take for one
    // picture (4 bytes a pixel here): told as too large, with its size.
    const qint64 most = qint64(QImageReader::allocationLimit()) * 1024 * 1024 / 4;
    QTest::newRow("10,000 pixels on a side")
        << kSquare10000 << true
        << QString("The hot-spot picture \"IMAGES\\net.png\" of question 2 is too large to show: it has "
                   "10000 x 10000 pixels, and a picture can have at most %1 pixels (%2 x %2)")
               .arg(QLocale(QLocale::English).toString(most))
               .arg(int(std::sqrt(double(most))));
}

void TestHotSpot::unshowablePicture()
{
    QFETCH(QString, file);
    QFETCH(bool, row);
    QFETCH(QString, prompt);
    TestEnv env;
    env.addChoiceQuestions(1, 1);
    ExamKit::AddQuestion(env, 2, "HS", "Click the router.");
    // An area taller than the panel: its lower part is reached by scrolling.
    if (row)
        env.exec("INSERT INTO ImgCoord (QID, CtlType, CtlPath, CtlLeft, CtlTop, CtlWidth, CtlHeight) "
                 "VALUES (2, 'PictureBox', 'IMAGES\\net.png', 0, 0, 6000, 7500)");
    env.exec("INSERT INTO ImgCoord (QID, CtlType, CtlPath, CtlLeft, CtlTop, CtlWidth, CtlHeight) "
             "VALUES (2, 'Image', 'NA', 4500, 6000, 6000, 7500)");
    if (!file.isEmpty()) {
        QDir(env.folder()).mkpath("Images");
        QFile bad(env.folder() + "/Images/net.png");
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(file == kSquare10000 ? squarePng(10000) : file.toLatin1());
    }
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    TestEnv::settle();
    // While the box is open the header already names the question it is about.
    QStringList header;
    env.msgs().whileOpen = [&](const ScriptedMessageBoxes::Shown&) {
        header << exam.lblQId->Caption() << exam.lblslno->Caption();
    };
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(gintCurQId, 2);
    QCOMPARE(env.msgs().prompts(), QStringList{prompt});
    QCOMPARE(env.msgs().shown[0].buttons, int(vbExclamation));
    QCOMPARE(header, (QStringList{"2", "2 of 2"}));

    // The white area of the question's size stays, and a real click reaches
    // its far corner once it is scrolled into view.
    HotSpotQuestion& hs = HS(exam);
    QVERIFY(!hs.Pichstype->HasPicture());
    const QSize area = row ? QSize(6000, 7500) : QSize(8085, 3885);
    QCOMPARE(Twips::geometry(hs.Pichstype).size(), area);
    TestEnv::settle();
    const QPoint corner(Twips::toPixels(area.width()) - 3, Twips::toPixels(area.height()) - 3);
    const QRect visible = exam.FraHSType->rect().adjusted(0, 0, -exam.VSchotspot->width(), 0);
    for (int v = 0; !visible.contains(hs.Pichstype->mapTo(exam.FraHSType, corner)); v += 360) {
        QVERIFY2(exam.VSchotspot->isVisibleTo(&exam) && v <= exam.VSchotspot->Max(), "the corner cannot be scrolled to");
        exam.VSchotspot->setValue(v);
    }
    QTest::mouseClick(exam.windowHandle(), Qt::LeftButton, {}, hs.Pichstype->mapTo(&exam, corner));
    QVERIFY(hs.Pichsicon->isVisibleTo(&exam));
    QCOMPARE(Twips::geometry(hs.Pichsicon).topLeft(), QPoint(corner.x() * 15, corner.y() * 15));
    QTest::mouseClick(exam.cmdPrev, Qt::LeftButton);
    QVERIFY(storedMarker(env, 2));
    QCOMPARE(storedMarker(env, 2)->ansCor, row ? -1 : 0);
}

void TestHotSpot::pressOnTheDrawnEdges_data()
{
    QTest::addColumn<int>("shift");   // picture pixels the area lies right of and below (1000, 500)
    QTest::addColumn<QString>("edge");
    QTest::addColumn<int>("step");    // device pixels from the area's outermost drawn pixel, outwards
    QTest::addColumn<int>("ansCor");
    // A logical pixel's edges fall on four places between device pixels in
    // turn (at 1.25, 1.75 and 2): the area takes each of them.
    for (int shift = 0; shift < 4; ++shift) {
        for (const char* edge : {"left", "right", "top", "bottom"}) {
            QTest::addRow("%s edge shifted %d, its last drawn device pixel", edge, shift)
                << shift << QString(edge) << 0 << -1;
            QTest::addRow("%s edge shifted %d, one device pixel outside", edge, shift)
                << shift << QString(edge) << 1 << 0;
        }
    }
}

void TestHotSpot::pressOnTheDrawnEdges()
{
    QFETCH(int, shift);
    QFETCH(QString, edge);
    QFETCH(int, step);
    QFETCH(int, ansCor);
    TestEnv env;
    addHotSpot(env, 1);
    env.addChoiceQuestions(2, 1);
    const QRect area(QPoint(1000 + 15 * shift, 500 + 15 * shift), QPoint(3000 + 15 * shift, 2000 + 15 * shift));
    env.exec("UPDATE ImgCoord SET CtlLeft = ?, CtlTop = ?, CtlWidth = ?, CtlHeight = ? WHERE CtlType = 'Image'",
             {area.left(), area.top(), area.right(), area.bottom()});
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (x * 15 >= area.left() && x * 15 <= area.right() && y * 15 >= area.top() && y * 15 <= area.bottom())
                image.setPixel(x, y, qRgb(255, 0, 0));
        }
    }
    QVERIFY(image.save(env.folder() + "/Images/net.png"));
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    QVERIFY(QTest::qWaitForWindowExposed(&exam));
    TestEnv::settle();
    PictureBox* picture = HS(exam).Pichstype;
    QCOMPARE(picture->window(), static_cast<QWidget*>(&exam));
    const double s = exam.devicePixelRatioF();
    QCOMPARE(s, qEnvironmentVariableIsSet("QT_SCALE_FACTOR") ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() : 1.0);

    // The area as the window draws it, found from its middle outwards.
    const QImage drawn = exam.grab().toImage();
    const auto red = [&](QPoint p) { return drawn.pixel(p) == qRgb(255, 0, 0); };
    const QPointF middle = QPointF(picture->mapTo(&exam, QPoint(134, 84) + QPoint(shift, shift))) * s;
    const QPoint from(int(middle.x()), int(middle.y()));
    QVERIFY(red(from));
    const QHash<QString, QPoint> outwards{{"left", {-1, 0}}, {"right", {1, 0}}, {"top", {0, -1}}, {"bottom", {0, 1}}};
    const QPoint out = outwards.value(edge);
    QPoint at = from;
    while (red(at + out))
        at += out;
    at += out * step;
    QCOMPARE(red(at), step == 0);

    const QPointF scene = QPointF(at) / s;
    const QPoint offset = picture->mapTo(&exam, QPoint(0, 0));
    const QPointF position = QPointF(qRound(scene.x()) - offset.x(), qRound(scene.y()) - offset.y());
    QVERIFY(picture->rect().contains(position.toPoint()));
    QMouseEvent press(QEvent::MouseButtonPress, position, scene, picture->mapToGlobal(position), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &press);
    QVERIFY(HS(exam).Pichsicon->isVisibleTo(&exam));
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    const std::optional<Stored> m = storedMarker(env, 1);
    QVERIFY(m);
    QCOMPARE(m->ansCor, ansCor);
}

QTEST_MAIN(TestHotSpot)
#include "tst_hotspot.moc"
