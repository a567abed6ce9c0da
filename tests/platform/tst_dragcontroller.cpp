// Manual dragging: drag-over states, drops on the control under the pointer,
// controls that let the pointer through, drags whose source or window goes
// away, and a message box that opens under a held drag.

#include "DragController.h"
#include "MessageBox.h"
#include "Twips.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// The record of both callbacks of the target. States are kept in order, so a test compares the
// whole sequence with one list, and drops are counted, so a doubled drop would show as 2.
struct Seen {
    QList<int> states;
    int drops = 0;
    QWidget* source = nullptr;
    QPoint at;
};

// A window with a source label at the left and a target label at the right.
struct Window {
    // Declared before drag, so it is destroyed after it: the labels, which the window owns as
    // their parent, are still there while drag is destroyed.
    QWidget window;
    QLabel* source;
    QLabel* target;
    QLabel* cover;  // lies over half of the target
    DragController drag;
    Seen seen;

    Window()
    {
        window.resize(400, 200);
        source = new QLabel("source", &window);
        source->setGeometry(10, 10, 80, 20);
        target = new QLabel("target", &window);
        target->setGeometry(200, 10, 100, 40);
        // Created after the target, so it stacks above it. It spans x 250 to 299 of the target's
        // 200 to 299: the window point (260, 20) lies on the cover, while (210, 20) lies on bare
        // target.
        cover = new QLabel("cover", &window);
        cover->setGeometry(250, 10, 50, 40);
        // Both callbacks capture this, so they may run only while this Window exists.
        drag.RegisterTarget(
            target,
            [this](QWidget* s, int x, int y) {
                ++seen.drops;
                seen.source = s;
                seen.at = {x, y};
            },
            [this](QWidget*, int, int, int state) { seen.states << state; });
        window.show();
    }

    // The move goes to the source wherever the pointer is, as the widget that took the press keeps
    // receiving the mouse until the release. The point is therefore given relative to the source,
    // which sits at (10, 10): window point (210, 20) is sent as (200, 10).
    void moveTo(QPoint windowPoint)
    {
        QTest::mouseMove(source, source->mapFrom(&window, windowPoint));
    }
    // The press has to come first: messageBoxEndsTheDrag relies on BeginDrag starting nothing when
    // no new press went before it.
    void begin()
    {
        QTest::mousePress(source, Qt::LeftButton, {}, QPoint(5, 5));
        drag.BeginDrag(source);
    }
    // Sends the release and also calls EndDrag. A drop count of 1 after it shows that the two
    // together make a single drop.
    void release(QPoint windowPoint)
    {
        QTest::mouseRelease(source, Qt::LeftButton, {}, source->mapFrom(&window, windowPoint));
        drag.EndDrag();
    }
};

}  // namespace

class TestDragController : public QObject {
    Q_OBJECT
private slots:
    void overStatesAndDrop();
    void coverLetsThroughOnlyWhenHiddenOrDisabled_data();
    void coverLetsThroughOnlyWhenHiddenOrDisabled();
    void sourceGoneDropsNothing_data();
    void sourceGoneDropsNothing();
    void messageBoxEndsTheDrag_data();
    void messageBoxEndsTheDrag();
};

void TestDragController::overStatesAndDrop()
{
    Window w;
    w.begin();
    QVERIFY(w.drag.IsDragging());
    QVERIFY(QApplication::overrideCursor());
    w.moveTo({100, 100});  // over nothing
    w.moveTo({210, 20});   // enters
    w.moveTo({215, 25});   // over
    w.moveTo({100, 100});  // leaves
    w.moveTo({220, 30});   // enters again
    // Five moves give four states: the first one, from nothing to nothing, reports none.
    QCOMPARE(w.seen.states, (QList<int>{DragController::vbEnter, DragController::vbOver, DragController::vbLeave,
                                        DragController::vbEnter}));
    w.release({220, 30});
    QCOMPARE(w.seen.drops, 1);
    QCOMPARE(w.seen.source, w.source);
    // The target's corner is at (200, 10), so window point (220, 30) is (20, 20) within it, and
    // the callback gets that in twips.
    QCOMPARE(w.seen.at, QPoint(Twips::fromPixels(20), Twips::fromPixels(20)));
    QVERIFY(!w.drag.IsDragging());
    // overrideCursor() is null once the stack of override cursors is empty, so this shows that the
    // drag took its own cursor off again.
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    // A release over no target drops nothing.
    w.begin();
    w.moveTo({100, 100});
    w.release({100, 100});
    QCOMPARE(w.seen.drops, 1);
}

void TestDragController::coverLetsThroughOnlyWhenHiddenOrDisabled_data()
{
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("disabled");
    QTest::addColumn<int>("drops");
    QTest::newRow("cover shown") << false << false << 0;
    QTest::newRow("cover hidden") << true << false << 1;
    QTest::newRow("cover disabled") << false << true << 1;
}

void TestDragController::coverLetsThroughOnlyWhenHiddenOrDisabled()
{
    QFETCH(bool, hidden);
    QFETCH(bool, disabled);
    QFETCH(int, drops);
    Window w;
    w.cover->setVisible(!hidden);
    w.cover->setEnabled(!disabled);
    w.begin();
    // This point is on the cover as well as on the target beneath it, so the cover's state alone
    // decides whether the target gets the drop.
    w.moveTo({260, 20});
    w.release({260, 20});
    QCOMPARE(w.seen.drops, drops);
    // A disabled target takes nothing either.
    w.target->setEnabled(false);
    w.begin();
    w.moveTo({210, 20});
    w.release({210, 20});
    // The count still holds the first round's result, so an unchanged value means the second
    // release added nothing, even at a point the cover does not reach.
    QCOMPARE(w.seen.drops, drops);
}

void TestDragController::sourceGoneDropsNothing_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("source hidden") << "hide source";
    QTest::newRow("window hidden") << "hide window";
    QTest::newRow("source deleted") << "delete source";
    QTest::newRow("cancelled") << "cancel";
}

void TestDragController::sourceGoneDropsNothing()
{
    QFETCH(QString, what);
    Window w;
    w.begin();
    w.moveTo({210, 20});
    if (what == "hide source")
        w.source->hide();
    else if (what == "hide window")
        w.window.hide();
    else if (what == "delete source")
        delete w.source;
    else
        w.drag.CancelDrag();
    // After the delete, w.source points to nothing, so no release can be sent to it. In the other
    // cases the source still exists and gets its release over the target.
    if (what != "delete source")
        QTest::mouseRelease(w.source, Qt::LeftButton, {}, w.source->mapFrom(&w.window, QPoint(210, 20)));
    // Called in every case, even after CancelDrag, so ending a drag that is already over must also
    // drop nothing.
    w.drag.EndDrag();
    QCOMPARE(w.seen.drops, 0);
    QVERIFY(!w.drag.IsDragging());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void TestDragController::messageBoxEndsTheDrag_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QList<int>>("states");  // what the target saw by the time the box shows
    // The target has seen an enter, so the box must give it the matching leave. In the row below
    // nothing was entered, so nothing is left.
    QTest::newRow("held over the target") << QPoint(210, 20)
                                          << QList<int>{DragController::vbEnter, DragController::vbLeave};
    QTest::newRow("held over nothing") << QPoint(100, 100) << QList<int>{};
}

void TestDragController::messageBoxEndsTheDrag()
{
    QFETCH(QPoint, at);
    QFETCH(QList<int>, states);
    // install() takes ownership, and the plain pointer is kept to set whileOpen afterwards.
    auto* boxes = new ScriptedMessageBoxes;
    MessageBoxService::install(std::unique_ptr<MessageBoxService>(boxes));
    Window w;
    w.begin();
    w.moveTo(at);
    // Shows that the lambda ran at all; without it, a box that never opened would pass unnoticed.
    bool checked = false;
    boxes->whileOpen = [&](const ScriptedMessageBoxes::Shown&) {
        checked = true;
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(!w.drag.IsDragging());
        QCOMPARE(w.seen.states, states);
    };
    MsgBox("A message", vbYesNo);
    QVERIFY(checked);

    // As if released there: the button still held drags nothing on, and its
    // release over the target drops nothing.
    w.drag.BeginDrag(w.source);
    QVERIFY(!w.drag.IsDragging());
    w.moveTo({220, 30});
    w.release({220, 30});
    QCOMPARE(w.seen.drops, 0);
    QCOMPARE(w.seen.states, states);
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    // The next press drags again.
    w.begin();
    QVERIFY(w.drag.IsDragging());
    w.moveTo({220, 30});
    w.release({220, 30});
    QCOMPARE(w.seen.drops, 1);
    // Takes the scripted service out before w and checked, which its lambda refers to, go out of
    // scope.
    MessageBoxService::install(nullptr);
}

QTEST_MAIN(TestDragController)
#include "tst_dragcontroller.moc"
