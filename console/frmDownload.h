#pragma once
// The download dialog: fetches one file over HTTP(S) into a local path while
// showing its source, destination, progress, time left and rate; offers to
// resume a broken transfer with a range request 4096 bytes before its end.
// The transfer writes "<name>.part" (the name cut short where the two pass the
// file system's bound on a name), renamed to the name when complete.

#include "DurableFile.h"
#include "Sha256Digest.h"
#include "VbForm.h"

#include <QElapsedTimer>
#include <QPointer>
#include <optional>

class PictureBox;
class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QPushButton;
class QTimer;
class VbLabel;

class frmDownload : public VbForm {
    Q_OBJECT
public:
    frmDownload();
    ~frmDownload() override;

    static constexpr int kResumeOverlap = 4096;
    // Each read takes what has arrived, up to this much, and writes it at once.
    static constexpr int kChunk = 64 * 1024;
    // What the connection may hold that the file has not taken yet: a
    // megabyte keeps a fast line going without the file in memory.
    static constexpr qint64 kReadBuffer = 16 * kChunk;
    // The progress figures repaint at most ten times a second, and show the
    // bytes written at most that long after they were written.
    static constexpr int kRepaintMs = 100;

    bool DownloadFile(const QString& strURL, const QString& strDestination, const QString& UserName,
                      const QString& Password);
    void CancelButton_Click();

    // The last completed download came over HTTPS with a verified certificate,
    // and stayed there.
    bool cameBySecureLink() const { return m_secure; }
    // The SHA-256 of the last completed download, taken as its bytes arrived;
    // empty after a download that did not complete.
    QByteArray sha256() const { return m_sha256; }
    // The last download was refused for a cause that no later attempt can
    // escape (the file name the address gives is too long for the folder),
    // and the dialog said so.
    bool failedForGood() const { return m_failedForGood; }

    // Seconds without data after which the connection counts as broken (30).
    static int stallSeconds();
    static void setStallSeconds(int seconds);

    bool mblnCancel = false;

    PictureBox* Picture2;
    QPushButton* CancelButton;
    PictureBox* Picture1;
    VbLabel* Label1;
    VbLabel* StatusLabel;
    VbLabel* SourceLabel;
    QProgressBar* ProgressBar;
    VbLabel* EstimatedTimeLeft;
    VbLabel* TimeLabel;
    VbLabel* DownloadTo;
    VbLabel* ToLabel;
    VbLabel* TransferRate;
    VbLabel* RateLabel;

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // What the progress labels, the bar and the caption show.
    struct Figures {
        qint32 received = 0;
        qint32 expected = 0;
        double rate = 0;
        double timeLeft = 0;
        QString destName;
    };
    // Takes the figures of the bytes just written: shown at once, or when the
    // repaint limit allows, also while no data comes.
    void noteFigures(const Figures& figures);
    // Shows figures noted and not shown yet.
    void showFigures();
    // A message box of the transfer, over figures that are up to date.
    int box(const QString& prompt, int buttons, const QString& title);
    // Makes the destination's folder when it is missing, checks that it can
    // take the program under its name, and makes the transfer's file there
    // (partFile), empty and held; what failed otherwise, and where.
    struct FolderFault {
        enum Cause { FolderNotMade, FolderNotWritten, NameTooLong, FolderInItsPlace };
        Cause cause = FolderNotMade;
        int number = 0;  // errno
        QString path;    // the folder, or the file, at fault
    };
    std::optional<FolderFault> prepareFolder(const QString& destination, QString& partFile);
    static QString refusalText(const FolderFault& fault);

    enum class Wait { Headers, Data };
    // Runs events until the reply has headers (or more data) or ends, or the
    // stop flag is set. False when the stall time passed without data.
    bool waitFor(Wait what);
    void cancelActions();
    void closeDialog();
    // Starts the transfer's hash over the first `length` bytes of the open file
    // and leaves the file there. False when the file cannot be read back.
    bool hashFileStart(QFile& file, qint64 length);

    Figures m_figures;
    bool m_figuresPending = false;
    QElapsedTimer m_figuresShown;
    QTimer* m_figuresTimer;
    QNetworkAccessManager* m_manager;
    QPointer<QNetworkReply> m_reply;
    // The transfer's file is held under its lock for the whole download, so
    // that a console starting meanwhile takes it for a live one.
    DurableFile::Lock m_partLock;
    bool m_secure = false;
    Sha256Digest m_hash;
    QByteArray m_sha256;
    bool m_failedForGood = false;
};
