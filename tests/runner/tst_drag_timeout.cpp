// The exam time running out, or a window opened by key, while the candidate
// holds a dragged answer over a slot, for every kind of drag the trainer has:
// the time-out message or the window shows with the pointer back to normal and
// the slot in its colour at rest, and the drag drops and stores nothing.

#include "DragController.h"
#include "ExamKit.h"
#include "Forms.h"
#include "Module1.h"
#include "TestBase.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "frmExam.h"
#include "frmGrade.h"
#include "frmsimudragdrop.h"
#include "VbForm.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace Module1;

namespace {

const QString kTimeOut = "Sorry! You have exceeded the given time. The exam will end now";

// Drag into text: a text with one blank and two options.
void addDT(const TestEnv& env, const QString& exhibit = "NA")
{
    ExamKit::AddQuestion(env, 1, "DT", "Port *************** is secure.", exhibit);
    env.exec("INSERT INTO dragdroptype (QID, AnsSrNo, Answer, AnsCtlVisible, dispcoranssrno, AnsSel, AnsRnd) "
             "VALUES (1, 1, 'SSH', 1, 1, 0, 0), (1, 2, 'Telnet', 1, 0, 0, 0)");
}

// Matching: two pairs.
void addDT2(const TestEnv& env)
{
    ExamKit::AddQuestion(env, 1, "DT2", "Match them.", QString("NA"), QString("Because."));
    env.exec("INSERT INTO DragNDrop (QId, \"Index\", AnsSrNo, Question, Answer, AnsCor, Quesctlvisible, "
             "Ansctlvisible, AnsSel, AnsRand) VALUES (1, 1, 1, 'SSH', 'TCP 22', 1, 1, 1, 0, 0), "
             "(1, 2, 2, 'DNS', 'UDP 53', 1, 1, 1, 0, 0)");
}

// Picture drag-and-drop: a picture with two slots and two options.
void addDT1(const TestEnv& env)
{
    ExamKit::AddQuestion(env, 1, "DT1", "Place the services.");
    ExamKit::MakePicture(env, "Images/q1.png", 400, 150, QColor(230, 240, 250));
    env.exec("INSERT INTO Type1ImagePath (QID, ImgPathType1, QName, conf_filepath) "
             "VALUES (1, 'Images\\q1.png', 'Place the services.', 'NA')");
    env.exec("INSERT INTO coordinates (Qid, Ctltype, CtlTop, CtlLeft, CtlHeight, CtlWidth, CtlVisible) "
             "VALUES (1, 'Label', 300, 300, 375, 1500, 1), (1, 'Label', 1200, 300, 375, 1500, 1)");
    env.exec("INSERT INTO DragDropType1 (QID, AnsSrNo, Answer, AnsCtlVisible, Dispcoranssrno, AnsSel, AnsRnd) "
             "VALUES (1, 1, 'HTTPS', 1, 1, 0, 0), (1, 2, 'SSH', 1, 2, 0, 0)");
}

VbLabel* shownWithText(const QList<VbLabel*>& labels, const QString& text)
{
    for (VbLabel* l : labels) {
        if (!l->isHidden() && l->Caption().trimmed() == text)
            return l;
    }
    return nullptr;
}

QPoint inside(QWidget* from, QWidget* target)
{
    return from->mapFromGlobal(target->mapToGlobal(target->rect().center()));
}

// Presses the left button on `source` and holds it over `slot`.
void holdOver(QWidget* source, QWidget* slot)
{
    const QPoint start = source->rect().center();
    QTest::mousePress(source, Qt::LeftButton, {}, start);
    QTest::mouseMove(source, start + QPoint(1, 1));
    QTest::mouseMove(source, inside(source, slot));
}

void runOut(frmExam& exam)
{
    exam.mintExamHrs = exam.mintExamMins = exam.mintExamSecs = 0;
    exam.tmrExamTime_Timer();
}

}  // namespace

class TestDragTimeOut : public QObject {
    Q_OBJECT
private slots:
    void timeOutEndsAHeldDrag_data();
    void timeOutEndsAHeldDrag();
    void modalWindowEndsAHeldDrag_data();
    void modalWindowEndsAHeldDrag();
};

void TestDragTimeOut::timeOutEndsAHeldDrag_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<VbColor::Value>("rest");       // the slot's colour at rest
    QTest::addColumn<VbColor::Value>("highlight");  // the slot's colour with an answer held over it
    QTest::addColumn<QString>("stored");            // what holds the candidate's answers
    QTest::newRow("drag into text") << "DT" << VbColor::Value(0x00FFC0C0) << VbColor::Value(0x00FFC0FF)
                                    << "SELECT COUNT(*) FROM dragdroptype WHERE AnsSel <> 0";
    QTest::newRow("matching") << "DT2" << VbColor::Value(0x00E0E0E0) << VbColor::Value(0x00C0C0C0)
                              << "SELECT COUNT(*) FROM DragNDrop WHERE AnsSel <> 0";
    QTest::newRow("picture drag-and-drop") << "DT1" << VbColor::Value(0x00C0E0FF) << VbColor::Value(0x00C0FFFF)
                                           << "SELECT COUNT(*) FROM DragDropType1 WHERE AnsSel <> 0";
}

void TestDragTimeOut::timeOutEndsAHeldDrag()
{
    QFETCH(QString, type);
    QFETCH(VbColor::Value, rest);
    QFETCH(VbColor::Value, highlight);
    QFETCH(QString, stored);
    TestEnv env;
    if (type == "DT")
        addDT(env);
    else if (type == "DT2")
        addDT2(env);
    else
        addDT1(env);
    frmExam& exam = ExamKit::Open(env, ExamKit::Mode::Learn, 90);
    exam.show();
    TestEnv::settle();

    QPointer<VbLabel> slot;
    DragController* drag = nullptr;
    bool held = false;
    bool seen = false;
    env.msgs().whileOpen = [&](const ScriptedMessageBoxes::Shown& box) {
        if (box.prompt != kTimeOut)
            return;
        seen = true;
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(!drag->IsDragging());
        QVERIFY(slot);
        QCOMPARE(VbColor::backColor(slot), rest);
    };
    // The time runs out with the button held over the first slot.
    const auto holdAndRunOut = [&](QWidget* source, VbLabel* target, DragController* controller) {
        slot = target;
        drag = controller;
        holdOver(source, target);
        held = controller->IsDragging() && QApplication::overrideCursor() &&
               VbColor::backColor(target) == highlight;
        runOut(exam);
    };
    if (type == "DT") {
        holdAndRunOut(shownWithText(exam.lblselectans, "SSH"), exam.lblsetanswer(0), exam.dragController);
    } else if (type == "DT2") {
        holdAndRunOut(shownWithText(exam.lbldragtypequsoption, "SSH"), exam.lbldragtype2ansoption[0],
                      exam.dragController);
    } else {
        env.modal().scripts["frmsimudragdrop"] = [&](VbForm& f) {
            auto& w = static_cast<frmsimudragdrop&>(f);
            Forms::show(w);
            TestEnv::settle();
            holdAndRunOut(shownWithText(w.lblansoption, "HTTPS"), w.lblsetans[0], w.dragController);
        };
        QTest::mouseClick(exam.cmdSimulator, Qt::LeftButton);
        QCOMPARE(env.modal().shown, QStringList{"frmsimudragdrop"});
    }
    QVERIFY(held);
    QVERIFY(seen);
    QCOMPARE(env.msgs().prompts(), QStringList{kTimeOut});
    // The test ended with nothing of the drag stored.
    QVERIFY(Forms::isLoaded<frmGrade>());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(env.scalar(stored).toInt(), 0);
}

void TestDragTimeOut::modalWindowEndsAHeldDrag_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("window");  // the modal window the key opens
    QTest::addColumn<QString>("key");     // as QKeySequence spells it
    QTest::addColumn<VbColor::Value>("rest");
    QTest::addColumn<VbColor::Value>("highlight");
    const VbColor::Value textRest(0x00FFC0C0), textOver(0x00FFC0FF);
    const VbColor::Value matchRest(0x00E0E0E0), matchOver(0x00C0C0C0);
    QTest::newRow("review grid over drag into text")
        << "DT" << "frmReview" << "Alt+V" << textRest << textOver;
    QTest::newRow("exhibit over drag into text") << "DT" << "frmExhibit" << "Alt+E" << textRest << textOver;
    QTest::newRow("flash card over matching") << "DT2" << "frmFlashCard" << "Alt+L" << matchRest << matchOver;
    QTest::newRow("review grid over matching") << "DT2" << "frmReview" << "Alt+V" << matchRest << matchOver;
    // The link has the keyboard focus while the mouse holds the answer.
    QTest::newRow("feedback over matching") << "DT2" << "frmfeedback" << "Return" << matchRest << matchOver;
    QTest::newRow("flash card over picture drag-and-drop")
        << "DT1" << "frmFlashCard" << "Alt+F" << VbColor::Value(0x00C0E0FF) << VbColor::Value(0x00C0FFFF);
}

// A key opens a modal window while the button holds an answer over a slot: the
// window opens with the pointer back to normal and the slot at rest; after it
// closes, the button still held drags nothing and its release drops nothing,
// and the next press drags again.
void TestDragTimeOut::modalWindowEndsAHeldDrag()
{
    QFETCH(QString, type);
    QFETCH(QString, window);
    QFETCH(QString, key);
    QFETCH(VbColor::Value, rest);
    QFETCH(VbColor::Value, highlight);
    TestEnv env;
    if (type == "DT") {
        addDT(env, "Images\\exhibit.png");
        ExamKit::MakePicture(env, "Images/exhibit.png", 200, 100);
    } else if (type == "DT2") {
        addDT2(env);
    } else {
        addDT1(env);
    }
    frmExam& exam = ExamKit::Open(env, ExamKit::Mode::Learn, 90);
    exam.show();
    QVERIFY(QTest::qWaitForWindowActive(&exam));

    bool opened = false;
    // Holds `source` over `slot` and presses the key in `keyWindow`; then, the
    // window closed, goes on with the button held and lets it go over the slot.
    const auto holdAndOpen = [&](QWidget* keyWindow, QWidget* source, VbLabel* slot, DragController* drag) {
        const QString before = slot->Caption();
        // The key goes where the window's focus is, as a person's does.
        if (window == "frmfeedback")
            exam.lblsendfeedback->setFocus(Qt::TabFocusReason);
        QWidget* keyTarget = keyWindow->focusWidget();
        QVERIFY(keyTarget);
        holdOver(source, slot);
        QVERIFY(drag->IsDragging());
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(VbColor::backColor(slot), highlight);
        env.modal().scripts[window] = [&, slot, drag](VbForm&) {
            opened = true;
            QCOMPARE(QApplication::overrideCursor(), nullptr);
            QVERIFY(!drag->IsDragging());
            QCOMPARE(VbColor::backColor(slot), rest);
        };
        const QKeySequence sequence(key);
        QTest::keyClick(keyTarget, sequence[0].key(), sequence[0].keyboardModifiers());
        // An access key clicks its button a moment after the key, as a person sees it pressed.
        QTRY_VERIFY2(opened, qPrintable(window + " did not open"));
        QVERIFY(!drag->IsDragging());
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        const QPoint over = inside(source, slot);
        QTest::mouseMove(source, over + QPoint(2, 0));
        QVERIFY(!drag->IsDragging());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(VbColor::backColor(slot), rest);
        QTest::mouseRelease(source, Qt::LeftButton, {}, over);
        QCOMPARE(slot->Caption(), before);
        QCOMPARE(VbColor::backColor(slot), rest);

        // The next press drags as before.
        holdOver(source, slot);
        QVERIFY(drag->IsDragging());
        QTest::mouseRelease(source, Qt::LeftButton, {}, inside(source, slot));
        QVERIFY(!drag->IsDragging());
        QVERIFY(slot->Caption() != before);
    };
    if (type == "DT") {
        holdAndOpen(&exam, shownWithText(exam.lblselectans, "SSH"), exam.lblsetanswer(0), exam.dragController);
    } else if (type == "DT2") {
        holdAndOpen(&exam, shownWithText(exam.lbldragtypequsoption, "SSH"), exam.lbldragtype2ansoption[0],
                    exam.dragController);
    } else {
        env.modal().scripts["frmsimudragdrop"] = [&](VbForm& f) {
            auto& w = static_cast<frmsimudragdrop&>(f);
            Forms::show(w);
            QVERIFY(QTest::qWaitForWindowActive(&w));
            holdAndOpen(&w, shownWithText(w.lblansoption, "HTTPS"), w.lblsetans[0], w.dragController);
        };
        QTest::mouseClick(exam.cmdSimulator, Qt::LeftButton);
    }
    QVERIFY(opened);
    QVERIFY(env.msgs().shown.isEmpty());
}

QTEST_MAIN(TestDragTimeOut)
#include "tst_drag_timeout.moc"
