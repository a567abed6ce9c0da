// The flat stand-ins for the designs' controls at a fractional scale factor,
// where one logical pixel covers one and a half device pixels: the one-pixel
// border of the solid-colour button, of a bordered picture box, of a bordered
// label and of the framed standard controls (text and list boxes, grids,
// trees, sunken panels), and the point a press on a picture box reports; the
// group box frame and a menu bar's overflow button as the style beneath draws
// them.
//
// The whole executable runs at scale factor 1.5 (set before the application
// starts, unless the run sets another), as on a screen a person has set to
// 150 %. At a whole scale factor (the run at 2) the standard controls are
// drawn pixel for pixel as the style draws them.

#include "PictureBox.h"
#include "PixelFrameStyle.h"
#include "SolidColourButton.h"
#include "VbColor.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTableWidget>
#include <QStyleFactory>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <memory>
#include <QTextEdit>
#include <QTreeWidget>


namespace {

const QColor kBorder(255, 0, 0);

// A white window holding one control at `place` (logical pixels).
struct Window {
    QWidget window;
    QWidget* control = nullptr;

    Window(const QString& kind, const QRect& place)
    {
        window.resize(200, 80);
        VbColor::setBackColor(&window, VbColor::vbWhite);
        if (kind == "button") {
            auto* b = new SolidColourButton(&window);
            VbColor::setBackColor(b, VbColor::vbWhite);
            QPalette pal = b->palette();
            pal.setColor(QPalette::Shadow, kBorder);
            b->setPalette(pal);
            control = b;
        } else if (kind == "text box") {
            control = new QTextEdit(&window);
        } else if (kind == "list box") {
            control = new QListWidget(&window);
        } else if (kind == "grid") {
            auto* grid = new QTableWidget(&window);
            grid->horizontalHeader()->hide();
            grid->verticalHeader()->hide();
            control = grid;
        } else if (kind == "tree") {
            auto* tree = new QTreeWidget(&window);
            tree->setHeaderHidden(true);
            control = tree;
        } else if (kind == "bordered label") {
            auto* label = new QLabel(&window);
            label->setFrameShape(QFrame::Box);
            VbColor::setBackColor(label, VbColor::vbWhite);
            QPalette pal = label->palette();
            pal.setColor(QPalette::WindowText, kBorder);
            label->setPalette(pal);
            control = label;
        } else if (kind == "sunken panel") {
            auto* panel = new QFrame(&window);
            panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
            control = panel;
        } else {
            auto* box = new PictureBox(&window);
            VbColor::setBackColor(box, VbColor::vbWhite);
            QPalette pal = box->palette();
            pal.setColor(QPalette::WindowText, kBorder);
            box->setPalette(pal);
            box->setBorder(true);
            control = box;
        }
        control->setGeometry(place);
        window.show();
    }
};

// The flat controls draw the border colour they are given; the standard
// controls draw the style's grey, which must stand out from the white.
bool isBorder(const QString& kind, const QImage& image, int x, int y)
{
    const QColor c(image.pixel(x, y));
    if (kind == "button" || kind == "picture box" || kind == "bordered label")
        return c == kBorder;
    return qGray(c.rgb()) < 230;
}

}  // namespace

class TestFlatControls : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void borderStaysOnTheControl_data();
    void borderStaysOnTheControl();
    void tabPaneKeepsItsOutline_data();
    void tabPaneKeepsItsOutline();
    void pressReportsTheDrawnPixel_data();
    void pressReportsTheDrawnPixel();
    void drawnAsTheStyleBeneath_data();
    void drawnAsTheStyleBeneath();
};

// The windows are drawn at the scale the run asks for (1.5 unless it asks for another).
void TestFlatControls::initTestCase()
{
    QCOMPARE(qApp->devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
}

void TestFlatControls::borderStaysOnTheControl_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("place");
    for (const char* kind :
         {"button", "picture box", "bordered label", "text box", "list box", "grid", "tree", "sunken panel"}) {
        // Edges on half device pixels (11 x 1.5 = 16.5) and on whole ones.
        QTest::newRow(qPrintable(QString("%1, half-pixel edges").arg(kind))) << QString(kind) << QRect(11, 7, 112, 24);
        QTest::newRow(qPrintable(QString("%1, whole-pixel edges").arg(kind))) << QString(kind) << QRect(10, 6, 112, 24);
    }
}

void TestFlatControls::borderStaysOnTheControl()
{
    QFETCH(QString, kind);
    QFETCH(QRect, place);
    const double s = qApp->devicePixelRatio();
    Window w(kind, place);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    const QImage image = w.window.grab().toImage();
    QCOMPARE(image.devicePixelRatio(), s);

    // The control's device pixels, as the window clips its painting to them:
    // its place and size times the scale, each rounded.
    const int left = qRound(place.left() * s);
    const int top = qRound(place.top() * s);
    const int right = left + qRound(place.width() * s) - 1;
    const int bottom = top + qRound(place.height() * s) - 1;
    const int midX = (left + right) / 2;
    const int midY = (top + bottom) / 2;
    // Each side shows its border in its outermost two device pixels, and
    // nothing of it lies outside the control.
    QVERIFY2(isBorder(kind, image, left, midY) || isBorder(kind, image, left + 1, midY), "left side");
    QVERIFY2(isBorder(kind, image, right, midY) || isBorder(kind, image, right - 1, midY), "right side");
    QVERIFY2(isBorder(kind, image, midX, top) || isBorder(kind, image, midX, top + 1), "top side");
    QVERIFY2(isBorder(kind, image, midX, bottom) || isBorder(kind, image, midX, bottom - 1), "bottom side");
    // The standard controls' strips take the colour the style beneath gives
    // the control's frame where it draws it itself, at scale 1.
    if (kind != "button" && kind != "picture box" && kind != "bordered label") {
        auto* applied = dynamic_cast<PixelFrameStyle*>(QApplication::style());
        QVERIFY(applied);
        const std::unique_ptr<QStyle> plain(QStyleFactory::create(applied->baseStyle()->name()));
        QImage one(20, 20, QImage::Format_ARGB32_Premultiplied);
        one.fill(Qt::white);
        {
            QPainter painter(&one);
            QStyleOptionFrame option;
            option.initFrom(w.control);
            option.rect = one.rect();
            plain->drawPrimitive(QStyle::PE_Frame, &option, &painter);
        }
        const QColor frame(one.pixel(0, 10));
        QVERIFY(qGray(frame.rgb()) < 230);
        const auto framed = [&](int x, int y) { return QColor(image.pixel(x, y)) == frame; };
        QVERIFY2(framed(left, midY) || framed(left + 1, midY), qPrintable("left side not in " + frame.name()));
        QVERIFY2(framed(right, midY) || framed(right - 1, midY), qPrintable("right side not in " + frame.name()));
        QVERIFY2(framed(midX, top) || framed(midX, top + 1), qPrintable("top side not in " + frame.name()));
        QVERIFY2(framed(midX, bottom) || framed(midX, bottom - 1), qPrintable("bottom side not in " + frame.name()));
    }
    QVERIFY(!isBorder(kind, image, left - 1, midY));
    QVERIFY(!isBorder(kind, image, midX, top - 1));
    QVERIFY(!isBorder(kind, image, right + 1, midY));
    QVERIFY(!isBorder(kind, image, midX, bottom + 1));
    QCOMPARE(QColor(image.pixel(midX, midY)), QColor(Qt::white));
}

void TestFlatControls::tabPaneKeepsItsOutline_data()
{
    QTest::addColumn<QRect>("place");
    QTest::newRow("half-pixel edges") << QRect(11, 7, 113, 61);
    QTest::newRow("whole-pixel edges") << QRect(10, 6, 112, 60);
    QTest::newRow("mixed edges") << QRect(11, 6, 112, 61);
}

// A page filled white (as the console's lists are) never covers the pane's
// outline below and right of it.
void TestFlatControls::tabPaneKeepsItsOutline()
{
    QFETCH(QRect, place);
    QWidget window;
    window.resize(200, 100);
    VbColor::setBackColor(&window, VbColor::vbWhite);
    auto* tabs = new QTabWidget(&window);
    auto* page = new QWidget;
    VbColor::setBackColor(page, VbColor::vbWhite);
    page->setAutoFillBackground(true);
    tabs->addTab(page, "Installed");
    tabs->setGeometry(place);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage image = window.grab().toImage();

    // The pane's outline is grey, clearly darker than the white page and its
    // own light shadow line.
    const auto darkest = [&](QPoint from, QPoint step) {
        int dark = 255;
        for (int i = 0; i < 4; ++i)
            dark = std::min(dark, qGray(image.pixel(from + i * step)));
        return dark;
    };
    const double s = qApp->devicePixelRatio();
    const QRect pageOnScreen(page->mapTo(&window, QPoint(0, 0)), page->size());
    const int bottom = qRound(place.top() * s) + qRound(place.height() * s) - 1;
    const int right = qRound(place.left() * s) + qRound(place.width() * s) - 1;
    const int midX = qRound(pageOnScreen.center().x() * s);
    const int midY = qRound(pageOnScreen.center().y() * s);
    QCOMPARE(qGray(image.pixel(midX, midY)), 255);
    QVERIFY2(darkest(QPoint(midX, bottom), QPoint(0, -1)) < 200, "bottom side");
    QVERIFY2(darkest(QPoint(right, midY), QPoint(-1, 0)) < 200, "right side");
}

void TestFlatControls::pressReportsTheDrawnPixel_data()
{
    QTest::addColumn<QPoint>("place");  // the box's top-left corner in the window, logical pixels
    // Edges on half device pixels at 1.5 and on whole ones.
    QTest::newRow("half-pixel edges") << QPoint(21, 13);
    QTest::newRow("whole-pixel edges") << QPoint(20, 12);
}

// A press on a device pixel reports the picture's pixel drawn there (its
// corner in twips, pixels x 15), for every device pixel across the box, its
// edges included; one beside the box is the window's. The press comes as the
// window system hands it: its place in the window exact, its own position
// rounded to a whole logical pixel, to the control under that.
void TestFlatControls::pressReportsTheDrawnPixel()
{
    QFETCH(QPoint, place);
    QWidget window;
    window.resize(300, 200);
    VbColor::setBackColor(&window, VbColor::vbWhite);
    auto* box = new PictureBox(&window);
    box->setGeometry(QRect(place, QSize(200, 150)));
    QImage picture(200, 150, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x, y, 77));
    }
    box->setPicture(QPixmap::fromImage(picture));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const double s = qApp->devicePixelRatio();
    const QImage drawn = window.grab().toImage();
    QList<QPoint> reported;
    QList<Qt::MouseButton> buttons;
    connect(box, &PictureBox::MouseDown, box, [&](Qt::MouseButton button, int x, int y) {
        buttons << button;
        reported << QPoint(x, y);
    });
    // To the control the window system picks by the rounded position, as it
    // does: near the box's edges that is the box or the window beside it.
    const auto press = [&](QPoint device, Qt::MouseButton button) {
        const QPointF scene = QPointF(device) / s;
        const QPoint rounded(qRound(scene.x()), qRound(scene.y()));
        QWidget* receiver = window.childAt(rounded);
        if (!receiver)
            receiver = &window;
        const QPointF position = receiver->mapFrom(&window, rounded);
        QMouseEvent e(QEvent::MouseButtonPress, position, scene, receiver->mapToGlobal(position), button, button,
                      Qt::NoModifier);
        QApplication::sendEvent(receiver, &e);
        return !reported.isEmpty();
    };
    const auto isPicture = [&](QPoint device) { return qBlue(drawn.pixel(device)) == 77; };
    // Across the middle row and down the middle column, one beyond each side.
    const QPoint middle(int((place.x() + 100.5) * s), int((place.y() + 75.5) * s));
    QList<QPoint> line;
    for (int x = int(place.x() * s) - 2; x <= int((place.x() + 200) * s) + 2; ++x)
        line << QPoint(x, middle.y());
    for (int y = int(place.y() * s) - 2; y <= int((place.y() + 150) * s) + 2; ++y)
        line << QPoint(middle.x(), y);
    int inside = 0;
    for (const QPoint& device : line) {
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
            reported.clear();
            buttons.clear();
            const bool taken = press(device, button);
            const QString where = QString("device pixel %1,%2").arg(device.x()).arg(device.y());
            if (!isPicture(device)) {
                QVERIFY2(!taken, qPrintable(where + " lies beside the box"));
                continue;
            }
            ++inside;
            const QRgb shown = drawn.pixel(device);
            QVERIFY2(taken, qPrintable(where));
            QCOMPARE(buttons, QList<Qt::MouseButton>{button});
            QCOMPARE(reported, QList<QPoint>{QPoint(qRed(shown) * 15, qGreen(shown) * 15)});
        }
    }
    QVERIFY(inside >= 2 * (200 + 150));
}

void TestFlatControls::drawnAsTheStyleBeneath_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("base");       // the style beneath, as QStyleFactory names it
    QTest::addColumn<bool>("wholeScale");    // the same pixels only at a whole scale factor
    // Over the application's style: at a whole scale the frames and the tab
    // page are the style's own.
    for (const char* kind : {"text box", "list box", "grid", "tree", "sunken panel", "tab pane"})
        QTest::addRow("%s, whole scale", kind) << QString(kind) << "fusion" << true;
    // A style whose frame the strips do not reproduce keeps its own at any scale.
    for (const char* kind : {"text box", "list box", "grid", "tree", "sunken panel"})
        QTest::addRow("%s over the Windows style", kind) << QString(kind) << "windows" << false;
    // A combo box's drop-down list is framed as a menu.
    QTest::newRow("combo box's drop-down list") << "combo box" << "fusion" << false;
    // The group box frame's picture and the menu bar's overflow button are
    // read by the frame style itself, the same at any scale.
    for (const char* kind : {"group box with a caption", "group box without one", "group box with a check box",
                             "menu bar that overflows"})
        QTest::addRow("%s", kind) << QString(kind) << "fusion" << false;
}

// The same window drawn through the frame style and through the plain style
// beneath it shows the same pixels.
void TestFlatControls::drawnAsTheStyleBeneath()
{
    QFETCH(QString, kind);
    QFETCH(QString, base);
    QFETCH(bool, wholeScale);
    const qreal s = qApp->devicePixelRatio();
    if (wholeScale && s != std::floor(s))
        QSKIP("a fractional scale: the frames are drawn whole there (borderStaysOnTheControl)");
    auto* applied = dynamic_cast<PixelFrameStyle*>(QApplication::style());
    QVERIFY(applied);
    const bool overApplied = applied->baseStyle()->name().compare(base, Qt::CaseInsensitive) == 0;
    PixelFrameStyle framed(base);
    QCOMPARE(framed.baseStyle()->name().toLower(), base);
    const std::unique_ptr<QStyle> plain(QStyleFactory::create(base));
    QVERIFY(plain);

    QList<QImage> images;
    for (QStyle* style : {overApplied ? static_cast<QStyle*>(nullptr) : &framed, plain.get()}) {
        std::unique_ptr<Window> w;
        std::unique_ptr<QWidget> own;
        QWidget* window = nullptr;
        QComboBox* combo = nullptr;
        if (kind == "tab pane" || kind == "combo box" || kind.startsWith("group box") || kind.startsWith("menu bar")) {
            own = std::make_unique<QWidget>();
            own->resize(200, 100);
            VbColor::setBackColor(own.get(), VbColor::vbWhite);
            if (kind == "tab pane") {
                auto* tabs = new QTabWidget(own.get());
                auto* page = new QWidget;
                VbColor::setBackColor(page, VbColor::vbWhite);
                page->setAutoFillBackground(true);
                tabs->addTab(page, "Installed");
                tabs->setGeometry(11, 7, 113, 61);
            } else if (kind.startsWith("group box")) {
                auto* box = new QGroupBox(kind.endsWith("without one") ? QString() : QString("Select User"),
                                          own.get());
                box->setCheckable(kind.endsWith("check box"));
                box->setGeometry(11, 7, 150, 70);
            } else if (kind.startsWith("menu bar")) {
                // A bar outside a main window takes its parent's width.
                own->resize(90, 60);
                auto* bar = new QMenuBar(own.get());
                for (const char* menu : {"&File", "&Options", "&Help", "&Window", "&Tools"})
                    bar->addMenu(menu);
            } else {
                combo = new QComboBox(own.get());
                combo->addItems({"Default User", "learner1", "learner2"});
                combo->setGeometry(11, 7, 112, 24);
                combo->view();  // made now, so that it takes the style below
            }
            own->show();
            window = own.get();
        } else {
            w = std::make_unique<Window>(kind, QRect(11, 7, 112, 24));
            window = &w->window;
        }
        if (style) {
            for (QWidget* child : window->findChildren<QWidget*>())
                child->setStyle(style);
        }
        // Laid out anew in both, whichever style it was made with.
        if (auto* bar = window->findChild<QMenuBar*>()) {
            bar->setGeometry(0, 0, 80, 24);
            bar->setGeometry(0, 0, 90, 24);
        }
        QVERIFY(QTest::qWaitForWindowExposed(window));
        if (combo) {
            combo->showPopup();
            QWidget* list = combo->view()->window();
            QVERIFY(list != window);
            QVERIFY(QTest::qWaitForWindowExposed(list));
            images << list->grab().toImage();
            combo->hidePopup();
        } else {
            images << window->grab().toImage();
        }
    }
    QCOMPARE(images[0].devicePixelRatio(), s);
    QVERIFY2(images[0] == images[1],
             qPrintable(QString("%1 drawn otherwise than by the %2 style at scale %3").arg(kind, base).arg(s)));
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "1.5");
    QApplication app(argc, argv);
    PixelFrameStyle::install();
    TestFlatControls test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_flatcontrols.moc"
