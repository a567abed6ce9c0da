#include "HotSpotQuestion.h"

#include "AnswerJudge.h"
#include "EventGuard.h"
#include "Fonts.h"
#include "Module1.h"
#include "PictureBox.h"
#include "ProgramFile.h"
#include "QuestionPicture.h"
#include "Twips.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbScrollBar.h"

#include <QEvent>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QPainter>

using namespace Module1;

namespace {

// The marker takes the presses that land on it, so a press on the marker
// itself changes nothing. It is painted in its own colours also where the
// picture under it is disabled (a saved result): the style's disabled grey
// would hide it on a blue picture.
class MarkerEvents : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: return true;
        case QEvent::Paint: {
            auto* marker = static_cast<QLabel*>(watched);
            QPainter painter(marker);
            painter.drawPixmap(0, 0, marker->pixmap());
            return true;
        }
        default: return QObject::eventFilter(watched, event);
        }
    }
};

int Twip(const QVariant& v)
{
    return Twips::roundHalfEven(v.toDouble());
}

const char* const kMarkerFile = "Imageicon.jpg";
const char* const kDataName = "hot-spot";

}  // namespace

QPixmap HotSpotQuestion::DefaultMarker()
{
    QPixmap dot(24, 24);
    dot.fill(Qt::transparent);
    QPainter p(&dot);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 255));
    p.drawEllipse(QRectF(1, 1, 22, 22));
    return dot;
}

HotSpotQuestion::HotSpotQuestion(ExamWindow& exam) : QuestionTypeHandler(exam)
{
    QFrame* panel = exam.FraHSType;
    Twips::setGeometry(panel, kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight);
    Twips::setGeometry(exam.VSchotspot, kBarLeft, 0, kBarWidth, kBarHeight);
    VbColor::setBackColor(panel, VbColor::vbWhite);
    panel->setFont(Fonts::designFont("Book Antiqua", 9.75));

    lblhsqus = Controls::make<VbLabel>(panel, "lblhsqus", kTextLeft, kTextTop, kPictureWidth, 300);
    Controls::declare(lblhsqus, "lblhsqus", 0);
    lblhsqus->setWordWrap(true);
    lblhsqus->setAutoSize(true);
    VbColor::setBackColor(lblhsqus, VbColor::vbWhite);
    lblhsqus->setVisible(false);
    lblhsqus->ensurePolished();

    Pichstype = Controls::make<PictureBox>(panel, "Pichstype", kPictureLeft, kPictureTop, kPictureWidth, kPictureHeight);
    VbColor::setBackColor(Pichstype, VbColor::vbWhite);
    QObject::connect(Pichstype, &PictureBox::MouseDown, Pichstype, [this](Qt::MouseButton button, int x, int y) {
        runGuarded([&] { Pichstype_MouseDown(int(button), x, y); });
    });

    Pichsicon = exam.Pichsicon;
    Pichsicon->setParent(Pichstype);
    Twips::setGeometry(Pichsicon, 480, 240, kMarkerSize, kMarkerSize);
    Pichsicon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Pichsicon->setPixmap(DefaultMarker());
    Pichsicon->setVisible(false);
    mMarkerEvents = new MarkerEvents(Pichsicon);
    Pichsicon->installEventFilter(mMarkerEvents);

    exam.VSchotspot->setSmallChange(kScrollStep);
    exam.VSchotspot->setLargeChange(kScrollStep);
    QObject::connect(exam.VSchotspot, &VbScrollBar::Change, exam.VSchotspot,
                     [this] { runGuarded([this] { VSchotspot_Change(); }); });
}

HotSpotQuestion::~HotSpotQuestion() = default;

// --- Building ------------------------------------------------------------------------------

void HotSpotQuestion::Display()
{
    DispHotSpotQues();
    DispHotSpotPicture();
}

void HotSpotQuestion::DispHotSpotQues()
{
    mMarkerBeforeShow.Forget();
    Recordset rs = gconDB.OpenRecordset(
        "SELECT Questions.QName FROM Questions JOIN Categories ON Categories.\"Index\" = Questions.CatInd "
        "WHERE Questions.QId = ?",
        {gintCurQId});
    const QString text = rs.Eof() ? QString() : rs.Fields("QName").toString();
    mintHotSpotTops = {0};
    Twips::setWidth(lblhsqus, Twips::width(exam.FraHSType) - kTextMargin);
    lblhsqus->setCaption(text);
    lblhsqus->setEnabled(!gblnSavedResultView);
    lblhsqus->setVisible(true);
    mintHotSpotTops[0] = Twips::top(lblhsqus);
    Twips::setTop(Pichstype, Twips::bottom(lblhsqus));
    exam.FraHSType->setVisible(true);
    exam.FraHSType->raise();
}

void HotSpotQuestion::DispHotSpotPicture()
{
    Pichstype->ClearPicture();
    Recordset picture = gconDB.OpenRecordset(
        "SELECT CtlPath, CtlWidth, CtlHeight FROM ImgCoord WHERE QID = ? AND CtlType = 'PictureBox' ORDER BY rowid",
        {gintCurQId});
    mPictureSize = QSize(kPictureWidth, kPictureHeight);
    const bool named = !picture.Eof();
    const QString stored = named ? picture.Fields("CtlPath").toString() : QString();
    if (named)
        mPictureSize = QSize(Twip(picture.Fields("CtlWidth")), Twip(picture.Fields("CtlHeight")));
    picture.Close();
    Twips::setWidth(Pichstype, mPictureSize.width());
    Twips::setHeight(Pichstype, mPictureSize.height());

    HideMarker();
    Recordset marker = gconDB.OpenRecordset(
        "SELECT CtlTop, CtlLeft, CtlWidth, CtlHeight, CtlPath FROM HsIconCoord WHERE QID = ? ORDER BY rowid",
        {gintCurQId});
    if (!marker.Eof()) {
        // Only a marker picture the program ships is read; a result file may
        // name any path.
        QPixmap look = DefaultMarker();
        const QString path = ProgramFile::Find(marker.Fields("CtlPath").toString());
        if (!path.isEmpty()) {
            QImageReader reader(path);
            reader.setDecideFormatFromContent(true);
            const QImage image = reader.read();
            if (!image.isNull())
                look = QPixmap::fromImage(image);
        }
        Pichsicon->setPixmap(look);
        PlaceMarker(QRect(Twip(marker.Fields("CtlLeft")), Twip(marker.Fields("CtlTop")), Twip(marker.Fields("CtlWidth")),
                          Twip(marker.Fields("CtlHeight"))));
    }

    exam.FraHSType->setEnabled(!gblnSavedResultView);
    Pichstype->setEnabled(!gblnSavedResultView);
    SetScrollRange();

    // Last, with the question laid out behind the box: a picture that cannot
    // be shown is reported and leaves the white area of the question's size
    // to click on.
    if (named)
        QuestionPicture::Load(*Pichstype, stored, kDataName);
    else
        QuestionPicture::ReportMissing(kDataName);
}

void HotSpotQuestion::SetScrollRange()
{
    const int bottom = Twips::bottom(Pichstype);
    if (bottom > Twips::height(exam.FraHSType)) {
        exam.VSchotspot->setVisible(true);
        exam.VSchotspot->setMax(bottom);
    }
}

void HotSpotQuestion::PlaceMarker(const QRect& place)
{
    mMarker = place;
    mMarkerSize = place.size();
    Twips::setGeometry(Pichsicon, place);
    Pichsicon->setVisible(true);
    Pichsicon->raise();
}

void HotSpotQuestion::HideMarker()
{
    mMarker.reset();
    Pichsicon->setVisible(false);
}

// --- The candidate's press and the save ---------------------------------------------------------

void HotSpotQuestion::Pichstype_MouseDown(int, int x, int y)
{
    // The corner goes on the pressed point: no centring, no clamping.
    PlaceMarker(QRect(QPoint(x, y), mMarkerSize));
    mMarkerBeforeShow.MarkChanged(0);
}

void HotSpotQuestion::SaveHotSpotAns()
{
    const bool placed = Pichsicon->isVisibleTo(Pichstype);
    const int left = placed ? Twips::left(Pichsicon) : 0;
    const int top = placed ? Twips::top(Pichsicon) : 0;

    Connection::Batch batch(gconDB);
    gconDB.Execute("DELETE FROM HsIconCoord WHERE QID = ?", {gintCurQId});
    if (placed) {
        gconDB.Execute(
            "INSERT INTO HsIconCoord (CtlName, CtlType, CtlTop, CtlLeft, CtlWidth, CtlHeight, QID, CtlPath) "
            "VALUES ('Pichsicon', 'PictureBox', ?, ?, ?, ?, ?, ?)",
            {top, left, Twips::width(Pichsicon), Twips::height(Pichsicon), gintCurQId, kMarkerFile});
    }
    // Without a correct area the marker can only miss.
    Recordset area = gconDB.OpenRecordset(
        "SELECT CtlLeft, CtlTop, CtlWidth, CtlHeight FROM ImgCoord WHERE QID = ? AND CtlType = 'Image' ORDER BY rowid",
        {gintCurQId});
    bool hit = false;
    if (!area.Eof()) {
        const AnswerJudge::HotSpotArea a{area.Fields("CtlLeft").toFloat(), area.Fields("CtlTop").toFloat(),
                                         area.Fields("CtlWidth").toFloat(), area.Fields("CtlHeight").toFloat()};
        hit = AnswerJudge::IsHotSpotHit(left, top, a);
    }
    gconDB.Execute("UPDATE HsIconCoord SET AnsCor = ? WHERE QID = ?", {hit ? -1 : 0, gintCurQId});
    if (placed)
        exam.SetQuesAttempted();
    const bool right = AnswerJudge::IsRight(gintCurQId, "HS");
    gconDB.Execute("UPDATE QuestIds SET Incorrect = ? WHERE QId = ?", {right ? 0 : 1, gintCurQId});
    batch.commit();
}

// --- Show Ans, Reset, clearing ---------------------------------------------------------------------

void HotSpotQuestion::ShowHotSpotAns()
{
    // Remembered also when the question has no correct area to show: Show
    // Ans off then gives the candidate's marker back as it was.
    mMarkerBeforeShow.Remember(QList<std::optional<QRect>>{mMarker});
    Recordset area = gconDB.OpenRecordset(
        "SELECT CtlLeft, CtlTop FROM ImgCoord WHERE QID = ? AND CtlType = 'Image' ORDER BY rowid", {gintCurQId});
    if (area.Eof())
        return;
    PlaceMarker(QRect(QPoint(Twip(area.Fields("CtlLeft")), Twip(area.Fields("CtlTop"))), mMarkerSize));
}

void HotSpotQuestion::HideHotSpotAns()
{
    // The candidate's own marker comes back (none: the marker goes), unless
    // the candidate pressed on the picture while the answer showed.
    mMarkerBeforeShow.Restore([this](int, const std::optional<QRect>& before) {
        if (before)
            PlaceMarker(*before);
        else
            HideMarker();
    });
}

void HotSpotQuestion::Reset()
{
    mMarkerBeforeShow.Forget();
    HideMarker();
}

void HotSpotQuestion::Clear()
{
    Reset();
}

void HotSpotQuestion::ResetScrollBars()
{
    // Show Ans went off with the move; the shown marker stays and is stored.
    mMarkerBeforeShow.Forget();
}

// --- Scrolling and resizing ---------------------------------------------------------------------------

void HotSpotQuestion::VSchotspot_Change()
{
    Twips::setTop(lblhsqus, mintHotSpotTops.value(0) - exam.VSchotspot->Value());
    Twips::setTop(Pichstype, Twips::bottom(lblhsqus));
}

void HotSpotQuestion::Relayout()
{
    if (exam.strQuestType != "HS" || !lblhsqus->isVisibleTo(exam.FraHSType))
        return;
    exam.VSchotspot->setValue(0);
    exam.VSchotspot->setVisible(false);
    Twips::setWidth(lblhsqus, Twips::width(exam.FraHSType) - kTextMargin);
    // The window's proportional pass gave the label a scaled height: fit it to its text again.
    lblhsqus->setCaption(lblhsqus->Caption());
    mintHotSpotTops = {Twips::top(lblhsqus)};
    Twips::setTop(Pichstype, Twips::bottom(lblhsqus));
    Twips::setWidth(Pichstype, mPictureSize.width());
    Twips::setHeight(Pichstype, mPictureSize.height());
    // The marker keeps its own size and its point on the picture.
    Twips::setGeometry(Pichsicon, mMarker.value_or(QRect(QPoint(480, 240), mMarkerSize)));
    SetScrollRange();
}
