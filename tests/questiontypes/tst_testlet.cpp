// Testlets: the scenario panel with its picture, the layout of both panels at
// build, resize and text size, and their scroll bars.

#include "ExamKit.h"
#include "Module1.h"
#include "SubQuestionFixture.h"
#include "TestBase.h"
#include "TestletQuestion.h"
#include "VbLabel.h"
#include "PictureBox.h"
#include "VbScrollBar.h"
#include "frmExam.h"

#include <QDir>
#include <QFrame>
#include <QImage>
#include <QPushButton>
#include <QTest>

using namespace Module1;
using ExamKit::Mode;
using SubQ::Options;
using SubQ::Sub;

namespace {

// %1 takes the number of sub-questions. The closing line break is part of the caption, so
// comparisons have to include it.
const QString kIntro =
    "This kind of task involves a scenario based testlet. It consists of the description of the scenario and "
    "questions based on the scenario. It contains %1 questions that relate to the scenario below\n";

// The cast is not checked at run time. It holds as long as the handler registered for "TL" is a
// TestletQuestion, so a change of that class has to be followed here.
TestletQuestion& Testlet(const frmExam& exam)
{
    return *static_cast<TestletQuestion*>(exam.HandlerFor("TL"));
}

// The tops of everything the bars move, in a fixed order.
QList<int> tops(const TestletQuestion& t)
{
    // Five fixed entries come first, then the buttons, then an option and its label for each row.
    // resizeRelaysOutUnlessMinimised cuts this list by position, so a new entry at the front would
    // shift what it compares.
    const SubQuestionPanel& p = t.sub;
    QList<int> out{Twips::top(t.lblscqu), Twips::top(t.lblscqu1), Twips::top(t.picscqus), Twips::top(p.heading),
                   Twips::top(p.text)};
    for (QPushButton* b : p.buttons)
        out << Twips::top(b);
    for (int row = 1; row <= p.RowCount(); ++row)
        out << Twips::top(p.Option(row)) << Twips::top(p.answers(row));
    if (p.explanation->isVisible())
        out << Twips::top(p.explanation);
    return out;
}

// A testlet's first row stands 200 below the text.
void checkRows(const SubQuestionPanel& p)
{
    SubQ::CheckRows(p, 200);
}

}  // namespace

// The tests build testlets in a fresh TestEnv, open the form and compare positions in twips, 15 to
// a pixel. Most expected places are worked out from a neighbouring control, because text heights
// depend on the font. The scenario panel and the sub-question panel scroll separately, each with
// its own vertical bar, and the scenario panel also has a sideways one for the picture.
class TestTestlet : public QObject {
    Q_OBJECT
private slots:
    void scenarioTexts();
    void picture_data();
    void picture();
    void pictureBoxStartsAtItsDesignSize();
    void layoutAtDesignSize();
    void reviewExplanation();
    void scrollingAndBack();
    void resizeRelaysOutUnlessMinimised();
    void textSizeReachesEveryControl();
};

void TestTestlet::scenarioTexts()
{
    TestEnv env;
    SubQ::AddSet(env, "TL", 1, 2, {Sub(1, "S", Options(2, {1})), Sub(2, "M", Options(2, {1}))});
    // The text is changed before the form opens, since the form reads it when it shows the
    // question. The ampersand must come back as typed, although labels can treat it as a shortcut
    // mark.
    env.exec("UPDATE Testlet_ScmQus SET ScenarioText = 'R1 & R2 share a link'");
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    const TestletQuestion& t = Testlet(exam);
    QVERIFY(exam.frascnario->isVisibleTo(&exam));
    QVERIFY(exam.fratestletqus->isVisibleTo(&exam));
    QVERIFY(!exam.fraQuestion->isVisibleTo(&exam));
    QCOMPARE(t.lblscqu->Caption(), kIntro.arg(2));
    QVERIFY(t.lblscqu->font().italic());
    QCOMPARE(t.lblscqu1->Caption(), QString("R1 & R2 share a link"));
    QCOMPARE(Twips::width(t.lblscqu), 12135 - 1000);
    QCOMPARE(Twips::width(t.lblscqu1), 12135 - 1000);
    QCOMPARE(Twips::top(t.lblscqu), 240);
    // The scenario text starts where the introduction ends, so its place follows from the wrapped
    // height of the text above.
    QCOMPARE(Twips::top(t.lblscqu1), Twips::bottom(t.lblscqu));
    QCOMPARE(t.sub.heading->Caption(), QString("Select Question Number"));
    QVERIFY(t.sub.heading->font().bold());
    QVERIFY(!exam.lbltestletexpln->isVisibleTo(&exam));
}

void TestTestlet::picture_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("message");  // the content-error box, if any
    // %1 becomes the path as stored in the data, backslashes included, and %2 the reason. Both are
    // filled in by one arg() call.
    const QString incomplete = "The testlet data of question 1 is incomplete: the picture \"%1\" %2";
    QTest::newRow("none") << "NA" << false << QString();
    // This row and the next name the same file, so both separators have to work on every platform.
    QTest::newRow("backslashes") << "pics\\small.png" << true << QString();
    QTest::newRow("slashes") << "pics/small.png" << true << QString();
    QTest::newRow("missing file") << "pics\\gone.png" << false << incomplete.arg("pics\\gone.png", "is missing");
    QTest::newRow("not a picture") << "pics\\notes.txt" << false
                                   << incomplete.arg("pics\\notes.txt", "cannot be read");
    // The picture does exist, as the test creates it one level above the folder. It is still
    // reported as missing, so being outside the folder is enough to refuse it.
    QTest::newRow("outside the program folder")
        << "..\\outside.png" << false << incomplete.arg("..\\outside.png", "is missing");
    QTest::newRow("absolute path") << "/etc/hostname" << false << incomplete.arg("/etc/hostname", "is missing");
}

void TestTestlet::picture()
{
    QFETCH(QString, path);
    QFETCH(bool, shown);
    QFETCH(QString, message);
    TestEnv env;
    ExamKit::MakePicture(env, "pics/small.png", 100, 50);
    ExamKit::MakePicture(env, "../outside.png", 100, 50);
    // Opening a file for writing does not create its folder. The pics folder has to be there
    // already, from the small picture made above.
    QFile notes(env.folder() + "/pics/notes.txt");
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();
    SubQ::AddSet(env, "TL", 1, 1, {Sub(1, "S", Options(2, {1}))}, path);
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    const TestletQuestion& t = Testlet(exam);
    // The whole list is compared, so a second message, or one for a good picture, fails the test.
    QCOMPARE(env.msgs().prompts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(env.msgs().shown.last().buttons, int(vbOKOnly | vbExclamation));
    QCOMPARE(t.picscqus->isVisibleTo(&exam), shown);
    // A picture of 100 by 50 pixels makes the box 1500 by 750 twips. Without a usable picture the
    // box is hidden and keeps 4695 by 1095.
    QCOMPARE(Twips::width(t.picscqus), shown ? 100 * 15 : 4695);
    QCOMPARE(Twips::height(t.picscqus), shown ? 50 * 15 : 1095);
    QCOMPARE(Twips::top(t.picscqus), Twips::bottom(t.lblscqu1) + 150);
    QCOMPARE(Twips::left(t.picscqus), 720);
    // The sub-question stays answerable.
    QVERIFY(t.sub.Option(0)->isEnabled());
    // The picture lies above the test folder, so it is deleted here by name.
    QFile::remove(env.folder() + "/../outside.png");
}

void TestTestlet::pictureBoxStartsAtItsDesignSize()
{
    TestEnv env;
    ExamKit::MakePicture(env, "pics/big.png", 300, 200);
    SubQ::AddSet(env, "TL", 1, 1, {Sub(1, "S", Options(2, {1}))}, QString("pics\\big.png"));
    SubQ::AddSet(env, "TL", 2, 1, {Sub(1, "S", Options(2, {1}))});
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    const TestletQuestion& t = Testlet(exam);
    QCOMPARE(Twips::height(t.picscqus), 200 * 15);
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QVERIFY(!t.picscqus->isVisibleTo(&exam));
    // The first picture made the box 4500 by 3000. A question without a picture has to put the
    // size back, or later layouts would reckon with the old one.
    QCOMPARE(Twips::width(t.picscqus), 4695);
    QCOMPARE(Twips::height(t.picscqus), 1095);
    QVERIFY(!exam.VScTestletQus->isVisibleTo(&exam));
}

void TestTestlet::layoutAtDesignSize()
{
    TestEnv env;
    // At 15 twips to a pixel the picture is 15000 wide, more than the 12135 of the panel, so the
    // sideways bar is needed.
    ExamKit::MakePicture(env, "pics/wide.png", 1000, 300);
    SubQ::AddSet(env, "TL", 1, 2, {Sub(1, "S", SubQ::LongOptions(6)), Sub(2, "M", Options(1, {1}))},
                 QString("pics\\wide.png"));
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    const TestletQuestion& t = Testlet(exam);
    const SubQuestionPanel& p = t.sub;
    const int frameHeight = Twips::height(exam.frascnario);
    QCOMPARE(frameHeight, 2780);
    QCOMPARE(Twips::height(exam.fratestletqus), 2055);

    // Built (the window's first show has laid it out already): the scenario
    // bar's range is what overflows, the sideways one the picture's right edge.
    exam.ClearQuesControls("TL");
    exam.DispQuestNOpts(1);
    QCOMPARE(Twips::top(t.picscqus), Twips::bottom(t.lblscqu1) + 150);
    QVERIFY(exam.VScTestletQus->isVisibleTo(&exam));
    // The range differs between building and laying out again. With a picture bottom of 7000, it
    // is 7000 - 2780 = 4220 here and the full 7000 after LayoutTestlet below.
    QCOMPARE(exam.VScTestletQus->Max(), Twips::bottom(t.picscqus) - frameHeight);
    QVERIFY(exam.HScTestletQus->isVisibleTo(&exam));
    QCOMPARE(exam.HScTestletQus->Max(), 720 + 1000 * 15);
    // The sub-question stands under the buttons; its first row 200 below it.
    QCOMPARE(Twips::top(p.text), 240 + 375 + 100);
    checkRows(p);
    QVERIFY(p.bar->isVisibleTo(&exam));
    QCOMPARE(p.bar->Max(), Twips::bottom(p.answers(6)));

    // Laid out again: the scenario bar's range is the picture's bottom.
    exam.LayoutTestlet();
    QCOMPARE(Twips::width(t.lblscqu), 12135 - 1000);
    QCOMPARE(exam.VScTestletQus->Max(), Twips::bottom(t.picscqus));
    QCOMPARE(exam.HScTestletQus->Max(), 720 + 1000 * 15);
    checkRows(p);
    QCOMPARE(p.bar->Max(), Twips::bottom(p.answers(6)));

    // A short sub-question hides the bar at the next layout.
    exam.cmdscqus_Click(2);
    // Sub-question 2 has a single option and fits the panel. The bar is checked after this call
    // because hiding it is the work of the layout.
    exam.LayoutTestlet();
    QVERIFY(!p.bar->isVisibleTo(&exam));
    QCOMPARE(p.bar->Value(), 0);
}

void TestTestlet::reviewExplanation()
{
    TestEnv env;
    SubQ::AddSet(env, "TL", 1, 2, {Sub(1, "S", SubQ::LongOptions(5)), Sub(2, "M", Options(2, {1}))}, QString("NA"),
                 QString("Routers & switches"));
    SubQ::AddSet(env, "TL", 2, 1, {Sub(1, "S", Options(2, {1}))}, QString("NA"), QString("NA"));
    env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 1), (2, 2)");
    frmExam& exam = ExamKit::Open(env, Mode::SavedResult);
    const TestletQuestion& t = Testlet(exam);
    const SubQuestionPanel& p = t.sub;
    const VbLabel* e = exam.lbltestletexpln;
    // With saved results the introduction gains a second line that points to the explanation, so
    // the text below it starts lower than in Learn mode.
    QCOMPARE(t.lblscqu->Caption(),
             kIntro.arg(2) + "Explanation for this question is given below the answer options\n");
    QVERIFY(!t.lblscqu->isEnabled() && !t.lblscqu1->isEnabled());
    QVERIFY(e->isVisibleTo(&exam));
    QCOMPARE(e->Caption(), QString("Explanation\nRouters & switches"));
    // The explanation hangs 50 below the last row, so it has to be placed after the rows whenever
    // they move.
    QCOMPARE(Twips::top(e), Twips::bottom(p.answers(5)) + 50);
    QCOMPARE(Twips::left(e), Twips::left(p.Option(5)));
    QCOMPARE(Twips::width(e), Twips::width(exam.fratestletqus) - 2500);
    QVERIFY(p.bar->isVisibleTo(&exam));
    // With an explanation the range ends at its bottom less 361, and no longer at the bottom of
    // the last label.
    QCOMPARE(p.bar->Max(), Twips::bottom(e) - 361);
    exam.LayoutTestlet();
    // A second layout has to give the same place and range; an offset added to the current
    // position would show up here.
    QCOMPARE(Twips::top(e), Twips::bottom(p.answers(5)) + 50);
    QCOMPARE(p.bar->Max(), Twips::bottom(e) - 361);

    // The other sub-question: the explanation follows its rows.
    exam.cmdscqus_Click(2);
    QCOMPARE(Twips::top(e), Twips::bottom(p.answers(2)) + 50);
    QCOMPARE(Twips::left(e), Twips::left(p.Option(2)));

    // "NA": no explanation text.
    QTest::mouseClick(exam.cmdnext, Qt::LeftButton);
    QCOMPARE(gintCurQId, 2);
    // "NA" stands for no explanation and must not appear as text, nor may the text of question 1
    // remain.
    QCOMPARE(e->Caption(), QString());
}

void TestTestlet::scrollingAndBack()
{
    // The environment is created inside the loop, so the saved-result pass does not see the data
    // of the Learn pass.
    for (const bool review : {false, true}) {
        TestEnv env;
        ExamKit::MakePicture(env, "pics/tall.png", 1000, 400);
        SubQ::AddSet(env, "TL", 1, 1, {Sub(1, "M", SubQ::LongOptions(6))}, QString("pics/tall.png"));
        if (review)
            env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 1)");
        frmExam& exam = ExamKit::Open(env, review ? Mode::SavedResult : Mode::Learn);
        const TestletQuestion& t = Testlet(exam);
        const SubQuestionPanel& p = t.sub;
        // The places at scroll 0, to be compared after both bars have been moved and put back.
        const QList<int> before = tops(t);

        exam.VSctestletsubqus->setValue(720);
        QCOMPARE(Twips::top(p.heading), 240 - 720);
        QCOMPARE(Twips::top(p.buttons[1]), 240 - 720);
        // 715 is the button top of 240 plus the button height of 375 and a gap of 100. Scrolled by
        // 720 the text stands at -5, just above the edge.
        QCOMPARE(Twips::top(p.text), 715 - 720);
        checkRows(p);
        if (review)
            QCOMPARE(Twips::top(exam.lbltestletexpln), Twips::bottom(p.answers(6)) + 50);
        exam.VScTestletQus->setValue(500);
        QCOMPARE(Twips::top(t.lblscqu), 240 - 500);
        QCOMPARE(Twips::top(t.lblscqu1), Twips::bottom(t.lblscqu));
        QCOMPARE(Twips::top(t.picscqus), Twips::bottom(t.lblscqu1) + 150);
        exam.HScTestletQus->setValue(900);
        // The picture's left edge becomes the negative bar value, without the starting 720: -900
        // and not 720 - 900 = -180. For the same reason it is 0, not 720, once the bar is back at
        // 0.
        QCOMPARE(Twips::left(t.picscqus), -900);
        // The sideways bar moves the picture only; the text stays where it is.
        QCOMPARE(Twips::left(t.lblscqu), 120);

        exam.VSctestletsubqus->setValue(0);
        exam.VScTestletQus->setValue(0);
        QCOMPARE(tops(t), before);
        exam.HScTestletQus->setValue(0);
        QCOMPARE(Twips::left(t.picscqus), 0);

        // A switch starts the panel at scroll 0 again.
        exam.VSctestletsubqus->setValue(360);
        // Clicking the button of the sub-question already shown counts as a switch too and takes
        // the bar from 360 back to 0.
        exam.cmdscqus_Click(1);
        QCOMPARE(p.bar->Value(), 0);
        QCOMPARE(Twips::top(p.text), 715);
    }
}

void TestTestlet::resizeRelaysOutUnlessMinimised()
{
    TestEnv env;
    SubQ::AddSet(env, "TL", 1, 1, {Sub(1, "S", SubQ::LongOptions(3))});
    // The long text wraps over many lines, so a wider panel visibly lowers its height.
    env.exec("UPDATE Testlet_ScmQus SET ScenarioText = ?", {ExamKit::LongText(80)});
    frmExam& exam = ExamKit::Open(env, Mode::Learn);
    TestEnv::settle();
    const TestletQuestion& t = Testlet(exam);
    const SubQuestionPanel& p = t.sub;
    const int scenarioHeight = Twips::height(t.lblscqu1);

    exam.resize(exam.width() * 3 / 2, exam.height());
    TestEnv::settle();
    QCOMPARE(Twips::width(t.lblscqu1), Twips::width(exam.frascnario) - 1000);
    // A wider label needs fewer lines. If the height were kept from the first layout, the scenario
    // would leave a gap below its text.
    QVERIFY(Twips::height(t.lblscqu1) < scenarioHeight);
    QCOMPARE(Twips::top(t.lblscqu1), Twips::bottom(t.lblscqu));
    QCOMPARE(Twips::top(p.text), Twips::bottom(p.buttons[1]) + 100);
    checkRows(p);

    const QList<int> before = tops(t);
    const QRect label = Twips::geometry(p.answers(2));
    exam.setWindowStateValue(VbForm::vbMinimized);
    TestEnv::settle();
    // Called directly, because minimising alone may not bring about a layout. In a minimised
    // window the call has to leave the rows as they are.
    exam.LayoutTestlet();
    QCOMPARE(Twips::geometry(p.answers(2)), label);
    // The five fixed entries and the five buttons take places 0 to 9, so the rows start at 10.
    QCOMPARE(tops(t).mid(10), before.mid(10));  // the rows did not move
}

void TestTestlet::textSizeReachesEveryControl()
{
    for (const bool review : {false, true}) {
        TestEnv env;
        SubQ::AddSet(env, "TL", 1, 1, {Sub(1, "S", SubQ::LongOptions(3))});
        if (review)
            env.exec("INSERT INTO QuestIds (\"Index\", QId) VALUES (1, 1)");
        frmExam& exam = ExamKit::Open(env, review ? Mode::SavedResult : Mode::Learn);
        const TestletQuestion& t = Testlet(exam);
        const SubQuestionPanel& p = t.sub;
        // The new size is set before the handler is told. The controls end at exactly 14, so the
        // +1 passed next is not added on top of mintFontSize.
        exam.mintFontSize = 14;
        exam.HandlerFor("TL")->ChangeTextSize(+1);
        QList<QWidget*> controls{t.lblscqu, t.lblscqu1, p.heading, p.text};
        for (QPushButton* b : p.buttons)
            controls << b;
        for (int row = 1; row <= 3; ++row)
            controls << p.Option(row) << p.answers(row);
        if (review)
            controls << exam.lbltestletexpln;
        for (QWidget* w : controls)
            QVERIFY2(w->font().pointSize() == 14, qPrintable(w->objectName()));
        // Larger text makes the labels taller, so the rows have to be stacked anew, or they would
        // overlap.
        checkRows(p);
        QCOMPARE(Twips::top(t.lblscqu1), Twips::bottom(t.lblscqu));
        // The explanation has grown as well and must still follow the last row after the rows have
        // moved down.
        if (review)
            QCOMPARE(Twips::top(exam.lbltestletexpln), Twips::bottom(p.answers(3)) + 50);
    }
}

QTEST_MAIN(TestTestlet)
#include "tst_testlet.moc"
