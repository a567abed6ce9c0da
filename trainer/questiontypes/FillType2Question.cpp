#include "FillType2Question.h"

#include "AnswerJudge.h"
#include "EventGuard.h"
#include "Fonts.h"
#include "MessageBox.h"
#include "Module1.h"
#include "PictureBox.h"
#include "QuestionPicture.h"
#include "SingleLineText.h"
#include "Twips.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbScrollBar.h"

#include <QFrame>
#include <QLineEdit>

using namespace Module1;

namespace {
constexpr VbColor::Value kBoxColor = 0x00C0E0FF;  // light orange
const char* const kDataName = "fill-in-the-blank";

int Twip(const QVariant& v)
{
    return Twips::roundHalfEven(v.toDouble());
}
}  // namespace

FillType2Question::FillType2Question(ExamWindow& exam) : QuestionTypeHandler(exam)
{
    QFrame* panel = exam.FraFillType2;
    VbColor::setBackColor(panel, VbColor::vbWhite);
    panel->setFont(Fonts::designFont("Book Antiqua", 9.75));

    lblfilltype2qus = Controls::make<VbLabel>(panel, "lblfilltype2qus", kLeft, kTextTop, kPictureWidth, 300);
    Controls::declare(lblfilltype2qus, "lblfilltype2qus", 0);
    lblfilltype2qus->setWordWrap(true);
    lblfilltype2qus->setAutoSize(true);
    VbColor::setBackColor(lblfilltype2qus, VbColor::vbWhite);
    lblfilltype2qus->setVisible(false);
    // Sized by its text before it is first shown: the style's font must hold by then.
    lblfilltype2qus->ensurePolished();

    Picfilltype2 = Controls::make<PictureBox>(panel, "Picfilltype2", kLeft, kPictureTop, kPictureWidth, kPictureHeight);
    VbColor::setBackColor(Picfilltype2, VbColor::vbWhite);
    for (int i = 0; i < kBoxCount; ++i) {
        auto* box = Controls::make<QLineEdit>(Picfilltype2, "txtfilltype2", 0, 0, kBoxWidth, kBoxHeight);
        Controls::declare(box, "txtfilltype2", i);
        VbColor::setBackColor(box, kBoxColor);
        SingleLineText::Apply(box);
        box->setVisible(false);
        // Typing or dropping into a box makes its text the candidate's own,
        // also while Show Ans is on: it loses the look of a shown answer.
        QObject::connect(box, &QLineEdit::textEdited, box, [this, box, i] {
            if (mTyped.IsShowing(i))
                VbColor::setBackColor(box, kBoxColor);
            mTyped.MarkChanged(i);
        });
        txtfilltype2 << box;
    }

    exam.VScFillType2->setSmallChange(360);
    exam.VScFillType2->setLargeChange(360);
    QObject::connect(exam.VScFillType2, &VbScrollBar::Change, exam.VScFillType2,
                     [this] { runGuarded([this] { VScFillType2_Change(); }); });
}

QList<QLineEdit*> FillType2Question::UsedBoxes() const
{
    return txtfilltype2.mid(0, mBoxPlaces.size());
}

// --- Building ------------------------------------------------------------------------------

void FillType2Question::Display()
{
    DispFillType2Ques();
    RestoreFillType2Ans();
}

void FillType2Question::DispFillType2Ques()
{
    // Nothing of the last F2 question may show through: its picture goes and
    // every box takes its normal colour again.
    Picfilltype2->ClearPicture();
    for (QLineEdit* box : txtfilltype2) {
        VbColor::setBackColor(box, kBoxColor);
        box->setReadOnly(false);
        box->setEnabled(true);
    }
    mBoxPlaces.clear();
    mPictureSize = QSize();
    mTyped.Forget();

    auto report = [](int number, const QString& description) {
        MsgBox(QString::number(number) + "-" + description);
    };
    try {
        PopulateFillType2qus();

        // A picture that cannot be shown is told as a fault of the question's
        // data; the boxes are still placed where their rows put them, so the
        // question can be answered.
        Recordset path =
            gconDB.OpenRecordset("SELECT ImgPathType1 FROM Type1ImagePath WHERE QID = ? ORDER BY rowid", {gintCurQId});
        if (path.Eof())
            QuestionPicture::ReportMissing(kDataName);
        else
            QuestionPicture::Load(*Picfilltype2, path.Fields("ImgPathType1").toString(), kDataName);

        Recordset boxes = gconDB.OpenRecordset(
            "SELECT CtlTop, CtlLeft, CtlHeight, CtlWidth FROM Coordinates1 "
            "WHERE Qid = ? AND Ctltype = 'TextBox' AND CtlVisible = 1 ORDER BY rowid",
            {gintCurQId});
        // Rows beyond the twelfth box have no box to take them.
        for (; !boxes.Eof() && mBoxPlaces.size() < kBoxCount; boxes.MoveNext()) {
            mBoxPlaces << QRect(Twip(boxes.Fields("CtlLeft")), Twip(boxes.Fields("CtlTop")),
                                Twip(boxes.Fields("CtlWidth")), Twip(boxes.Fields("CtlHeight")));
        }
        PlaceBoxes();

        Recordset picture = gconDB.OpenRecordset(
            "SELECT CtlWidth, CtlHeight FROM Coordinates1 "
            "WHERE Qid = ? AND Ctltype = 'PictureBox' AND CtlVisible = 1 ORDER BY rowid",
            {gintCurQId});
        mPictureSize = QSize(Twip(picture.Fields("CtlWidth")), Twip(picture.Fields("CtlHeight")));
        Twips::setWidth(Picfilltype2, mPictureSize.width());
        Twips::setHeight(Picfilltype2, mPictureSize.height());
    } catch (const DbError& e) {
        report(e.number, e.description);
    }
}

void FillType2Question::PlaceBoxes()
{
    for (int i = 0; i < mBoxPlaces.size(); ++i) {
        QLineEdit* box = txtfilltype2[i];
        box->setVisible(true);
        Twips::setGeometry(box, mBoxPlaces[i]);
    }
}

void FillType2Question::PopulateFillType2qus()
{
    Recordset rs = gconDB.OpenRecordset(
        "SELECT Questions.QName FROM Questions JOIN Categories ON Categories.\"Index\" = Questions.CatInd "
        "WHERE Questions.QId = ?",
        {gintCurQId});
    const QString text = rs.Fields("QName").toString();
    mintFillType2Tops = {0};
    Twips::setWidth(lblfilltype2qus, Twips::width(exam.FraFillType2) - kTextMargin);
    lblfilltype2qus->setCaption(text);
    lblfilltype2qus->setEnabled(!gblnSavedResultView);
    lblfilltype2qus->setVisible(true);
    mintFillType2Tops[0] = Twips::top(lblfilltype2qus);
    Twips::setTop(Picfilltype2, Twips::bottom(lblfilltype2qus));
    exam.FraFillType2->setVisible(true);
    exam.FraFillType2->raise();
}

// --- Restore and scrolling ---------------------------------------------------------------------

void FillType2Question::RestoreFillType2Ans()
{
    Recordset rs = gconDB.OpenRecordset(
        "SELECT AnsSel FROM FillNBlankType2 WHERE QID = ? AND CtlVisible = 1 ORDER BY AnsSrNo, rowid", {gintCurQId});
    const QList<QLineEdit*> boxes = UsedBoxes();
    for (int i = 0; !rs.Eof() && i < boxes.size(); rs.MoveNext(), ++i) {
        boxes[i]->setText(rs.Fields(0).toString());
        // A long answer shows from its start; a disabled box could never be moved there.
        boxes[i]->setCursorPosition(0);
    }
    if (gblnSavedResultView) {
        for (QLineEdit* box : txtfilltype2) {
            box->setEnabled(false);
            box->setReadOnly(true);
        }
    }
    const int bottom = Twips::bottom(Picfilltype2);
    if (bottom > Twips::height(exam.FraFillType2)) {
        exam.VScFillType2->setVisible(true);
        exam.VScFillType2->setMax(bottom);
    }
}

void FillType2Question::VScFillType2_Change()
{
    Twips::setTop(lblfilltype2qus, mintFillType2Tops.value(0) - exam.VScFillType2->Value());
    Twips::setTop(Picfilltype2, Twips::bottom(lblfilltype2qus));
}

// --- Saving ---------------------------------------------------------------------------------

void FillType2Question::SaveFillType2Ans()
{
    Recordset rs = gconDB.OpenRecordset(
        "SELECT rowid FROM FillNBlankType2 WHERE QID = ? AND CtlVisible = 1 ORDER BY AnsSrNo, rowid", {gintCurQId});
    const QList<QLineEdit*> boxes = UsedBoxes();
    bool anyText = false;
    Connection::Batch batch(gconDB);
    for (int i = 0; !rs.Eof() && i < boxes.size(); rs.MoveNext(), ++i) {
        const QString text = boxes[i]->text();
        gconDB.Execute("UPDATE FillNBlankType2 SET AnsSel = ? WHERE rowid = ?", {text, rs.Fields(0)});
        anyText = anyText || !text.isEmpty();
    }
    if (anyText)
        exam.SetQuesAttempted();
    const bool right = AnswerJudge::IsRight(gintCurQId, "F2");
    gconDB.Execute("UPDATE QuestIds SET Incorrect = ? WHERE QId = ?", {right ? 0 : 1, gintCurQId});
    batch.commit();
}

// --- Clearing, Reset and Show Ans -------------------------------------------------------------------

void FillType2Question::clearfilltype2()
{
    for (QLineEdit* box : txtfilltype2) {
        box->clear();
        box->setVisible(false);
    }
    mBoxPlaces.clear();
    mTyped.Forget();
}

void FillType2Question::ResetFillType2Ans()
{
    for (QLineEdit* box : txtfilltype2) {
        if (!box->isVisibleTo(Picfilltype2))
            continue;
        box->clear();
        VbColor::setBackColor(box, kBoxColor);
    }
    mTyped.Forget();
}

void FillType2Question::ShowFillType2Ans()
{
    const QList<QLineEdit*> boxes = UsedBoxes();
    QStringList typed;
    for (QLineEdit* b : boxes)
        typed << b->text();
    mTyped.Remember(typed);
    Recordset rs = gconDB.OpenRecordset(
        "SELECT Answer FROM FillNBlankType2 WHERE QID = ? AND CtlVisible = 1 ORDER BY AnsSrNo, rowid", {gintCurQId});
    for (int i = 0; !rs.Eof() && i < boxes.size(); rs.MoveNext(), ++i) {
        boxes[i]->setText(rs.Fields(0).toString());
        SingleLineText::ShowFromStart(boxes[i]);
        VbColor::setBackColor(boxes[i], VbColor::kLightGreen);
    }
}

void FillType2Question::HideFillType2Ans()
{
    // The candidate's own texts come back; a box typed in while the answer
    // showed keeps what was typed.
    const QList<QLineEdit*> boxes = UsedBoxes();
    for (QLineEdit* b : boxes)
        VbColor::setBackColor(b, kBoxColor);
    mTyped.Restore([&boxes](int i, const QString& text) {
        if (i < boxes.size()) {
            boxes[i]->setText(text);
            SingleLineText::ShowFromStart(boxes[i]);
        }
    });
}

// --- Window hooks ---------------------------------------------------------------------------------

void FillType2Question::ResetScrollBars()
{
    // As in F1: the shown texts stay and lose the colour of a shown answer.
    if (!mTyped.IsShown())
        return;
    for (QLineEdit* box : txtfilltype2)
        VbColor::setBackColor(box, kBoxColor);
    mTyped.Keep([](int) {});
}

void FillType2Question::Relayout()
{
    if (exam.strQuestType != "F2" || !lblfilltype2qus->isVisibleTo(exam.FraFillType2))
        return;
    exam.VScFillType2->setValue(0);
    exam.VScFillType2->setVisible(false);
    // The text wraps at the new width; the picture and its boxes keep the
    // places and sizes the question gives them.
    Twips::setWidth(lblfilltype2qus, Twips::width(exam.FraFillType2) - kTextMargin);
    // The window's proportional pass gave the label a scaled height: fit it to its text again.
    lblfilltype2qus->setCaption(lblfilltype2qus->Caption());
    mintFillType2Tops = {Twips::top(lblfilltype2qus)};
    Twips::setTop(Picfilltype2, Twips::bottom(lblfilltype2qus));
    if (mPictureSize.isValid()) {
        Twips::setWidth(Picfilltype2, mPictureSize.width());
        Twips::setHeight(Picfilltype2, mPictureSize.height());
    }
    PlaceBoxes();
    const int bottom = Twips::bottom(Picfilltype2);
    if (bottom > Twips::height(exam.FraFillType2)) {
        exam.VScFillType2->setVisible(true);
        exam.VScFillType2->setMax(bottom);
    }
}
