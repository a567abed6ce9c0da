// The console as its own process, for tests that need one start per process
// (the window placement kept from run to run) or two consoles side by side.
// It starts as the console's main() does, on the program folder and settings
// folder it is given; its message boxes are written to standard output and
// answered Yes or OK.
//   console_under_test <Exam Bay> <settings folder> [command ...]
// Commands, run in order once the event loop runs; "close" is implied at the end:
//   report           once the start's placement is complete: the frame, the
//                    inner size, the recorded design size and some controls
//   frame:L,T,W,H    put the outer frame there (twips), as a user's drag does
//   max, normal      change the window state
//   hold:MS          let the console run for MS milliseconds
//   hideshow         hide the window and show it again, as a download does
//   drag:DX,DY       drag the bottom right corner of the window's frame by DX,DY
//                    pixels with the pointer (X11, through the window manager);
//                    "DRAGGED: <width> <height>", the smallest outer size (twips)
//                    the window took meanwhile
//   list             "ROWS: <installed> <available>"
//   lastrow          scroll the installed-exam list to its end: "LASTROW: <top>
//                    <bottom> <list height>", the last row's extent in the list (twips)
//   start:N          select installed row N and press its Start Exam (the console then ends)
//   download:N       select available row N and press its Download And Install,
//                    the machine taken to be online and no proxy asked (the
//                    test's server is on this machine); the console then
//                    waits in the download dialog
//   tab:N            show tab N: "TAB: <ms>", from the change to the page's rows painted
//   end:N, ctrlend:N on tab N, End (Ctrl+End) on the list's chosen option: "LAST: <ms> <row>",
//                    from the key to the row it reached painted, chosen
//   memory           "MEMORY: <resident kB> <peak resident kB>"
//   close            unload the window as the program does (the position is kept)

#include "PrintedMessageBoxes.h"
#include "Fonts.h"
#include "Forms.h"
#include "MessageBox.h"
#include "PixelFrameStyle.h"
#include "FormRelayout.h"
#include "LinkService.h"
#include "Twips.h"
#include "WindowPlacement.h"
#include "PictureBox.h"
#include "VbLabel.h"
#include "VbOptionButton.h"
#include "VbScrollBar.h"
#include "frmTolv.h"
#include "modGlobals.h"
#include "modresize.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QNetworkProxy>
#include <QGroupBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTimer>
#include <climits>
#include <cstdio>
#include <functional>

namespace {

bool waitUntil(const std::function<bool()>& done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void print(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString rectText(const QRect& r)
{
    return QString("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A control's rectangle in twips, relative to the window's inner area.
QRect inClient(frmTolv& f, QWidget* w)
{
    const QPoint at = w->mapTo(f.client(), QPoint(0, 0));
    return QRect(Twips::fromPixels(at.x()), Twips::fromPixels(at.y()), Twips::fromPixels(w->width()),
                 Twips::fromPixels(w->height()));
}

void report(frmTolv& f)
{
    if (!waitUntil([&] { return f.isVisible() && f.placementSettled(); }))
        print("ERROR: the placement did not settle");
    // Pending relayouts of the last state change.
    QCoreApplication::processEvents();
    print("FRAME: " + rectText(QRect(f.Left(), f.Top(), f.Width(), f.Height())) + " " +
          QString::number(f.WindowState()));
    print(QString("CLIENT: %1 %2").arg(f.ScaleWidth()).arg(f.ScaleHeight()));
    const auto record = FormRelayout::FormRecord(FormRelayout::FindFormIndex(f));
    if (record)
        print(QString("RECORD: %1 %2").arg(record->scaleWidth).arg(record->scaleHeight));
    print(QString("PERCENT: %1 %2")
              .arg(FormRelayout::GetScaleWidthPercent(f))
              .arg(FormRelayout::GetScaleHeightPercent(f)));
    if (const QScreen* screen = f.screen()) {
        const QRect a = screen->availableGeometry();
        print("SCREEN: " + rectText(QRect(Twips::fromPixels(a.x()), Twips::fromPixels(a.y()),
                                          Twips::fromPixels(a.width()), Twips::fromPixels(a.height()))));
    }
    const QList<QWidget*> controls = {f.MainFrame, f.cmdExit, f.SSTab1, f.PicBox, f.PicBox1, f.lblLink};
    for (QWidget* w : controls)
        print("CONTROL: " + w->objectName() + " " + rectText(inClient(f, w)));
}

// Calls back at every paint of a widget.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(std::function<void(QWidget*)> seen) : m_seen(std::move(seen)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            m_seen(static_cast<QWidget*>(watched));
        return false;
    }

private:
    std::function<void(QWidget*)> m_seen;
};

// Calls back at every resize of the object it watches.
class SizeWatch : public QObject {
public:
    explicit SizeWatch(std::function<void()> seen) : m_seen(std::move(seen)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_seen();
        return false;
    }

private:
    std::function<void()> m_seen;
};

// Milliseconds from `act` to the first paint of a widget that `painted`
// accepts, once the events that paint brought along are handled.
double untilPainted(const std::function<void()>& act, const std::function<bool(QWidget*)>& painted)
{
    bool seen = false;
    bool settled = false;
    QElapsedTimer clock;
    PaintWatch watch([&](QWidget* w) {
        if (seen || !painted(w))
            return;
        seen = true;
        QTimer::singleShot(0, [&] { settled = true; });
    });
    qApp->installEventFilter(&watch);
    clock.start();
    act();
    if (!waitUntil([&] { return settled; }, 60000))
        print("ERROR: nothing was painted");
    const double ms = clock.nsecsElapsed() / 1e6;
    qApp->removeEventFilter(&watch);
    return ms;
}

QString statusValue(const char* key)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return "0";
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return QString::fromLatin1(line.mid(qstrlen(key))).simplified().section(' ', 0, 0);
    }
    return "0";
}

bool run(frmTolv& f, const QString& command)
{
    // Each command acts on the window as the start left it.
    if (!waitUntil([&] { return f.isVisible() && f.placementSettled(); }))
        print("ERROR: the placement did not settle");
    if (command == "report") {
        report(f);
    } else if (command.startsWith("frame:")) {
        const QStringList v = command.mid(6).split(',');
        if (v.size() != 4)
            return false;
        const QRect want(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt());
        const QMargins frame(f.geometry().left() - f.frameGeometry().left(),
                             f.geometry().top() - f.frameGeometry().top(),
                             f.frameGeometry().right() - f.geometry().right(),
                             f.frameGeometry().bottom() - f.geometry().bottom());
        f.setGeometry(WindowPlacement::innerFor(want, frame));
        if (!waitUntil([&] { return QRect(f.Left(), f.Top(), f.Width(), f.Height()) == want; }))
            print("ERROR: the frame did not move");
    } else if (command == "max" || command == "normal") {
        const int state = command == "max" ? VbForm::vbMaximized : VbForm::vbNormal;
        f.setWindowStateValue(state);
        if (!waitUntil([&] { return f.WindowState() == state; }))
            print("ERROR: the state did not change");
        waitUntil([] { return false; }, 300);  // the window manager's resize follows the state
    } else if (command.startsWith("drag:")) {
        const QStringList v = command.mid(5).split(',');
        if (v.size() != 2)
            return false;
        // The corner of the frame, where the window manager's resize grip is.
        const QRect outer = f.frameGeometry();
        const QPoint from(outer.right() - 1, outer.bottom() - 1);
        const QPoint to = from + QPoint(v[0].toInt(), v[1].toInt());
        QSize smallest(f.Width(), f.Height());
        SizeWatch watch([&] { smallest = smallest.boundedTo(QSize(f.Width(), f.Height())); });
        f.installEventFilter(&watch);
        QProcess xdotool;
        xdotool.start("xdotool", {"mousemove", QString::number(from.x()), QString::number(from.y()), "sleep", "0.3",
                                  "mousedown", "1", "sleep", "0.3", "mousemove", QString::number((from.x() + to.x()) / 2),
                                  QString::number((from.y() + to.y()) / 2), "sleep", "0.3", "mousemove",
                                  QString::number(to.x()), QString::number(to.y()), "sleep", "0.3", "mouseup", "1"});
        // The console answers the window manager while the pointer drags.
        if (!waitUntil([&] { return xdotool.state() == QProcess::NotRunning; }, 15000) || xdotool.exitCode() != 0)
            print("ERROR: xdotool failed: " + QString::fromLocal8Bit(xdotool.readAllStandardError()));
        waitUntil([] { return false; }, 500);
        f.removeEventFilter(&watch);
        print(QString("DRAGGED: %1 %2").arg(smallest.width()).arg(smallest.height()));
    } else if (command == "list") {
        print(QString("ROWS: %1 %2").arg(f.mintInstalledCount).arg(f.mintAvailCount));
    } else if (command == "lastrow") {
        f.VScroll1->setValue(f.VScroll1->Max());
        QCoreApplication::processEvents();
        const int last = f.mintInstalledCount - 1;
        int top = INT_MAX;
        int bottom = INT_MIN;
        for (QWidget* w : {static_cast<QWidget*>(f.roExam(last)), static_cast<QWidget*>(f.lblExamName(last)),
                           static_cast<QWidget*>(f.CmdStart(last)), static_cast<QWidget*>(f.CmdUpdate(last)),
                           static_cast<QWidget*>(f.CmdUninstall(last)), static_cast<QWidget*>(f.lblHome(last))}) {
            top = qMin(top, Twips::fromPixels(w->y()));
            bottom = qMax(bottom, Twips::fromPixels(w->y() + w->height()));
        }
        const int shown = qMin(f.Picture2->height(), f.Picture1->height() - f.Picture2->y());
        print(QString("LASTROW: %1 %2 %3").arg(top).arg(bottom).arg(Twips::fromPixels(shown)));
    } else if (command.startsWith("start:")) {
        const int row = command.mid(6).toInt();
        f.roExam(row)->setValue(true);
        f.CmdStart_Click(row);
    } else if (command.startsWith("download:")) {
        const int row = command.mid(9).toInt();
        LinkService::install(std::make_unique<ScriptedLinks>());
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        f.roExam1(row)->setValue(true);
        f.cmdDownld1_Click(row);
    } else if (command == "hideshow") {
        f.hide();
        waitUntil([] { return false; }, 300);
        Forms::show(f);
        waitUntil([] { return false; }, 700);
    } else if (command.startsWith("tab:")) {
        const int tab = command.mid(4).toInt();
        QWidget* page = tab == 0 ? static_cast<QWidget*>(f.Picture2) : f.Picture5;
        const double ms = untilPainted([&] { f.SSTab1->setCurrentIndex(tab); },
                                       [&](QWidget* w) { return page == w || page->isAncestorOf(w); });
        print(QString("TAB: %1").arg(ms, 0, 'f', 1));
    } else if (command.startsWith("end:") || command.startsWith("ctrlend:")) {
        const int tab = command.section(':', 1).toInt();
        f.SSTab1->setCurrentIndex(tab);
        waitUntil([] { return false; }, 200);
        auto& options = tab == 0 ? f.roExam : f.roExam1;
        auto choice = [&] { return tab == 0 ? f.installedChoice() : f.availChoice(); };
        // The key goes to the option that is on, or to the first that can be
        // chosen where that one cannot (an exam installed already).
        VbOptionButton* from = options(choice());
        for (int i = 0; i < 20 && (!from || !from->isEnabled()); ++i) {
            from = options.exists(i) && options(i)->isEnabled() ? options(i) : nullptr;
            if (from)
                from->setValue(true);
        }
        if (!from) {
            print("ERROR: no option to start from");
            return true;
        }
        from->setFocus();
        const int start = choice();
        const Qt::KeyboardModifiers modifiers = command.startsWith("ctrl") ? Qt::ControlModifier : Qt::NoModifier;
        const double ms = untilPainted(
            [&] {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_End, modifiers);
                QCoreApplication::sendEvent(QApplication::focusWidget(), &press);
            },
            [&](QWidget* w) { return choice() != start && w == options(choice()) && options(choice())->isChecked(); });
        print(QString("LAST: %1 %2").arg(ms, 0, 'f', 1).arg(choice()));
    } else if (command == "memory") {
        print("MEMORY: " + statusValue("VmRSS:") + " " + statusValue("VmHWM:"));
    } else if (command.startsWith("hold:")) {
        waitUntil([] { return false; }, command.mid(5).toInt());
    } else if (command == "close") {
        Forms::unload(&f);
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc < 3)
        return 2;
    QApplication::setApplicationName("Tolv");
    Fonts::registerSubstitutes();
    PixelFrameStyle::install();
    setProgramTitle(modGlobals::kProgramTitle);
    modresize::install();
    modGlobals::SetProgramFolder(QString::fromLocal8Bit(argv[1]));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromLocal8Bit(argv[2]));
    MessageBoxService::install(std::make_unique<PrintedMessageBoxes>());
    QStringList commands;
    for (int i = 3; i < argc; ++i)
        commands << QString::fromLocal8Bit(argv[i]);
    if (commands.isEmpty() || commands.last() != "close")
        commands << "close";

    if (!modGlobals::Start())
        return 1;
    frmTolv& f = Forms::get<frmTolv>();
    Forms::show(f);
    print("WINDOW: frmTolv");
    int rc = 0;
    QTimer::singleShot(0, &app, [&] {
        for (const QString& c : commands) {
            if (!Forms::isLoaded<frmTolv>())
                break;
            if (!run(f, c)) {
                print("ERROR: unknown command " + c);
                rc = 2;
            }
        }
        QCoreApplication::exit(rc);
    });
    const int code = QApplication::exec();
    Forms::discardAll();
    modGlobals::ReleaseInstanceLock();
    return code;
}
