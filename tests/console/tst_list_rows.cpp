// The arithmetic of the console's lists, which have controls only for the
// rows in view: which rows those are, where the bar goes to show a row, and
// where the keys take the choice and the focus.

#include "ListRows.h"

#include <QtTest>

using ListRows::Band;
using ListRows::Move;
using ListRows::Stop;

Q_DECLARE_METATYPE(ListRows::Band)
Q_DECLARE_METATYPE(ListRows::Move)

class TestListRows : public QObject {
    Q_OBJECT
private slots:
    // Option buttons 500 twips apart from 180, their row's controls from 10
    // above to 495 below, in a view 3735 high (the available-exams list).
    void rowsInView_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<Band>("band");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("end");
        QTest::newRow("top of a long list") << 50000 << Band{180, 500, -10, 495} << 3735 << 0 << 9;
        // Bar at 1,000,000: row 1999 stands at -320, its bottom in view.
        QTest::newRow("deep in the list") << 50000 << Band{180 - 1000000, 500, -10, 495} << 3735 << 1998 << 2009;
        QTest::newRow("end of the list") << 50000 << Band{180 - 24996940, 500, -10, 495} << 3735 << 49992 << 50000;
        QTest::newRow("shorter than the view") << 3 << Band{180, 500, -10, 495} << 3735 << 0 << 3;
        // Relaid out at 150 %: the rows stand 750 apart.
        QTest::newRow("scaled") << 50000 << Band{270, 750, -15, 742} << 5602 << 0 << 9;
        QTest::newRow("no view") << 50000 << Band{180, 500, -10, 495} << 0 << 0 << 0;
        QTest::newRow("no rows") << 0 << Band{180, 500, -10, 495} << 3735 << 0 << 0;
    }

    void rowsInView()
    {
        QFETCH(int, count);
        QFETCH(Band, band);
        QFETCH(int, height);
        QFETCH(int, first);
        QFETCH(int, end);
        const auto range = ListRows::InView(count, band, height);
        QCOMPARE(range.first, first);
        QCOMPARE(range.second, end);
        // Every row that meets the view is in the range.
        for (int i = 0; i < count && i < 60000; ++i) {
            const double top = band.firstTop + band.pitch * i;
            if (top + band.below > 0 && top + band.above < height)
                QVERIFY2(i >= first && i < end, qPrintable(QString::number(i)));
        }
    }

    // Rows whose controls reach from 100 above the option to 495 below it,
    // in a view 3615 high; the bar runs 0 to 10000.
    void barShowingARow_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("rowTop");
        QTest::addColumn<int>("shown");
        QTest::newRow("whole already") << 1000 << 2150 << 1000;
        QTest::newRow("below the view: its bottom at the view's") << 0 << 5150 << 5150 + 495 - 3615;
        QTest::newRow("above the view: its buttons at the top") << 4000 << 3150 << 3050;
        QTest::newRow("past the bar's end") << 0 << 20150 << 10000;
        QTest::newRow("first row") << 500 << 150 << 50;
    }

    void barShowingARow()
    {
        QFETCH(int, value);
        QFETCH(int, rowTop);
        QFETCH(int, shown);
        QCOMPARE(ListRows::ValueShowing(value, rowTop, -100, 495, 3615, 0, 10000), shown);
    }

    // Rows 0 .. 9, of which 0, 4, 5 and 9 cannot be chosen (installed).
    void keyMovesTheChoice_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<Move>("move");
        QTest::addColumn<int>("to");  // -1: nowhere
        QTest::newRow("down one") << 1 << Move::Down << 2;
        QTest::newRow("down past two installed") << 3 << Move::Down << 6;
        QTest::newRow("up past two installed") << 6 << Move::Up << 3;
        QTest::newRow("up from the first that can be chosen") << 1 << Move::Up << -1;
        QTest::newRow("down from the last that can be chosen") << 8 << Move::Down << -1;
        QTest::newRow("last") << 1 << Move::Last << 8;
        QTest::newRow("first") << 8 << Move::First << 1;
    }

    void keyMovesTheChoice()
    {
        QFETCH(int, from);
        QFETCH(Move, move);
        QFETCH(int, to);
        const auto target = ListRows::Step(from, 10, move, [](int i) { return i != 0 && i != 4 && i != 5 && i != 9; });
        QCOMPARE(target.value_or(-1), to);
    }

    // Three rows of an option and three buttons; the option of row 1 is on.
    void tabWalksTheRows_data()
    {
        QTest::addColumn<int>("row");  // -1: the focus comes from outside
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("toRow");  // -1: out of the list
        QTest::addColumn<int>("toColumn");
        QTest::newRow("along a row") << 0 << 1 << true << 0 << 2;
        QTest::newRow("to the next row, past its option that is off") << 0 << 3 << true << 1 << 0;
        QTest::newRow("from the option that is on") << 1 << 0 << true << 1 << 1;
        QTest::newRow("back past an option that is off") << 2 << 1 << false << 1 << 3;
        QTest::newRow("out after the last") << 2 << 3 << true << -1 << -1;
        QTest::newRow("into the list") << -1 << -1 << true << 0 << 1;
        QTest::newRow("into the list backwards") << -1 << -1 << false << 2 << 3;
    }

    void tabWalksTheRows()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(bool, forward);
        QFETCH(int, toRow);
        QFETCH(int, toColumn);
        const std::optional<Stop> from = row < 0 ? std::nullopt : std::optional<Stop>(Stop{row, column});
        const auto to = ListRows::NextStop(from, forward, 3, 4,
                                           [](const Stop& s) { return s.column > 0 || s.row == 1; });
        QCOMPARE(to.has_value(), toRow >= 0);
        if (to) {
            QCOMPARE(to->row, toRow);
            QCOMPARE(to->column, toColumn);
        }
    }
};

QTEST_MAIN(TestListRows)
#include "tst_list_rows.moc"
