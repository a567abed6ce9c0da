/*
 * Downloads one file over HTTP into a partial file, shows its progress in a dialog and gives the
 * file its final name once every announced byte is there. DownloadFile is a blocking call that
 * runs the whole transfer: it prepares the folder, then loops over request, answer check, file
 * stage and end check, going round again when the user chooses to resume. While it waits, waitFor
 * runs a nested event loop, so button, Esc and close box can act in the middle of it; they set
 * mblnCancel and abort the reply, and DownloadFile winds up by itself. The running hash, the byte
 * count and the file position have to move together, which is why a resume rebuilds the hash from
 * the file.
 */
#include "frmDownload.h"

#include "Controls.h"
#include "DurableFile.h"
#include "EventGuard.h"
#include "FailureMessage.h"
#include "Fonts.h"
#include "Forms.h"
#include "MessageBox.h"
#include "PictureBox.h"
#include "Twips.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "frmTolv.h"
#include "modGlobals.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <limits>

namespace {

constexpr int kOuterWidth = 7860;
constexpr int kOuterHeight = 4710;
const QString CR = QStringLiteral("\r");

// One value for the whole process, shared by the static getter and setter. A change takes effect
// at the next waitFor, which reads it when it starts its timer.
int& stall()
{
    static int seconds = 30;
    return seconds;
}

struct ContentRange {
    qint64 first = -1;
    qint64 last = -1;
    qint64 total = -1;
};

// "bytes <first>-<last>/<total>"
ContentRange parseContentRange(const QByteArray& header)
{
    static const QRegularExpression re(QStringLiteral("^\\s*bytes\\s+(\\d+)-(\\d+)/(\\d+)\\s*$"));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(header));
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toLongLong(), m.captured(2).toLongLong(), m.captured(3).toLongLong()};
}

// A part answer fits the file only when it starts where the file goes on,
// ends inside it, and its body is exactly the announced bytes.
bool rangeFits(const ContentRange& range, qint64 received, qint64 total, qint64 length)
{
    // Example: with 4096 bytes kept of 10000, "bytes 4096-9999/10000" fits if the length is 9999 -
    // 4096 + 1 = 5904. A part that ends earlier also passes; the end check then finds the file
    // incomplete.
    return total > 0 && range.total == total && range.first == received && range.last >= range.first
           && range.last < total && length == range.last - range.first + 1;
}

const QString kWrongAnswerText = QStringLiteral("Could not connect to server.Please try after some time.");

// Leading digits of a header value; 0 when there are none, -1 past 32 bits.
qint64 leadingNumber(const QByteArray& value)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^\\s*(\\d+)")).match(QString::fromLatin1(value));
    if (!m.hasMatch())
        return 0;
    bool ok = false;
    const qint64 n = m.captured(1).toLongLong(&ok);
    // The byte counts in DownloadFile and the progress bar are 32-bit, so 2147483647 is the
    // largest length accepted.
    if (!ok || n > std::numeric_limits<qint32>::max())
        return -1;
    return n;
}

}  // namespace

frmDownload::frmDownload()
    : VbForm("frmDownload"), m_figuresTimer(new QTimer(this)), m_manager(new QNetworkAccessManager(this))
{
    m_figuresTimer->setSingleShot(true);
    // A coarse timer may fire a little early, which would repaint sooner
    // than the limit allows.
    m_figuresTimer->setTimerType(Qt::PreciseTimer);
    connect(m_figuresTimer, &QTimer::timeout, this, [this] {
        // Checks the time once more when the timer fires and waits out the rest if it came too
        // soon. Without an earlier repaint the limit counts as passed.
        const qint64 since = m_figuresShown.isValid() ? m_figuresShown.elapsed() : kRepaintMs;
        if (since < kRepaintMs)
            m_figuresTimer->start(int(kRepaintMs - since));
        else
            showFigures();
    });
    setCaption(" Download");
    setFont(Fonts::designFont("MS Sans Serif", 8.25));
    QWidget* c = client();
    VbColor::setBackColor(c, VbColor::vbWindowBackground);

    Picture2 = Controls::make<PictureBox>(c, "Picture2", 120, 120, 7575, 4455);
    VbColor::setBackColor(Picture2, VbColor::vbActiveBorder);
    CancelButton = Controls::make<QPushButton>(Picture2, "CancelButton", 5760, 3960, 1575, 375);
    CancelButton->setText("Cancel");
    connect(CancelButton, &QPushButton::clicked, this, guarded(this, &frmDownload::CancelButton_Click));
    Picture1 = Controls::make<PictureBox>(Picture2, "Picture1", 120, 120, 7215, 3735);
    VbColor::setBackColor(Picture1, VbColor::vbWindowBackground);

    auto label = [&](const QString& name, int left, int top, int width, int height, const QString& caption) {
        return Controls::makeLabel(Picture1, name, caption, left, top, width, height);
    };
    Label1 = label("Label1", 2520, 120, 1575, 255, "File Download");
    Label1->setFont(Fonts::designFont("MS Sans Serif", 9.75, true, true));
    StatusLabel = label("StatusLabel", 120, 600, 6495, 255, QString());
    SourceLabel = label("SourceLabel", 120, 1080, 6375, 255, QString());
    ProgressBar = Controls::make<QProgressBar>(Picture1, "ProgressBar", 120, 1560, 6855, 345);
    ProgressBar->setMinimum(0);
    ProgressBar->setTextVisible(false);
    EstimatedTimeLeft = label("EstimatedTimeLeft", 120, 2040, 1575, 255, "Estimated Time Left:");
    TimeLabel = label("TimeLabel", 1800, 2040, 5175, 255, QString());
    DownloadTo = label("DownloadTo", 120, 2520, 1335, 375, "Download To:");
    ToLabel = label("ToLabel", 1800, 2520, 5295, 375, QString());
    TransferRate = label("TransferRate", 120, 3000, 1455, 255, "Transfer Rate:");
    RateLabel = label("RateLabel", 1800, 3000, 5055, 255, QString());

    resize(Twips::toPixels(kOuterWidth), Twips::toPixels(kOuterHeight));
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
                   & ~(Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
}

frmDownload::~frmDownload()
{
    // Stops a running transfer while the form's members still exist, before the child objects are
    // destroyed.
    if (m_reply)
        m_reply->abort();
}

int frmDownload::stallSeconds()
{
    return stall();
}

void frmDownload::setStallSeconds(int seconds)
{
    stall() = seconds;
}

void frmDownload::noteFigures(const Figures& figures)
{
    // Newer figures replace those still waiting, so a repaint shows the latest state and skips the
    // ones between. A timer already running is left alone; restarting it with each chunk would put
    // the repaint off for as long as data keeps coming.
    m_figures = figures;
    m_figuresPending = true;
    // The last bytes always show at once; the others when the limit allows,
    // with or without more data by then.
    if (!m_figuresShown.isValid() || m_figuresShown.elapsed() >= kRepaintMs || figures.received >= figures.expected)
        showFigures();
    else if (!m_figuresTimer->isActive())
        m_figuresTimer->start(int(kRepaintMs - m_figuresShown.elapsed()));
}

void frmDownload::showFigures()
{
    m_figuresTimer->stop();
    // A call with nothing new is harmless, so box and the end of the file stage can call this
    // without checking first.
    if (!m_figuresPending)
        return;
    m_figuresPending = false;
    const Figures& f = m_figures;
    // With no rate yet there is no estimate to give, and only the byte counts are shown.
    const QString time = f.rate > 0 ? modGlobals::FormatTime(f.timeLeft) + " " : QString();
    TimeLabel->setCaption(time + "(" + modGlobals::FormatBytes(f.received) + " of " +
                          modGlobals::FormatBytes(f.expected) + " copied)");
    RateLabel->setCaption(modGlobals::FormatBytes(f.rate, "###.0") + "/Sec");
    ProgressBar->setValue(qMin(f.received, f.expected));
    // Divides by expected, so figures may be noted only once the size is known and above zero;
    // DownloadFile does so inside such a branch. 1500 of 6000 bytes gives 25%.
    setCaption(QString::number(qRound(100.0 * f.received / f.expected)) + "% of " + f.destName + " Completed");
    // Counted from the end of this repaint, so that two repaints are the
    // limit apart at any of their steps.
    m_figuresShown.start();
}

int frmDownload::box(const QString& prompt, int buttons, const QString& title)
{
    // Brings waiting figures onto the dialog first, so that they match the state the message
    // speaks of.
    showFigures();
    return MsgBox(prompt, buttons, title);
}

// Checks everything about the destination that can be known before a byte is fetched, then creates
// and locks the partial file. On success the lock stays in m_partLock until DownloadFile releases
// it, and partFile holds the name in use, which may be shorter than the caller's first guess. On a
// fault the caller gets the cause, the error number and the path to name in the message.
std::optional<frmDownload::FolderFault> frmDownload::prepareFolder(const QString& destination, QString& partFile)
{
    const QString folder = modGlobals::GetPathPart(destination, false, false);
    if (const std::optional<DurableFile::Failure> fault = DurableFile::MakeFolder(folder))
        return FolderFault{FolderFault::FolderNotMade, fault->number, folder};
    // The folder must take the setup program under its own name, which the
    // address gives: a name its file system cannot hold never will, and a
    // folder in the program's place would make the whole transfer in vain.
    struct stat st {};
    // lstat looks at the name itself and not at the target of a link, as the later rename also
    // replaces the link itself. A name that does not exist yet is the usual case and passes.
    if (::lstat(QFile::encodeName(destination).constData(), &st) != 0) {
        if (errno == ENAMETOOLONG)
            return FolderFault{FolderFault::NameTooLong, ENAMETOOLONG, destination};
    } else if (S_ISDIR(st.st_mode)) {
        return FolderFault{FolderFault::FolderInItsPlace, EISDIR, destination};
    }
    // The transfer's own file, started empty. Its name is the program's and
    // ".part"; where the two pass the file system's bound on a name, the
    // program's name is cut short for it, as the program itself fits.
    QString name = modGlobals::GetPathPart(destination, true, false);
    partFile = folder + name + ".part";
    // With a limit of 255 bytes, a plain name of 253 characters plus ".part" makes 258, so three
    // characters are cut. A character stored as a surrogate pair goes as a whole, as half of one
    // could not be encoded properly. At least one unit of the name is kept.
    while (name.size() > 1 && ::lstat(QFile::encodeName(partFile).constData(), &st) != 0 && errno == ENAMETOOLONG) {
        name.chop(name.back().isLowSurrogate() ? 2 : 1);
        partFile = folder + name + ".part";
    }
    if (const std::optional<DurableFile::Failure> fault = DurableFile::Hold(partFile, m_partLock, true)) {
        // Here the folder stands in the partial file's place, so the message names that path;
        // other errors are reported against the folder.
        if (fault->number == EISDIR)
            return FolderFault{FolderFault::FolderInItsPlace, fault->number, partFile};
        return FolderFault{FolderFault::FolderNotWritten, fault->number, folder};
    }
    return std::nullopt;
}

QString frmDownload::refusalText(const FolderFault& fault)
{
    // cleanPath takes off the trailing slash that a folder path carries, so the message shows the
    // plain folder name.
    const QString shown = QDir::toNativeSeparators(QDir::cleanPath(fault.path));
    const QString description = QString::fromLocal8Bit(std::strerror(fault.number));
    const QString retry = FailureMessage::PressAgain("Download And Install Practice Exam");
    switch (fault.cause) {
    case FolderFault::NameTooLong: {
        // Pressing again meets the same name: the text asks for nothing the
        // person could repeat.
        const QString name = modGlobals::GetPathPart(fault.path, true, false);
        const QString folder = modGlobals::GetPathPart(fault.path, false, false);
        return "Nothing was downloaded: the file name " + name + " is longer than the file system of the folder " +
               QDir::toNativeSeparators(QDir::cleanPath(folder)) + " allows (" + QString::number(fault.number) + " - " + description +
               "). This exam cannot be downloaded until its download address names a file with a shorter name.";
    }
    case FolderFault::FolderInItsPlace:
        return FailureMessage::Compose("Nothing was downloaded, as the file " + shown + " could not be made",
                                       FailureMessage::Source::System, fault.number, description, retry);
    case FolderFault::FolderNotMade:
    case FolderFault::FolderNotWritten:
        // Both folder causes share the text after the switch and differ only in the verb.
        break;
    }
    return FailureMessage::Compose("Nothing was downloaded, as the folder " + shown +
                                       (fault.cause == FolderFault::FolderNotMade ? " could not be made"
                                                                                  : " could not be written"),
                                   FailureMessage::Source::System, fault.number, description, retry);
}

void frmDownload::Form_Load()
{
    // Keeps the form off the screen as it loads; DownloadFile moves it to the middle after showing
    // it.
    move(-width(), -height());
}

// Waits until the reply has headers or data, ends, is destroyed or is cancelled, or until the
// stall time runs out. Only the stall gives false. True therefore does not promise data: the
// caller has to look at m_reply, which may be null by now, and at mblnCancel. The timer starts
// afresh with each call, so the limit applies to one silence and not to the whole transfer.
bool frmDownload::waitFor(Wait what)
{
    if (!m_reply)
        return true;
    QEventLoop loop;
    QTimer quiet;
    quiet.setSingleShot(true);
    bool stalled = false;
    connect(&quiet, &QTimer::timeout, &loop, [&] {
        stalled = true;
        loop.quit();
    });
    connect(m_reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(m_reply, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (what == Wait::Headers)
        connect(m_reply, &QNetworkReply::metaDataChanged, &loop, &QEventLoop::quit);
    else
        connect(m_reply, &QNetworkReply::readyRead, &loop, &QEventLoop::quit);
    // The loop also has to end when the form is dismissed during a cancel, else DownloadFile would
    // stay blocked in it.
    connect(this, &VbForm::dismissed, &loop, [&] {
        if (mblnCancel)
            loop.quit();
    });
    quiet.start(stallSeconds() * 1000);
    const bool ready = what == Wait::Headers
                           ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()
                           : m_reply->bytesAvailable() > 0;
    // What is waited for may have arrived before the signals were connected. Those signals will
    // not come again, so the state is looked at before the loop is entered.
    if (!ready && !m_reply->isFinished() && !mblnCancel) {
        NestedLoop nested;
        loop.exec();
    }
    return !stalled;
}

// Returns true only when the complete file stands under strDestination; m_sha256 then holds its
// hash. Any failure has been told to the user by a message where one applies, the partial file is
// removed, and an earlier complete file is left alone. The call blocks but lets events run, so
// members such as m_reply and mblnCancel can change at each wait, message or processEvents.
bool frmDownload::DownloadFile(const QString& strURL, const QString& strDestination, const QString& UserName,
                               const QString& Password)
{
    mblnCancel = false;
    m_failedForGood = false;
    m_secure = false;
    m_sha256.clear();
    bool resume = false;
    qint32 received = 0;
    qint32 expected = 0;
    double startTime = 0;
    double timeLeft = 0;
    bool result = false;
    QElapsedTimer clock;
    clock.start();
    QString partFile = strDestination + ".part";
    const QString destName = modGlobals::GetPathPart(strDestination, true, false);
    const QString sourceName = modGlobals::GetPathPart(strURL, true, true);

    SourceLabel->setCaption(QString());
    TimeLabel->setCaption(QString());
    ToLabel->setCaption(QString());
    RateLabel->setCaption(QString());
    Forms::show(*this);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->geometry();
        move((avail.width() - frameGeometry().width()) / 2, (avail.height() - frameGeometry().height()) / 2);
    }

    // Drops figures left by an earlier download and clears the repaint limit, so the first new
    // figures show at once.
    m_figuresPending = false;
    m_figuresShown.invalidate();
    // Nothing is fetched that could not be kept: a folder that cannot be made
    // or written, or that cannot hold the program, refuses the download
    // before the transfer.
    if (const auto fault = prepareFolder(strDestination, partFile)) {
        box(refusalText(*fault), vbOKOnly | vbCritical, "Error Downloading File");
        // Nothing returns here: with mblnCancel set the loop below skips its request, and the end
        // check leaves it through the common clean-up.
        mblnCancel = true;
        m_failedForGood = fault->cause == FolderFault::NameTooLong;
    }

    QUrl url(strURL, QUrl::StrictMode);
    if (!UserName.isEmpty())
        url.setUserName(UserName);
    if (!Password.isEmpty())
        url.setPassword(Password);

    for (;;) {
        // --- request ---
        if (resume) {
            StatusLabel->setCaption("Resuming download...");
            // Goes back a little and fetches the last stored bytes again, which overwrites the
            // tail of the partial file. If less than the overlap was stored, the resume starts at
            // byte 0.
            received = qMax(0, received - kResumeOverlap);
        } else {
            StatusLabel->setCaption("Getting file information...");
        }
        QCoreApplication::processEvents();

        // The two flags end a round differently. stop turns into mblnCancel and ends the download.
        // stageFailed only skips the rest of the round: the end check still leaves when the size
        // is unknown, but offers a retry when it is known and the partial file exists.
        bool stageFailed = false;
        bool stop = false;
        if (!mblnCancel) {
            QNetworkRequest request(url);
            // A first request sends "bytes=0-", so 206 as well as 200 is a proper answer to it.
            request.setRawHeader("Range", "bytes=" + QByteArray::number(received) + "-");
            // Byte offsets must be those of the file itself, never of a compressed stream.
            request.setRawHeader("Accept-Encoding", "identity");
            // Redirects are followed, but not from https down to http.
            request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                 QNetworkRequest::NoLessSafeRedirectPolicy);
            m_reply = m_manager->get(request);
            // The transfer runs ahead of the file only this far: what the disk
            // has not taken yet waits in the connection, not in memory.
            m_reply->setReadBufferSize(kReadBuffer);
            const bool answered = waitFor(Wait::Headers);
            const QVariant status = m_reply ? m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute)
                                            : QVariant();
            if (mblnCancel) {
                // the end check follows
            } else if (!answered || !status.isValid()) {
                // Read before the abort below, which would replace the error with a cancellation.
                const auto error = m_reply ? m_reply->error() : QNetworkReply::OperationCanceledError;
                if (m_reply)
                    m_reply->abort();
                if (answered && (error == QNetworkReply::RemoteHostClosedError
                                 || error == QNetworkReply::ProtocolFailure)) {
                    box("Cannot establish connection." + CR + CR + "Check your Internet connection and try again.",
                           vbOKOnly | vbExclamation, "Cannot Establish Connection");
                    stop = true;
                } else {
                    box("Cannot get response from server.Please try again after some time.",
                           vbOKOnly | vbInformation, "No Response");
                    stageFailed = true;
                }
            } else {
                StatusLabel->setCaption("Saving:");
                SourceLabel->setCaption(modGlobals::FitText(*SourceLabel, sourceName + " from Quorvane"));
                ToLabel->setCaption(modGlobals::FitText(*ToLabel, strDestination));
                const int code = status.toInt();
                const qint64 length = leadingNumber(m_reply->rawHeader("Content-Length"));
                bool restartWhole = false;
                if (code == 206) {
                    const ContentRange range = parseContentRange(m_reply->rawHeader("Content-Range"));
                    // A fresh start asked for the whole file: its Content-Length is the total.
                    const qint64 total = resume ? qint64(expected) : length;
                    if (!rangeFits(range, received, total, length)) {
                        if (resume) {
                            // On a resume the unfit part can still be cured by fetching the whole
                            // file again, so the user is asked; a first request has nothing to
                            // fall back on and stops.
                            restartWhole = true;
                        } else {
                            box(kWrongAnswerText, vbOKOnly | vbInformation, "Download");
                            stop = true;
                        }
                    }
                }
                // A 200 answer carries the file from byte 0. Written at the resume position it
                // would spoil the file, so the transfer has to start over.
                if (code == 200 && resume)
                    restartWhole = true;
                if (restartWhole) {
                    m_reply->abort();
                    QFile::remove(partFile);
                    if (box("The server is unable to resume this download." + CR + CR +
                                   "Do you want to continue anyway?",
                               vbYesNo | vbExclamation, "Unable to Resume Download") == vbYes) {
                        resume = false;
                        received = 0;
                        // Passes over the end check, which would leave the loop because the
                        // partial file has just been removed.
                        continue;  // the whole file again, asked afresh
                    }
                    stop = true;
                } else if (code != 200 && code != 206 && !stop) {
                    m_reply->abort();
                    stop = true;
                    if (code == 204)
                        box("Nothing to download!", vbOKOnly | vbInformation, "No Content");
                    else if (code == 401)
                        box("Authorization failed!", vbOKOnly | vbCritical, "Unauthorized");
                    else if (code == 404)
                        box("The file, \"" + strURL + "\" was not found!", vbOKOnly | vbCritical, "File Not Found");
                    else
                        box("Could not connect to server.Please try after some time.", vbOKOnly | vbInformation,
                               "Download");
                }

                if (!stop) {
                    if (!resume) {
                        // One second is taken off so the first rates are not divided by almost
                        // nothing. Started at 3 s, startTime is 2; at 5 s 6000 bytes make 2000 per
                        // second, and 4000 bytes left take 2 s. A resume keeps the first
                        // startTime.
                        startTime = clock.elapsed() / 1000.0 - 1;
                        if (length < 0) {
                            box("Cannot get response from server.Please try again after some time.",
                                   vbOKOnly | vbInformation, "No Response");
                            stageFailed = true;
                        } else {
                            // Fits 32 bits because leadingNumber gives -1 beyond them. A length of
                            // 0, or none announced, leaves expected at 0: the file stage is
                            // skipped and the end check leaves the loop without success.
                            expected = qint32(length);
                        }
                    }
                    if (!stageFailed && expected > 0) {
                        const QString folder = modGlobals::GetPathPart(strDestination, false, false);
                        // Compares with the size of the whole file, on a resume too, without
                        // counting the bytes already stored.
                        if (modGlobals::GetDiskFreeBytes(folder) < expected) {
                            box("There is not enough free space on disk for this file." + CR + CR +
                                       "Please free up some disk space and try again.",
                                   vbOKOnly | vbCritical, "Insufficient Disk Space");
                            // The size is known by now and the partial file exists, so the end
                            // check goes on to the Retry question and the download can continue
                            // once space has been freed.
                            stageFailed = true;
                        }
                    }
                    if (!stageFailed && expected > 0) {
                        ProgressBar->setMaximum(expected);
                        if (resume) {
                            // The figures go on from the bytes kept, not from none.
                            m_figures.received = received;
                            m_figures.expected = expected;
                            m_figures.destName = destName;
                            m_figuresPending = true;
                            showFigures();
                        } else {
                            ProgressBar->setValue(0);
                            received = 0;
                        }
                        QCoreApplication::processEvents();
                        // --- file stage ---
                        QFile file(partFile);
                        // Cleared so that a value found later belongs to these calls; if it is
                        // still 0, the message falls back to QFile's own error code. The file is
                        // opened on the lock's descriptor with DontCloseHandle, so closing it does
                        // not give up the lock.
                        errno = 0;
                        // The file the lock holds (made anew when a restart removed it).
                        const std::optional<DurableFile::Failure> unheld =
                            DurableFile::Hold(partFile, m_partLock, !resume);
                        // Unbuffered: a write the disk refuses fails at that write, not
                        // later in a flush at close whose failure no one hears.
                        const bool opened =
                            !unheld
                            && file.open(m_partLock.handle(), QIODevice::ReadWrite | QIODevice::Unbuffered,
                                         QFileDevice::DontCloseHandle)
                            && file.seek(resume ? received : 0);
                        if (unheld) {
                            box("Cannot write file to disk." + CR + CR + "Error " + QString::number(unheld->number) +
                                       ": " + unheld->description,
                                   vbOKOnly | vbCritical, "Error Downloading File");
                            // A fault of the file ends the download here and below: with
                            // mblnCancel set the end check does not offer a retry.
                            mblnCancel = true;
                        } else if (!opened) {
                            box("Cannot write file to disk." + CR + CR + "Error " +
                                       QString::number(errno ? errno : int(file.error())) + ": " + file.errorString(),
                                   vbOKOnly | vbCritical, "Error Downloading File");
                            mblnCancel = true;
                        } else if (!hashFileStart(file, received)) {
                            box("Cannot write file to disk." + CR + CR + "Error " +
                                       QString::number(int(file.error())) + ": " + file.errorString(),
                                   vbOKOnly | vbCritical, "Error Downloading File");
                            mblnCancel = true;
                        }
                        // m_reply is tested in each round because the events run by waitFor may
                        // have ended or cleared it.
                        while (opened && !mblnCancel && m_reply) {
                            if (m_reply->bytesAvailable() == 0 && !m_reply->isFinished()) {
                                if (!waitFor(Wait::Data)) {
                                    // Leaves mblnCancel unset, so the end check treats this as a
                                    // lost connection and offers to resume.
                                    m_reply->abort();  // no data for too long: a broken connection
                                    break;
                                }
                                continue;
                            }
                            // The reply has finished and its buffer is empty: nothing more will
                            // come, whether the file is complete or not.
                            if (m_reply->bytesAvailable() == 0)
                                break;
                            const QByteArray chunk = m_reply->read(kChunk);
                            // The sum is made in 64 bits, as received plus a chunk could pass the
                            // 32-bit range when expected is close to it.
                            if (received + chunk.size() > qint64(expected)) {
                                // More than the answer announced: none of it is the file.
                                box(kWrongAnswerText, vbOKOnly | vbInformation, "Download");
                                mblnCancel = true;
                                break;
                            }
                            errno = 0;
                            // A short write counts as a failure too, since received and the hash
                            // would otherwise claim bytes the file lacks.
                            if (file.write(chunk) != chunk.size()) {
                                const int number = errno ? errno : int(file.error());
                                box("Cannot write file to disk." + CR + CR + "Error " + QString::number(number) +
                                           ": " + file.errorString(),
                                       vbOKOnly | vbCritical, "Error Downloading File");
                                mblnCancel = true;
                                break;
                            }
                            // Only bytes that were written enter the hash and the count, so both
                            // describe the file's contents up to the same position.
                            m_hash.addData(chunk);
                            received += qint32(chunk.size());
                            const double seconds = clock.elapsed() / 1000.0 - startTime;
                            const double rate = seconds > 0 ? received / seconds : 0;
                            if (rate > 0)
                                timeLeft = (expected - received) / rate;
                            // Painting after every read would hold a fast line back to
                            // the speed of the painting: the figures follow a few
                            // times a second, and the last bytes always show.
                            noteFigures({received, expected, rate, timeLeft, destName});
                        }
                        // Shows the last figures even if the repaint limit was holding them back.
                        showFigures();
                        // The bytes counted as received are on the disk before the file
                        // is called complete or a resume starts after them.
                        if (opened && !mblnCancel && DurableFile::Sync(file.handle()) != 0) {
                            const int number = errno;
                            box("Cannot write file to disk." + CR + CR + "Error " + QString::number(number) +
                                       ": " + QString::fromLocal8Bit(std::strerror(number)),
                                   vbOKOnly | vbCritical, "Error Downloading File");
                            mblnCancel = true;
                        }
                        // Ends only the QFile; the descriptor stays open in m_partLock, and with
                        // it the hold on the file.
                        file.close();
                        // url() is the address after redirects, so this tells how the last answer
                        // really arrived, and only for one that ended without error.
                        if (m_reply && m_reply->isFinished() && m_reply->error() == QNetworkReply::NoError
                            && m_reply->url().scheme() == QLatin1String("https"))
                            m_secure = true;
                    }
                }
            }
        }
        // From here one flag stands for every reason to give up, and the end check needs to test
        // only that.
        if (stop)
            mblnCancel = true;
        if (m_reply) {
            m_reply->abort();
            // Deleted later from the event loop, as events for the reply may still be queued.
            m_reply->deleteLater();
            m_reply.clear();
        }
        Q_UNUSED(stageFailed);

        // --- end check ---
        if (expected > 0 && received == expected && !mblnCancel) {
            // The complete file takes the setup's name in one step, replacing an
            // earlier download; a failure is the file's, not the connection's.
            errno = 0;
            // Both names lie in the same folder, so rename can swap the file in without copying; a
            // reader finds either the earlier file or the complete new one.
            if (std::rename(QFile::encodeName(partFile).constData(), QFile::encodeName(strDestination).constData())
                == 0) {
                StatusLabel->setCaption("Download completed!");
                m_sha256 = m_hash.result();
                result = true;
                break;
            }
            const int number = errno;
            box("Cannot write file to disk." + CR + CR + "Error " + QString::number(number) + ": " +
                       QString::fromLocal8Bit(std::strerror(number)),
                   vbOKOnly | vbCritical, "Error Downloading File");
            mblnCancel = true;
        }
        // A retry needs a known size, a partial file to go on from and a user who has not
        // cancelled; without one of these the loop ends.
        if (expected == 0 || !QFile::exists(partFile) || mblnCancel)
            break;
        const QString remaining = timeLeft > 0 ? modGlobals::FormatTime(timeLeft) : QStringLiteral("unknown");
        if (box("The connection with the server was reset." + CR + CR +
                       "Click \"Retry\" to resume downloading the file." + CR + "(Approximate time remaining: " +
                       remaining + ")" + CR + CR + "Click \"Cancel\" to cancel downloading the file.",
                   vbRetryCancel | vbExclamation, "Download Incomplete") != vbRetry)
            break;
        // received, expected and the partial file carry over to the next round, which takes the
        // overlap off received.
        resume = true;
        // The next answer has to earn the flag again by its own address.
        m_secure = false;
    }

    if (!result) {
        // A stop removes only this attempt's partial file; a complete file of
        // an earlier download stays.
        QFile::remove(partFile);
    }
    // Held until the partial file has been renamed or removed, so the file stays claimed through
    // its last step.
    m_partLock.release();
    if (!result) {
        m_secure = false;
        // Set for every unsuccessful end, failures included, and not only when the user pressed
        // Cancel.
        if (frmTolv* console = Forms::loaded<frmTolv>())
            console->CancelButtonPressed = true;
    }
    // Runs also after a cancel that has already closed the dialog; hiding it twice does no harm.
    closeDialog();
    return result;
}

// Brings the hash to the state it had after the first length bytes and leaves the file positioned
// there, ready for the next write. Gives false if the file cannot be read that far. A fresh start
// passes 0, which only clears the hash.
bool frmDownload::hashFileStart(QFile& file, qint64 length)
{
    m_hash.reset();
    if (length == 0)
        return true;
    // A resumed transfer goes on from the bytes already in the file; they
    // count from the file itself, read back as far as the transfer resumes.
    if (!file.seek(0))
        return false;
    QByteArray buffer(kChunk, Qt::Uninitialized);
    qint64 left = length;
    while (left > 0) {
        // Asks for no more than is left: after a resume the file may hold bytes past length, which
        // are about to be fetched and overwritten and must not count twice.
        const qint64 got = file.read(buffer.data(), qMin<qint64>(left, buffer.size()));
        // Zero means the file ended before length, so it is shorter than the resume position
        // claims; that counts as a failure like a read error.
        if (got <= 0)
            return false;
        m_hash.addData(QByteArrayView(buffer.constData(), got));
        left -= got;
    }
    return file.seek(length);
}

void frmDownload::closeDialog()
{
    hide();
    if (frmTolv* console = Forms::loaded<frmTolv>())
        Forms::show(*console);
}

// Shared by the button, Esc and the close box. When it runs from an event inside DownloadFile,
// that call is still on the stack below and continues only after this returns; it then finds
// mblnCancel set, removes the partial file and returns false.
void frmDownload::cancelActions()
{
    StatusLabel->setCaption("Cancelling...");
    mblnCancel = true;
    // Aborting makes the reply emit finished, which ends the loop in waitFor without waiting for
    // the stall time.
    if (m_reply)
        m_reply->abort();
    box("Download cancelled by user", vbOKOnly | vbCritical, "Download Error");
    closeDialog();
}

void frmDownload::CancelButton_Click()
{
    cancelActions();
}

void frmDownload::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Qt calls this override directly and not through a connected slot, so the guard is placed
        // here; the button's handler gets its own in the constructor.
        runGuarded([this] { cancelActions(); });
        return;
    }
    VbForm::keyPressEvent(event);
}

void frmDownload::Form_QueryUnload(int& cancel, int unloadMode)
{
    // Other ways of unloading pass through without a cancel or a message.
    if (unloadMode != vbFormControlMenu)
        return;
    // The close box cancels; the dialog itself stays until DownloadFile has ended.
    cancelActions();
    // Refuses the unload, because DownloadFile still uses the form's labels and members after this
    // returns.
    cancel = 1;
}
