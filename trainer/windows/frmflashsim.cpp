#include "frmflashsim.h"

#include "Controls.h"
#include "EventGuard.h"
#include "Fonts.h"
#include "Forms.h"
#include "MessageBox.h"
#include "Modresizeform.h"
#include "Module1.h"
#include "WebViews.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QUrlQuery>

using namespace Module1;

namespace {
constexpr int kClientWidth = 7410;
constexpr int kClientHeight = 7845;
// Our page that embeds a movie in the emulator, in the folder the build lays the emulator out in.
constexpr const char* kPlayerPage = "ruffle/flashsim.html";
// The emulator's entry, which the page loads.
constexpr const char* kEmulator = "ruffle/ruffle.js";
constexpr const char* kCaption = "Flash Simulator";
}  // namespace

frmflashsim::frmflashsim() : VbForm("frmflashsim")
{
    setCaption(kCaption);
    QWidget* c = client();

    // The page and the movie are local files; the emulator may reach nothing else.
    ShockwaveFlash1 = WebViews::Make(c, "ShockwaveFlash1", 120, 120, 7215, 7215, true);
    cmdclose = Controls::make<QPushButton>(c, "cmdclose", 6000, 7440, 1215, 375);
    cmdclose->setFont(Fonts::designFont("Book Antiqua", 11.25));
    cmdclose->setText("&Close");
    connect(cmdclose, &QPushButton::clicked, this, guarded(this, &frmflashsim::cmdclose_Click));

    setClientSize(kClientWidth, kClientHeight);
    centerOnScreen();
}

bool frmflashsim::Ready()
{
    // Without these files the browser shows its own "file not found" page in
    // place of the movie: the window is refused with a message instead, as it
    // is without the browser component.
    if (!WebViews::Ready(kCaption))
        return false;
    for (const char* file : {kPlayerPage, kEmulator}) {
        const QString path = ProgramPath(file);
        if (!QFileInfo::exists(path)) {
            MsgBox("The Flash emulator of the trainer (its folder \"ruffle\") could not be found, so this window "
                   "cannot be shown. Reinstalling the exam restores it.\n\nMissing: "
                       + QDir::toNativeSeparators(path),
                   vbExclamation, kCaption);
            return false;
        }
    }
    return true;
}

bool frmflashsim::IsMovieFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray signature = file.read(3);
    return signature == "FWS" || signature == "CWS" || signature == "ZWS";
}

QUrl frmflashsim::PlayerPage(const QString& movieFile)
{
    QUrl page = QUrl::fromLocalFile(ProgramPath(kPlayerPage));
    if (!movieFile.isEmpty()) {
        QUrlQuery query;
        query.addQueryItem("movie", QString::fromUtf8(QUrl::fromLocalFile(movieFile).toEncoded()));
        page.setQuery(query);
    }
    return page;
}

void frmflashsim::Form_Load()
{
    const QVariant path = gconDB.Scalar("SELECT ExhibitPath FROM Questions WHERE QId = ?", {gintCurQId});
    if (!path.isNull()) {
        const QString file = ProgramPath(path.toString().replace('\\', '/'));
        // A missing or unreadable movie leaves the player's area empty.
        if (IsMovieFile(file))
            mstrMovieFile = file;
    }
    WebViews::SetUrl(ShockwaveFlash1, PlayerPage(mstrMovieFile));
}

void frmflashsim::Form_Resize()
{
    Modresizeform::ResizeForm(*this);
}

void frmflashsim::cmdclose_Click()
{
    Forms::unload(this);
}
