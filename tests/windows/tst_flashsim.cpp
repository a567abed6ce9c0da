// The Flash simulation player: plays a movie the test writes, lays itself out
// in proportion, and closes cleanly.

#include "ExamKit.h"
#include "Forms.h"
#include "Module1.h"
#include "TestBase.h"
#include "WebEngineTestMain.h"
#include "frmExam.h"
#include "frmflashsim.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtEndian>

using namespace Module1;

namespace {

// --- A minimal movie writer: one frame, a background colour, one filled square.

class BitWriter {
public:
    // Writes the lowest bits of the value, highest first, and carries an unfinished byte over to
    // the next call. For example, put(5, 5) followed by put(1, 3) collects 00101 and 001 and
    // appends the byte 0x29.
    void put(quint32 value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            m_acc = quint8((m_acc << 1) | ((value >> i) & 1));
            if (++m_n == 8) {
                m_out.append(char(m_acc));
                m_acc = 0;
                m_n = 0;
            }
        }
    }
    // Masking keeps the two's complement form in the given width: -20 in 6 bits becomes 44, or
    // 101100. The value must fit the width, which callers ensure with signedBits, and the width
    // must stay below 32 for the shift.
    void putSigned(qint32 value, int bits) { put(quint32(value) & ((1u << bits) - 1), bits); }
    QByteArray bytes()
    {
        // The last byte is filled with zero bits up to 8, which makes put append it. With no bits
        // pending nothing is added, so a second call returns the same bytes.
        if (m_n)
            put(0, 8 - m_n);
        return m_out;
    }

private:
    QByteArray m_out;
    quint8 m_acc = 0;
    int m_n = 0;
};

// Finds the smallest width in which all the values fit as signed numbers. One bit holds -1 and 0;
// 2000 needs 12 bits, as 11 reach only 1023. The width grows from value to value and does not
// shrink, so the result suits the largest.
int signedBits(std::initializer_list<qint32> values)
{
    int n = 1;
    for (qint32 v : values) {
        while (!(v >= -(1 << (n - 1)) && v < (1 << (n - 1))))
            ++n;
    }
    return n;
}

QByteArray rect(qint32 xmin, qint32 xmax, qint32 ymin, qint32 ymax)
{
    BitWriter b;
    // One common width is written first, in 5 bits, and then used for all four numbers. For a 300
    // pixel stage the largest value is 6000, so the width is 14 and the rectangle takes 5 + 4 x 14
    // = 61 bits, padded to 8 bytes.
    const int n = signedBits({xmin, xmax, ymin, ymax});
    b.put(quint32(n), 5);
    for (qint32 v : {xmin, xmax, ymin, ymax})
        b.putSigned(v, n);
    return b.bytes();
}

QByteArray le16(quint16 v)
{
    QByteArray out(2, 0);
    // The conversion fixes the byte order whatever the machine's own order is.
    qToLittleEndian(v, out.data());
    return out;
}

QByteArray tag(int code, const QByteArray& body)
{
    // Code and length share 16 bits, with the length in the lower six. A length of 63 is reserved
    // in the format for a long header, so a body may have at most 62 bytes. The shape of the
    // default movie has 33 bytes, giving 2 x 64 + 33 = 161.
    return le16(quint16((code << 6) | body.size())) + body;  // every tag here is short
}

// A square movie of `side` pixels: background `stage`, a square of `shape`
// from `from` to `from + size` pixels in both directions.
QByteArray movie(int side, QColor stage, int from, int size, QColor shape)
{
    // A movie counts 20 units to the pixel, unlike the 15 twips a pixel used for the forms.
    constexpr int twips = 20;
    const qint32 x = from * twips, s = size * twips;
    BitWriter b;
    // These widths tell the reader how many bits each later style number has. With one fill bit,
    // the style number written after the start position is a single bit.
    b.put(1, 4);  // fill bits
    b.put(0, 4);  // line bits
    b.put(0, 1);
    b.put(0b00101, 5);  // fill style 1, move to
    const int n = signedBits({x, x});
    b.put(quint32(n), 5);
    b.putSigned(x, n);
    b.putSigned(x, n);
    b.put(1, 1);
    // The four edges run right, down, left and up, and so return to the starting point and close
    // the square.
    for (auto [dx, dy] : {std::pair{s, 0}, {0, s}, {-s, 0}, {0, -s}}) {
        // The format stores the width less 2, so it must be at least 2 here; the four bits used
        // for it allow widths up to 17.
        const int nb = std::max(signedBits({dx, dy}), 2);
        b.put(0b11, 2);  // straight edge
        b.put(quint32(nb - 2), 4);
        // The edge is marked as purely horizontal or vertical, so only the one distance that is
        // not zero follows.
        b.put(0, 1);
        b.put(dx ? 0 : 1, 1);
        b.putSigned(dx ? dx : dy, nb);
    }
    // Six zero bits end the list of edges; without them the reader would take the bytes that
    // follow for more edges.
    b.put(0, 6);
    auto rgb = [](QColor c) {
        QByteArray out;
        out.append(char(c.red())).append(char(c.green())).append(char(c.blue()));
        return out;
    };
    // The byte arrays with a zero in them are given an explicit length, since a plain C string
    // would end at that zero.
    const QByteArray defineShape = le16(1) + rect(x, x + s, x, x + s) + QByteArray("\x01\x00", 2) + rgb(shape)
                                   + QByteArray(1, 0) + b.bytes();
    // The order matters: the shape has to be defined under the number 1 before the next tag places
    // it, and the frame is shown only after that. The empty tag 0 closes the movie.
    const QByteArray tags = tag(9, rgb(stage)) + tag(2, defineShape)
                            + tag(26, QByteArray(1, 0x02) + le16(1) + le16(1)) + tag(1, {}) + tag(0, {});
    const QByteArray body = rect(0, side * twips, 0, side * twips) + le16(12 << 8) + le16(1) + tags;
    QByteArray length(4, 0);
    // The length covers the whole file, so the 8 bytes of signature, version and length itself are
    // added to the body.
    qToLittleEndian(quint32(8 + body.size()), length.data());
    return QByteArray("FWS\x06", 4) + length + body;
}

// The two colours differ by at least 64 in each channel, far beyond the tolerance in near, so one
// cannot be mistaken for the other.
const QColor kStage(255, 128, 0);
const QColor kShape(0, 64, 192);

// The emulator and our page, laid out by the build, in the test's program folder.
void layOutPlayer(const TestEnv& env)
{
    // To be called before the player opens: without this folder the player is refused, as
    // missingEmulatorIsReported checks.
    QFile::link(QString(TESSARO_SAMPLE_EXAM_DIR) + "/ruffle", env.folder() + "/ruffle");
}

// The default movie is 300 pixels square with the shape from 100 to 200 in both directions.
// Passing other bytes puts a broken file in the same place.
QString writeMovie(const TestEnv& env, const QByteArray& bytes = movie(300, kStage, 100, 100, kShape))
{
    QDir(env.folder()).mkpath("movies");
    QFile f(env.folder() + "/movies/sim one.swf");
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return "movies\\sim one.swf";
}

bool near(QRgb c, QColor want)
{
    return qAbs(qRed(c) - want.red()) < 12 && qAbs(qGreen(c) - want.green()) < 12
           && qAbs(qBlue(c) - want.blue()) < 12;
}

// The movie fills the square view: its middle is the shape, a point a tenth
// in from the left edge at mid height is the stage.
bool playing(QWidget* view)
{
    const QImage image = view->grab().toImage();
    if (image.isNull())
        return false;
    const int w = image.width(), h = image.height();
    // In the default movie these points correspond to 150, inside the square, and 30, outside it.
    // Both must match, so an empty page or a view of one colour does not count as playing.
    return near(image.pixel(w / 2, h / 2), kShape) && near(image.pixel(w / 10, h / 2), kStage);
}

// The engine's own view, made by the browser plugin the player loaded.
QWebEngineView* browser(const frmflashsim& player)
{
    return qobject_cast<QWebEngineView*>(player.ShockwaveFlash1);
}

bool blankOrWhite(QWidget* view)
{
    const QImage image = view->grab().toImage();
    // Despite the name, what counts is that the middle does not have the shape's colour; other
    // colours pass as well.
    return image.isNull() || !near(image.pixel(image.width() / 2, image.height() / 2), kShape);
}

}  // namespace

// The movies are built byte by byte above, so the tests know which colours to expect at which
// points and can judge playback from grabbed pixels. The player finds its movie through
// gintCurQId, and the emulator folder has to be in place beforehand. Loading and painting happen
// asynchronously in the browser engine, so those checks are polled.
class TestFlashSim : public QObject {
    Q_OBJECT
private slots:
    void playsTheMovie();
    void sampleMovieIsAnAnimation();
    void missingOrBrokenMovieLeavesAnEmptyArea_data();
    void missingOrBrokenMovieLeavesAnEmptyArea();
    void maximiseAndRestore();
    void examWindowOpensThePlayer();
    void missingEmulatorIsReported_data();
    void missingEmulatorIsReported();
    void closeWhilePlaying();
};

void TestFlashSim::playsTheMovie()
{
    TestEnv env;
    layOutPlayer(env);
    ExamKit::AddQuestion(env, 4, "S", QString(), writeMovie(env));
    gintCurQId = 4;
    frmflashsim& player = Forms::get<frmflashsim>();
    QCOMPARE(player.Caption(), QString("Flash Simulator"));
    // The movie is already resolved before the form is shown, with the stored backslash path
    // turned into a full path below the program folder.
    QCOMPARE(player.MovieFile(), env.folder() + "/movies/sim one.swf");
    // Checked first because browser returns null when the control is not the engine's view, and
    // the next check dereferences it.
    QVERIFY(browser(player));
    // The emulator may reach nothing but local files.
    QVERIFY(browser(player)->url().isLocalFile());
    Forms::show(player);
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    QTRY_VERIFY_WITH_TIMEOUT(playing(player.ShockwaveFlash1), 30000);
    QTest::mouseClick(player.cmdclose, Qt::LeftButton);
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmflashsim>());
}

void TestFlashSim::sampleMovieIsAnAnimation()
{
    // The sample exam's movie of question 904: it must move, not stand as one still frame.
    TestEnv env;
    layOutPlayer(env);
    QDir(env.folder()).mkpath("movies");
    QVERIFY(QFile::copy(QString(TESSARO_SOURCE_DIR) + "/data/media/simulations/vlan-setup.swf",
                        env.folder() + "/movies/vlan-setup.swf"));
    ExamKit::AddQuestion(env, 904, "S", QString(), "movies\\vlan-setup.swf");
    gintCurQId = 904;
    frmflashsim& player = Forms::get<frmflashsim>();
    Forms::show(player);
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    // Its stage colour shows once the emulator runs it.
    const QColor stage(255, 250, 235);
    const auto middle = [&] {
        const QImage image = player.ShockwaveFlash1->grab().toImage();
        return !image.isNull() && near(image.pixel(image.width() / 2, image.height() / 2), stage);
    };
    // Sampling starts only once the stage colour is there, so the blank views while loading are
    // not counted as pictures of the animation.
    QTRY_VERIFY_WITH_TIMEOUT(middle(), 30000);
    QSet<QByteArray> frames;
    QElapsedTimer clock;
    clock.start();
    // Stops at three different pictures or after 15 seconds. The set drops repeated ones, so a
    // still movie stays at one entry however often it is grabbed.
    while (frames.size() < 3 && clock.elapsed() < 15000) {
        const QImage image = player.ShockwaveFlash1->grab().toImage();
        // The bytes are copied into the key, which therefore outlives the image it came from.
        frames.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        QTest::qWait(150);
    }
    QVERIFY2(frames.size() >= 3, "the movie shows fewer than three different pictures");
    QTest::mouseClick(player.cmdclose, Qt::LeftButton);
    TestEnv::settle();
}

void TestFlashSim::missingOrBrokenMovieLeavesAnEmptyArea_data()
{
    QTest::addColumn<QByteArray>("content");  // empty: no file
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a movie") << QByteArray("<html>not a movie</html>");
}

void TestFlashSim::missingOrBrokenMovieLeavesAnEmptyArea()
{
    QFETCH(QByteArray, content);
    TestEnv env;
    layOutPlayer(env);
    QString path = "movies\\absent.swf";
    // Without content no file is written and the path keeps pointing to a name that does not
    // exist.
    if (!content.isEmpty())
        path = writeMovie(env, content);
    ExamKit::AddQuestion(env, 4, "S", QString(), path);
    gintCurQId = 4;
    frmflashsim& player = Forms::get<frmflashsim>();
    // Both cases give an empty movie name: a file that exists but is no movie is treated like a
    // missing one.
    QVERIFY(player.MovieFile().isEmpty());
    QVERIFY(!browser(player)->url().hasQuery());
    Forms::show(player);
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    // Our page loads and embeds no player.
    int embedded = -1;
    // The script's answer arrives later through the callback, so a poll usually sees the answer to
    // an earlier one. The value -1 means that the page or its stage element is not ready, and 0
    // that it is ready and has nothing embedded. The outer parentheses keep the commas inside the
    // lambda from splitting the macro's arguments.
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                 browser(player)->page()->runJavaScript(
                                     "document.readyState == 'complete' && document.getElementById('stage') "
                                     "? document.getElementById('stage').childElementCount : -1",
                                     [&](const QVariant& v) { embedded = v.toInt(); });
                                 return embedded == 0;
                             })(),
                             30000);
    // Judged only after the page has reported itself complete; earlier, a view that was still
    // loading would pass as well.
    QVERIFY(blankOrWhite(player.ShockwaveFlash1));
    QVERIFY(env.msgs().shown.isEmpty());
    QTest::mouseClick(player.cmdclose, Qt::LeftButton);
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmflashsim>());
}

void TestFlashSim::maximiseAndRestore()
{
    TestEnv env;
    layOutPlayer(env);
    ExamKit::AddQuestion(env, 4, "S", QString(), writeMovie(env));
    gintCurQId = 4;
    frmflashsim& player = Forms::get<frmflashsim>();
    Forms::show(player);
    QVERIFY(QTest::qWaitForWindowExposed(&player));
    const QRect designPlayer(120, 120, 7215, 7215);
    const QRect designClose(6000, 7440, 1215, 375);
    QTRY_COMPARE(Twips::geometry(player.cmdclose), designClose);
    // The reference size is taken once the layout stands at its design values, because the factors
    // below are ratios to it.
    const int designWidth = player.ScaleWidth(), designHeight = player.ScaleHeight();

    player.showMaximized();
    // The window system maximises in its own time, so both the new inner size and the moved button
    // are waited for before anything is measured.
    QTRY_VERIFY(player.ScaleWidth() > designWidth);
    QTRY_VERIFY(Twips::left(player.cmdclose) > designClose.left());
    // In proportion to the inner size: the Close button's left and the player's width.
    const double sx = double(player.ScaleWidth()) / designWidth;
    const double sy = double(player.ScaleHeight()) / designHeight;
    // The tolerance of 30 twips is two pixels, which leaves room for rounding to whole pixels.
    QVERIFY(qAbs(Twips::left(player.cmdclose) - designClose.left() * sx) <= 30);
    QVERIFY(qAbs(Twips::top(player.cmdclose) - designClose.top() * sy) <= 30);
    QVERIFY(qAbs(Twips::width(player.ShockwaveFlash1) - designPlayer.width() * sx) <= 30);
    QVERIFY(qAbs(Twips::height(player.ShockwaveFlash1) - designPlayer.height() * sy) <= 30);

    player.showNormal();
    QTRY_COMPARE(player.ScaleWidth(), designWidth);
    QTRY_COMPARE(Twips::geometry(player.cmdclose), designClose);
    // No tolerance here: going back must give the exact design values, so rounding from the
    // enlarged layout must not be carried into the restored one.
    QCOMPARE(Twips::geometry(player.ShockwaveFlash1), designPlayer);
}

void TestFlashSim::examWindowOpensThePlayer()
{
    TestEnv env;
    layOutPlayer(env);
    ExamKit::AddQuestion(env, 1, "S", QString(), writeMovie(env));
    env.exec("INSERT INTO Answers (QId, \"Index\", Answer, CorrectAns) VALUES (1, 1, 'a', 1), (1, 2, 'b', 0)");
    ExamKit::AddQuestion(env, 2, "S");
    env.exec("INSERT INTO Answers (QId, \"Index\", Answer, CorrectAns) VALUES (2, 1, 'a', 1), (2, 2, 'b', 0)");
    frmExam& exam = ExamKit::Open(env);
    QVERIFY(exam.cmdSimulator->isVisible());
    // A movie in the exhibit column brings up the simulator button in place of the exhibit button.
    QVERIFY(!exam.cmdExhibit->isVisible());
    QString movieWhileShown;
    bool markedWhileShown = false;
    env.modal().scripts["frmflashsim"] = [&](VbForm& f) {
        movieWhileShown = static_cast<frmflashsim&>(f).MovieFile();
        markedWhileShown = exam.mblnFlashSimOpen;
    };
    QTest::mouseClick(exam.cmdSimulator, Qt::LeftButton);
    QCOMPARE(env.modal().shown, QStringList{"frmflashsim"});
    QCOMPARE(movieWhileShown, env.folder() + "/movies/sim one.swf");
    QVERIFY(markedWhileShown);
    QVERIFY(!exam.mblnFlashSimOpen);

    // A question without a movie opens nothing.
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    // The handler is called directly, so its own check for a movie is tested whatever state the
    // button is in. The count staying at 1 shows that no second player was opened.
    exam.cmdSimulator_Click();
    QCOMPARE(env.modal().shown.size(), 1);
}

void TestFlashSim::missingEmulatorIsReported_data()
{
    QTest::addColumn<QString>("left");  // what of the emulator's folder is installed: nothing, or the page alone
    QTest::addColumn<QString>("missing");
    // With both files absent the message names the page, so the page is looked for before the
    // emulator.
    QTest::newRow("no ruffle folder") << "" << "ruffle/flashsim.html";
    QTest::newRow("the page without the emulator") << "flashsim.html" << "ruffle/ruffle.js";
}

// Without its emulator the player is refused with a message, as it is without
// the browser component, instead of showing the browser's "file not found" page.
void TestFlashSim::missingEmulatorIsReported()
{
    QFETCH(QString, left);
    QFETCH(QString, missing);
    TestEnv env;
    if (!left.isEmpty()) {
        QDir(env.folder()).mkpath("ruffle");
        QVERIFY(QFile::copy(QString(TESSARO_SAMPLE_EXAM_DIR) + "/ruffle/" + left, env.folder() + "/ruffle/" + left));
    }
    ExamKit::AddQuestion(env, 1, "S", QString(), writeMovie(env));
    env.exec("INSERT INTO Answers (QId, \"Index\", Answer, CorrectAns) VALUES (1, 1, 'a', 1), (1, 2, 'b', 0)");
    frmExam& exam = ExamKit::Open(env);
    QTest::mouseClick(exam.cmdSimulator, Qt::LeftButton);

    QCOMPARE(env.msgs().shown.size(), 1);
    const auto& box = env.msgs().shown[0];
    QCOMPARE(box.title, QString("Flash Simulator"));
    QCOMPARE(box.buttons, int(vbExclamation));
    QVERIFY2(box.prompt.contains("\"ruffle\"") && box.prompt.contains("Reinstalling the exam restores it."),
             qPrintable(box.prompt));
    // The prompt must end with the full path of the absent file in the platform's own notation,
    // which tells the user exactly what to restore.
    QVERIFY2(box.prompt.endsWith(QDir::toNativeSeparators(env.folder() + "/" + missing)), qPrintable(box.prompt));
    // The refusal must come before the modal show and leave neither a loaded form nor a raised
    // flag behind, or the exam would go on as if a player were open.
    QVERIFY(env.modal().shown.isEmpty());
    QVERIFY(!Forms::isLoaded<frmflashsim>());
    QVERIFY(!exam.mblnFlashSimOpen);
    QVERIFY(exam.isVisible() && exam.isEnabled());
}

void TestFlashSim::closeWhilePlaying()
{
    // Closed from outside while the movie plays (the end of a test): the
    // player goes after the modal show returns, with nothing used after it.
    TestEnv env;
    layOutPlayer(env);
    ExamKit::AddQuestion(env, 1, "S", QString(), writeMovie(env));
    env.exec("INSERT INTO Answers (QId, \"Index\", Answer, CorrectAns) VALUES (1, 1, 'a', 1), (1, 2, 'b', 0)");
    frmExam& exam = ExamKit::Open(env);
    env.modal().scripts["frmflashsim"] = [](VbForm& f) {
        auto& player = static_cast<frmflashsim&>(f);
        // The script has to put the player on screen itself, because the next step reads colours
        // from what the view has painted.
        Forms::show(player);
        // On a timeout this macro returns from the lambda only, so the close below is skipped and
        // the checks after the show still run.
        QTRY_VERIFY_WITH_TIMEOUT(playing(player.ShockwaveFlash1), 30000);
        player.cmdclose_Click();
        TestEnv::settle();
    };
    exam.cmdSimulator_Click();
    TestEnv::settle();
    QVERIFY(!Forms::isLoaded<frmflashsim>());
    // Gives late events from the browser engine time to arrive, so that a use of the closed player
    // would show up within this test.
    QTest::qWait(100);
}

TESSARO_WEBENGINE_TEST_MAIN(TestFlashSim)
#include "tst_flashsim.moc"
