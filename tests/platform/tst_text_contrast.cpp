// Greyed text: the grey it takes on each back colour reads at 4.5:1 or better,
// yet stays as close to the back colour as that allows, so that it still looks
// greyed next to the text of an enabled control.

#include "Readability.h"
#include "TextContrast.h"

#include <QColor>
#include <QTest>

class TestTextContrast : public QObject {
    Q_OBJECT
private slots:
    void greyedTextOn_data();
    void greyedTextOn();
};

void TestTextContrast::greyedTextOn_data()
{
    QTest::addColumn<QColor>("back");
    QTest::newRow("white") << QColor("#ffffff");
    QTest::newRow("drag-into-text slot") << QColor("#c0c0ff");
    QTest::newRow("button face") << QColor("#f0f0f0");
    QTest::newRow("light green") << QColor("#c0ffc0");
    QTest::newRow("light red") << QColor("#ffc0c0");
    QTest::newRow("peach") << QColor("#ffe0c0");
    QTest::newRow("mid grey") << QColor("#808080");
    QTest::newRow("dark blue") << QColor("#000080");
    QTest::newRow("black") << QColor("#000000");
}

void TestTextContrast::greyedTextOn()
{
    QFETCH(QColor, back);
    const QColor grey = TextContrast::GreyedTextOn(back);
    QCOMPARE(grey.red(), grey.green());
    QCOMPARE(grey.green(), grey.blue());
    const double ratio = Readability::contrast(grey, back);
    QVERIFY2(ratio >= 4.5, qPrintable(grey.name() + QString(": %1").arg(ratio)));
    // One step closer to the back colour no longer reads (a tenth in hand at
    // most): black or white text would read too, but would not look greyed.
    const int toward = Readability::luminance(back) > Readability::luminance(grey) ? 1 : -1;
    const int v = grey.red() + toward;
    if (v >= 0 && v <= 255) {
        const double closer = Readability::contrast(QColor(v, v, v), back);
        QVERIFY2(closer < 4.6, qPrintable(QString("%1 on %2: %3").arg(QColor(v, v, v).name(), back.name()).arg(closer)));
    }
}

QTEST_MAIN(TestTextContrast)
#include "tst_text_contrast.moc"
