/*
 * Checks how ResizeForm scales the controls of a window when its inner size changes. A test places
 * controls at known twip positions, calls ResizeForm once to record that layout, changes the inner
 * size and calls it again, then compares the geometry with the recorded numbers times a whole
 * percentage. The records outlive a window and are found by window and control name, so they are
 * reset before each test. The order matters: a position or size changed before the first call
 * becomes part of the recorded base.
 */
#include "Controls.h"
#include "Forms.h"
#include "Modresizeform.h"
#include "Twips.h"
#include "VbForm.h"
#include "VbLabel.h"
#include "VbLine.h"

#include <QComboBox>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>

namespace MR = Modresizeform;

// A tab container parks its hidden tabs' controls this far to the left.
constexpr int kParkOffset = 75000;

namespace {

// A window shown at a known inner size, holding controls placed in twips.
class ResizeFixture : public VbForm {
public:
    explicit ResizeFixture(const QString& name = QStringLiteral("frmFixture")) : VbForm(name)
    {
        // 12000 by 9000 is the 100% base: an inner width of 15000 gives 125%, and an inner height
        // of 12000 gives 12000 * 100 / 9000 = 133 after truncation.
        setClientSize(12000, 9000);
        show();
    }

    template <class W = QWidget>
    W* add(const QString& name, int left, int top, int width, int height, int index = -1)
    {
        W* w = Controls::make<W>(client(), name, left, top, width, height);
        if (index >= 0)
            Controls::declare(w, name, index);
        // The window is already visible, and Qt keeps a child added to a visible parent hidden
        // until it is shown.
        w->show();
        return w;
    }

    VbLine* addLine(const QString& name, int x1, int y1, int x2, int y2)
    {
        auto* line = new VbLine(client());
        Controls::declare(line, name);
        line->setEnds(x1, y1, x2, y2);
        line->show();
        return line;
    }
};

// A control whose resizing starts a relayout of another window, as a resize
// handler would.
class RelayoutOnResize : public QWidget {
public:
    using QWidget::QWidget;
    VbForm* other = nullptr;
    int nestedCalls = 0;

protected:
    // Qt delivers the resize event of a visible widget from inside the call that changes its size,
    // so this runs while the outer ResizeForm is still working. The counter proves that the nested
    // call was really made, which an unchanged other window alone could not show.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (other) {
            ++nestedCalls;
            MR::ResizeForm(*other);
        }
    }
};

// A window that lays itself out from its load handler, before its first show
// (as the exam window does when the last one was maximised), and again at every
// resize.
class LaidOutAtLoad : public VbForm {
public:
    LaidOutAtLoad() : VbForm("frmLaidOutAtLoad")
    {
        menuBar()->addMenu("&File");
        button = Controls::make<QPushButton>(client(), "Command1", 1200, 600, 2400, 495);
        label = Controls::make<VbLabel>(client(), "lblNote", 300, 3000, 4000, 600);
        setClientSize(6000, 4500);
    }
    QPushButton* button;
    VbLabel* label;

protected:
    // The first call comes before the window is visible and has to record the design layout; the
    // calls from Form_Resize then scale from that record.
    void Form_Load() override { MR::ResizeForm(*this); }
    void Form_Resize() override { MR::ResizeForm(*this); }
};

}  // namespace

// A macro and not a function, because QTRY_COMPARE returns from the function it stands in when it
// fails: inside a helper it would leave only the helper, and the test would go on. It polls, since
// a new window size may take effect only once events are processed.
#define SET_INNER(form, w, h)                    \
    do {                                         \
        (form).setClientSize((w), (h));          \
        QTRY_COMPARE((form).ScaleWidth(), (w));  \
        QTRY_COMPARE((form).ScaleHeight(), (h)); \
    } while (0)

class TestResize : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. Tests reuse names such as frmFixture and
    // Command1, so a record left from an earlier test would become the base for the next one.
    void init() { MR::resetForTests(); }
    void cleanup() { Forms::discardAll(); }
    void cleanupTestCase() { MR::resetForTests(); }

    void firstRelayoutRecordsAndChangesNothing()
    {
        ResizeFixture form;
        QTRY_COMPARE(form.ScaleWidth(), 12000);
        auto* button = form.add<QPushButton>("Command1", 1200, 600, 2400, 495);
        auto* parked = form.add("picTab", -73800, 600, 1000, 1000);
        auto* combo = form.add<QComboBox>("cboType", 300, 1500, 2000, 315);
        auto* list = form.add<QListWidget>("lstAnswers", 300, 2000, 3000, 1200);
        auto* label = form.add<VbLabel>("lblQuestion", 300, 3500, 4000, 600);
        VbLine* line = form.addLine("Line1", 0, 4500, -72000, 4500);
        QFont f("Arial");
        f.setPointSizeF(9.5);
        list->setFont(f);
        f.setPointSizeF(8.5);
        label->setFont(f);
        const QList<QWidget*> all{button, parked, combo, list, label, line};
        QList<QRect> before;
        for (QWidget* w : all)
            before << Twips::geometry(w);

        MR::ResizeForm(form);

        for (int i = 0; i < all.size(); ++i)
            QCOMPARE(Twips::geometry(all[i]), before[i]);
        QCOMPARE(line->X2(), -72000);
        QCOMPARE(MR::GetScaleWidthPercent(form), 100);
        QCOMPARE(MR::GetScaleHeightPercent(form), 100);

        const auto window = MR::FormRecord(MR::FindFormIndex(form));
        QVERIFY(window);
        QCOMPARE(window->scaleWidth, 12000);
        QCOMPARE(window->scaleHeight, 9000);
        QCOMPARE(window->width, form.Width());
        QCOMPARE(window->height, form.Height());

        const auto parkedRec = MR::ControlRecord(MR::FindControlIndex(*parked, "frmFixture"));
        QVERIFY(parkedRec);
        QCOMPARE(parkedRec->left, 1200);
        const auto lineRec = MR::ControlRecord(MR::FindControlIndex(*line, "frmFixture"));
        QVERIFY(lineRec);
        // For a line, the width and height fields of the record hold the second end, not an
        // extent: X2 is -72000 + 75000 = 3000 and Y2 is 4500. Only the parked end is shifted; X1
        // stays 0.
        QCOMPARE(QRect(lineRec->left, lineRec->top, lineRec->width, lineRec->height),
                 QRect(0, 4500, 3000, 4500));
        QCOMPARE(lineRec->fontSize, 0);
        // Fractional point sizes are recorded halves to even.
        QCOMPARE(MR::ControlRecord(MR::FindControlIndex(*list, "frmFixture"))->fontSize, 10);
        // 9.5 above goes up to the even 10, and 8.5 goes down to the even 8 where rounding halves
        // up would give 9.
        QCOMPARE(MR::ControlRecord(MR::FindControlIndex(*label, "frmFixture"))->fontSize, 8);
    }

    void relayoutBeforeTheFirstShow_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("shown at design size") << false;
        QTest::newRow("shown maximised") << true;
    }

    void relayoutBeforeTheFirstShow()
    {
        QFETCH(bool, maximised);
        LaidOutAtLoad& form = Forms::get<LaidOutAtLoad>();
        QVERIFY(!form.isVisible());
        // The load recorded the design inner size, not the size of a client
        // area that has not been laid out yet.
        const auto record = MR::FormRecord(MR::FindFormIndex(form));
        QVERIFY(record);
        QCOMPARE(record->scaleWidth, 6000);
        QCOMPARE(record->scaleHeight, 4500);
        QCOMPARE(Twips::geometry(form.button), QRect(1200, 600, 2400, 495));

        if (maximised)
            form.setWindowStateValue(VbForm::vbMaximized);
        Forms::show(form);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (maximised) {
            QTRY_VERIFY(form.ScaleWidth() > 6000 && form.ScaleHeight() > 4500);
            // The percentage is truncated before it is applied, and the product is truncated
            // again. With an inner width of 7000, px is 116 and a left of 1200 becomes 1392, where
            // the exact ratio would give 1400.
            const int px = form.ScaleWidth() * 100 / 6000;
            const int py = form.ScaleHeight() * 100 / 4500;
            QTRY_COMPARE(Twips::geometry(form.button),
                         QRect(1200 * px / 100, 600 * py / 100, 2400 * px / 100, 495 * py / 100));
            QCOMPARE(Twips::geometry(form.label),
                     QRect(300 * px / 100, 3000 * py / 100, 4000 * px / 100, 600 * py / 100));
        } else {
            QCOMPARE(form.ScaleWidth(), 6000);
            QCOMPARE(form.ScaleHeight(), 4500);
            QCOMPARE(Twips::geometry(form.button), QRect(1200, 600, 2400, 495));
            QCOMPARE(Twips::geometry(form.label), QRect(300, 3000, 4000, 600));
        }
    }

    void scalesWithInnerSize_data()
    {
        QTest::addColumn<int>("innerWidth");
        QTest::addColumn<int>("innerHeight");
        QTest::addColumn<int>("px");
        QTest::addColumn<int>("py");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("wider 125%") << 15000 << 9000 << 125 << 100 << QRect(1500, 600, 3000, 495);
        QTest::newRow("102.875% truncates") << 12345 << 9000 << 102 << 100 << QRect(1224, 600, 2448, 495);
        // The percentage is 12000 * 100 / 9000 = 133, so top is 600 * 133 / 100 = 798 and the
        // height of 495 becomes 658, cut from 658.35.
        QTest::newRow("taller 133%") << 12000 << 12000 << 100 << 133 << QRect(1200, 798, 2400, 658);
        QTest::newRow("half") << 6000 << 4500 << 50 << 50 << QRect(600, 300, 1200, 247);
    }

    void scalesWithInnerSize()
    {
        QFETCH(int, innerWidth);
        QFETCH(int, innerHeight);
        QFETCH(int, px);
        QFETCH(int, py);
        QFETCH(QRect, expected);
        ResizeFixture form;
        QTRY_COMPARE(form.ScaleWidth(), 12000);
        auto* button = form.add<QPushButton>("Command1", 1200, 600, 2400, 495);
        MR::ResizeForm(form);

        SET_INNER(form, innerWidth, innerHeight);
        MR::ResizeForm(form);
        QCOMPARE(MR::GetScaleWidthPercent(form), px);
        QCOMPARE(MR::GetScaleHeightPercent(form), py);
        QCOMPARE(Twips::geometry(button), expected);

        // Going back to the base size must give the exact first geometry. That holds only because
        // scaling starts from the record: doubling the truncated height 247 of the half-size row
        // would give 494, not 495.
        SET_INNER(form, 12000, 9000);
        MR::ResizeForm(form);
        QCOMPARE(Twips::geometry(button), QRect(1200, 600, 2400, 495));
    }

    // Whether a control is parked depends on where it stands now, while its base position and size
    // come from the record. At 150% the recorded 1200 becomes 1800 and 75000 is taken off again,
    // giving -73200. Scaling the raw -73800 would give -110700, and moving it back by 75000 would
    // leave it out of sight.
    void parkedControlKeepsItsOffset()
    {
        ResizeFixture form;
        QTRY_COMPARE(form.ScaleWidth(), 12000);
        auto* onHiddenTab = form.add("txtNotes", 1200 - kParkOffset, 600, 2400, 495);
        MR::ResizeForm(form);
        QCOMPARE(Twips::left(onHiddenTab), 1200 - kParkOffset);

        SET_INNER(form, 18000, 9000);
        MR::ResizeForm(form);
        QCOMPARE(Twips::left(onHiddenTab), 1800 - kParkOffset);
        QCOMPARE(Twips::width(onHiddenTab), 3600);

        // Its tab is shown: the tab container moves it back into sight.
        Twips::setLeft(onHiddenTab, Twips::left(onHiddenTab) + kParkOffset);
        // At 125% the result is 1200 * 125 / 100 = 1500 from the record, not a multiple of the
        // present 1800, and no offset is applied now that the control is in sight.
        SET_INNER(form, 15000, 9000);
        MR::ResizeForm(form);
        QCOMPARE(Twips::left(onHiddenTab), 1500);
        QCOMPARE(Twips::width(onHiddenTab), 3000);
    }

    // The test goes to 15000 by 12000, so x is scaled by 125% and y by 133%: 600 becomes 750, 300
    // becomes 399 and 1200 becomes 1596. The parked row expects the same numbers with 75000 taken
    // off both x values.
    void linesScaleTheirEnds_data()
    {
        QTest::addColumn<QLine>("ends");
        QTest::addColumn<QLine>("expected");
        QTest::newRow("in sight") << QLine(600, 300, 3000, 1200) << QLine(750, 399, 3750, 1596);
        QTest::newRow("parked")
            << QLine(600 - kParkOffset, 300, 3000 - kParkOffset, 1200)
            << QLine(750 - kParkOffset, 399, 3750 - kParkOffset, 1596);
    }

    void linesScaleTheirEnds()
    {
        QFETCH(QLine, ends);
        QFETCH(QLine, expected);
        ResizeFixture form;
        QTRY_COMPARE(form.ScaleWidth(), 12000);
        VbLine* line = form.addLine("Line1", ends.x1(), ends.y1(), ends.x2(), ends.y2());
        MR::ResizeForm(form);
        SET_INNER(form, 15000, 12000);
        MR::ResizeForm(form);
        QCOMPARE(QLine(line->X1(), line->Y1(), line->X2(), line->Y2()), expected);
    }

    // The four flags say which parts of its geometry a control with that name keeps; the rest is
    // scaled as usual. Names are matched with their letter case, and an array element follows the
    // rule of its name too.
    void trainerNameRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("keepLeft");
        QTest::addColumn<bool>("keepTop");
        QTest::addColumn<bool>("keepWidth");
        QTest::addColumn<bool>("keepHeight");
        for (const char* name : {"rtfScale", "rtfPass", "RichTextBox1", "rtfFail"})
            QTest::newRow(name) << QString(name) << -1 << true << false << true << false;
        for (const char* name : {"frarevtooltip", "lblrevtooltip", "PicDragType1", "piccorans"})
            QTest::newRow(name) << QString(name) << -1 << false << false << true << true;
        for (const char* name : {"lblsetans", "lblrevcorans"})
            QTest::newRow(name) << QString(name) << -1 << true << true << true << true;
        QTest::newRow("array element") << "PicDragType1" << 3 << false << false << true << true;
        QTest::newRow("case counts") << "rtfscale" << -1 << false << false << false << false;
        QTest::newRow("no rule") << "Command1" << -1 << false << false << false << false;
    }

    void trainerNameRules()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QFETCH(bool, keepLeft);
        QFETCH(bool, keepTop);
        QFETCH(bool, keepWidth);
        QFETCH(bool, keepHeight);
        ResizeFixture form;
        QTRY_COMPARE(form.ScaleWidth(), 12000);
        QWidget* w = form.add(name, 1200, 600, 2400, 900, index);
        MR::ResizeForm(form);
        // The window has placed it elsewhere since: the kept values are its present ones.
        const QRect present(1230, 630, 2430, 930);
        Twips::setGeometry(w, present);

        SET_INNER(form, 15000, 12000);
        MR::ResizeForm(form);
        // A scaled part must come from the record: left is 1200 * 125 / 100 = 1500 and height 900
        // * 133 / 100 = 1197. The present values differ from the recorded ones, so a kept part
        // cannot pass by being reset to its record.
        const QRect expected(keepLeft ? present.x() : 1500, keepTop ? present.y() : 798,
                             keepWidth ? present.width() : 3000, keepHeight ? present.height() : 1197);
        QCOMPARE(Twips::geometry(w), expected);
    }

    void comboBoxHeightIsNeverSet()
    {
        ResizeFixture form;
        QTRY_COMPARE(form.ScaleWidth(), 12000);
        auto* combo = form.add<QComboBox>("cboExam", 1200, 600, 2400, 315);
        MR::ResizeForm(form);
        // Changed after the recording so that the possible outcomes differ: 360 means left alone,
        // 315 would be the record and 418 the scaled record.
        Twips::setHeight(combo, 360);

        SET_INNER(form, 15000, 12000);
        MR::ResizeForm(form);
        QCOMPARE(Twips::geometry(combo), QRect(1500, 798, 3000, 360));
    }

    void listBoxFontIsSetAndNoFontIsScaled()
    {
        ResizeFixture form;
        QTRY_COMPARE(form.ScaleWidth(), 12000);
        auto* list = form.add<QListWidget>("lstChoices", 300, 300, 3000, 1500);
        auto* label = form.add<VbLabel>("lblTitle", 300, 2000, 3000, 400);
        list->setFont(QFont("Arial", 9));
        QFont labelFont("Arial");
        labelFont.setPointSizeF(9.75);
        label->setFont(labelFont);
        MR::ResizeForm(form);
        SET_INNER(form, 18000, 13500);
        MR::ResizeForm(form);

        // A list box gets a fixed bold face at its recorded point size. At 150% that size is still
        // 9, and the label keeps its whole font, fraction included.
        QCOMPARE(list->font().family(), QString("Courier New"));
        QVERIFY(list->font().bold());
        QCOMPARE(list->font().pointSizeF(), 9.0);
        QCOMPARE(label->font(), labelFont);
    }

    // The guard is shared between windows: while form is being laid out, the nested call for other
    // returns without touching it, although other already has a new inner size waiting to be
    // applied.
    void reentrantCallDoesNothing()
    {
        ResizeFixture other("frmGrade");
        auto* otherButton = other.add<QPushButton>("cmdClose", 1200, 600, 2400, 495);
        ResizeFixture form("frmExam");
        auto* trigger = form.add<RelayoutOnResize>("picQuestion", 1200, 600, 2400, 495);
        QTRY_COMPARE(other.ScaleWidth(), 12000);
        QTRY_COMPARE(form.ScaleWidth(), 12000);
        MR::ResizeForm(other);
        MR::ResizeForm(form);

        SET_INNER(other, 15000, 9000);
        SET_INNER(form, 15000, 9000);
        trigger->other = &other;
        MR::ResizeForm(form);
        QCOMPARE(trigger->nestedCalls, 1);
        QCOMPARE(Twips::width(trigger), 3000);
        QCOMPARE(Twips::geometry(otherButton), QRect(1200, 600, 2400, 495));

        trigger->other = nullptr;
        // The guard has been released and the skipped call was not queued, so it takes this fresh
        // call to bring the other window to 125%.
        MR::ResizeForm(other);
        QCOMPARE(Twips::geometry(otherButton), QRect(1500, 600, 3000, 495));
    }

    void minimiseThenRestore()
    {
        ResizeFixture form;
        QTRY_COMPARE(form.ScaleWidth(), 12000);
        auto* button = form.add<QPushButton>("Command1", 1200, 600, 2400, 495);
        auto* combo = form.add<QComboBox>("cboType", 300, 1500, 2000, 315);
        auto* parked = form.add("txtNotes", 600 - kParkOffset, 900, 1200, 300);
        VbLine* line = form.addLine("Line1", 600, 300, 3000, 300);
        MR::ResizeForm(form);
        SET_INNER(form, 15000, 12000);
        MR::ResizeForm(form);
        const QList<QWidget*> all{button, combo, parked, line};
        QList<QRect> before;
        for (QWidget* w : all)
            before << Twips::geometry(w);

        form.showMinimized();
        QTRY_COMPARE(form.ScaleWidth(), 0);
        QCOMPARE(MR::GetScaleWidthPercent(form), 0);
        QCOMPARE(MR::GetScaleHeightPercent(form), 0);
        // Both percentages are 0 and the layout is still carried out: positions and sizes collapse
        // to 0, the combo box keeps its height of 315, and the parked control lands at 0 - 75000.
        // The records stay as they were, which lets the later call restore the geometry.
        MR::ResizeForm(form);
        QCOMPARE(Twips::geometry(button), QRect(0, 0, 0, 0));
        QCOMPARE(Twips::geometry(combo), QRect(0, 0, 0, 315));
        QCOMPARE(Twips::left(parked), -kParkOffset);
        QCOMPARE(QLine(line->X1(), line->Y1(), line->X2(), line->Y2()), QLine(0, 0, 0, 0));

        form.showNormal();
        QTRY_COMPARE(form.ScaleWidth(), 15000);
        QTRY_COMPARE(form.ScaleHeight(), 12000);
        MR::ResizeForm(form);
        for (int i = 0; i < all.size(); ++i)
            QCOMPARE(Twips::geometry(all[i]), before[i]);
    }

    // A first call with an inner size of 0 must not create a record, since a base of 0 would leave
    // nothing to divide by when the percentage is worked out. The index stays -1 until the call
    // after the restore records 12000; the one after that scales to 125%.
    void firstRelayoutWhileMinimisedWaitsForAnInnerSize()
    {
        ResizeFixture form;
        QTRY_COMPARE(form.ScaleWidth(), 12000);
        auto* button = form.add<QPushButton>("Command1", 1200, 600, 2400, 495);
        form.showMinimized();
        QTRY_COMPARE(form.ScaleWidth(), 0);
        MR::ResizeForm(form);
        QCOMPARE(Twips::geometry(button), QRect(1200, 600, 2400, 495));
        QCOMPARE(MR::FindFormIndex(form), -1);

        form.showNormal();
        QTRY_COMPARE(form.ScaleWidth(), 12000);
        MR::ResizeForm(form);
        SET_INNER(form, 15000, 9000);
        MR::ResizeForm(form);
        QCOMPARE(Twips::geometry(button), QRect(1500, 600, 3000, 495));
    }

    void runTimeArrayElementsAreLeftAlone()
    {
        ResizeFixture form;
        QTRY_COMPARE(form.ScaleWidth(), 12000);
        auto* design = form.add("Option1", 1200, 600, 2400, 300, 0);
        auto* loaded = form.add("Option1", 1200, 1200, 2400, 300, 1);
        // Marked before the first relayout, so no record is made for it. loadedLater covers the
        // other case, an element created once the records exist. Both keep their place, while the
        // design element of the same name is scaled.
        Controls::markRunTime(loaded);
        MR::ResizeForm(form);
        auto* loadedLater = form.add("Option1", 1200, 1800, 2400, 300, 2);
        Controls::markRunTime(loadedLater);
        QCOMPARE(MR::FindControlIndex(*loaded, form.Name()), -1);

        SET_INNER(form, 15000, 12000);
        MR::ResizeForm(form);
        QCOMPARE(Twips::geometry(design), QRect(1500, 798, 3000, 399));
        QCOMPARE(Twips::geometry(loaded), QRect(1200, 1200, 2400, 300));
        QCOMPARE(Twips::geometry(loadedLater), QRect(1200, 1800, 2400, 300));
    }

    // Command1 and Option1 exist in both windows, and Option1 twice in one, so a record must be
    // found by window, name and index together. The exam window goes to 125% and the grade window
    // to 50%: the exam options move from 600 and 3000 to 750 and 3750, the grade option from 4800
    // to 2400.
    void windowsAndArrayElementsAreToldApart()
    {
        ResizeFixture exam("frmExam");
        auto* examButton = exam.add("Command1", 1200, 600, 2400, 300);
        auto* option0 = exam.add("Option1", 600, 1200, 1200, 300, 0);
        auto* option1 = exam.add("Option1", 3000, 1200, 1200, 300, 1);
        ResizeFixture grade("frmGrade");
        auto* gradeButton = grade.add("Command1", 2400, 600, 1200, 300);
        auto* gradeOption0 = grade.add("Option1", 4800, 1200, 1200, 300, 0);
        QTRY_COMPARE(exam.ScaleWidth(), 12000);
        QTRY_COMPARE(grade.ScaleWidth(), 12000);
        MR::ResizeForm(exam);
        MR::ResizeForm(grade);

        SET_INNER(exam, 15000, 9000);
        SET_INNER(grade, 6000, 9000);
        MR::ResizeForm(exam);
        MR::ResizeForm(grade);
        QCOMPARE(Twips::left(examButton), 1500);
        QCOMPARE(Twips::left(option0), 750);
        QCOMPARE(Twips::left(option1), 3750);
        QCOMPARE(Twips::left(gradeButton), 1200);
        QCOMPARE(Twips::left(gradeOption0), 2400);
    }

    void recreatedWindowReusesItsFirstRecords()
    {
        int recordIndex = -1;
        {
            ResizeFixture first("frmExam");
            auto* button = first.add("cmdNext", 1200, 600, 2400, 300);
            QTRY_COMPARE(first.ScaleWidth(), 12000);
            MR::ResizeForm(first);
            recordIndex = MR::FindControlIndex(*button, "frmExam");
        }
        ResizeFixture second("frmExam");
        // The new instance starts with its controls elsewhere and a wider inner size.
        auto* button = second.add("cmdNext", 3000, 900, 1000, 600);
        SET_INNER(second, 15000, 9000);
        // The first call for this instance already scales, because a record under the same names
        // exists: left is 1200 * 125 / 100 = 1500 from the first window, and the 3000 this button
        // was placed at is ignored.
        MR::ResizeForm(second);
        QCOMPARE(Twips::geometry(button), QRect(1500, 600, 3000, 300));
        QCOMPARE(MR::FindControlIndex(*button, "frmExam"), recordIndex);
        QCOMPARE(MR::FormRecord(MR::FindFormIndex(second))->scaleWidth, 12000);
    }

    void installedRuleIsCalledForEachDesignControl()
    {
        ResizeFixture form;
        QTRY_COMPARE(form.ScaleWidth(), 12000);
        auto* frame = form.add("fraOptions", 600, 600, 6000, 3000);
        auto* inFrame = Controls::make<QWidget>(frame, "Option1", 300, 300, 1200, 300);
        Controls::declare(inFrame, "Option1", 0);
        auto* loaded = Controls::make<QWidget>(frame, "Option1", 300, 900, 1200, 300);
        Controls::declare(loaded, "Option1", 1);
        Controls::markRunTime(loaded);
        auto* button = form.add("cmdOK", 1200, 4000, 1200, 300);

        QStringList calls;
        // An installed rule takes the place of the built-in scaling, so this one, which only takes
        // notes, leaves the controls where they are. The record is in place before the rule is
        // called, even in the first relayout. The lambda holds calls by reference and must not be
        // called after the test returns.
        MR::installControlRule([&](QWidget& control, VbForm& window) {
            const auto rec = MR::ControlRecord(MR::FindControlIndex(control, window.Name()));
            calls << QString("%1(%2)@%3").arg(control.objectName()).arg(rec ? rec->left : -1)
                         .arg(MR::GetScaleWidthPercent(window));
        });
        SET_INNER(form, 12000, 9000);
        MR::ResizeForm(form);
        SET_INNER(form, 15000, 9000);
        MR::ResizeForm(form);
        // A frame comes before the control inside it, and that one before the next control of the
        // window. The run-time element is absent.
        QCOMPARE(calls, QStringList({"fraOptions(600)@100", "Option1(300)@100", "cmdOK(1200)@100",
                                     "fraOptions(600)@125", "Option1(300)@125", "cmdOK(1200)@125"}));
        QCOMPARE(Twips::left(button), 1200);

        // An empty rule brings the built-in scaling back: at the current 125%, 1200 becomes 1500
        // and 300 becomes 375, while the run-time element stays at 300.
        MR::installControlRule({});
        MR::ResizeForm(form);
        QCOMPARE(Twips::left(button), 1500);
        QCOMPARE(Twips::left(inFrame), 375);
        QCOMPARE(Twips::left(loaded), 300);
    }
};

QTEST_MAIN(TestResize)
#include "tst_resize.moc"
