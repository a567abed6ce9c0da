#include "FillType1Question.h"

#include "AnswerJudge.h"
#include "BlankMarker.h"
#include "EventGuard.h"
#include "Fonts.h"
#include "Module1.h"
#include "SingleLineText.h"
#include "Twips.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbScrollBar.h"

#include <algorithm>

#include <QFontMetrics>
#include <QFrame>
#include <QLineEdit>

using namespace Module1;

namespace {
constexpr VbColor::Value kBoxColor = 0x00FFFFC0;  // light cyan
}

FillType1Question::FillType1Question(ExamWindow& exam) : QuestionTypeHandler(exam)
{
    QFrame* panel = exam.FrafillType1;
    VbColor::setBackColor(panel, VbColor::vbWhite);
    // Fill-in questions keep the window's design font: the text size does not apply.
    panel->setFont(Fonts::designFont("Book Antiqua", 9.75));

    auto* box = Controls::make<QLineEdit>(panel, "txtfillans", 0, 0, kBoxWidth, kBoxHeight);
    VbColor::setBackColor(box, kBoxColor);
    box->setVisible(false);
    txtfillans.setTemplate(box);
    PrepareBox(box, 0);

    auto* line = Controls::make<VbLabel>(panel, "lblqusfill", kLineLeft, kFirstLineTop, 0, 0);
    line->setWordWrap(false);
    line->setAutoSize(true);
    // A line is a box high: its words stand level with the text typed in its boxes.
    line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    VbColor::setBackColor(line, VbColor::vbWindowBackground);
    line->setVisible(false);
    lblqusfill.setTemplate(line);
    FitLine(line);

    exam.VScFillType1->setSmallChange(360);
    exam.VScFillType1->setLargeChange(360);
    QObject::connect(exam.VScFillType1, &VbScrollBar::Change, exam.VScFillType1,
                     [this] { runGuarded([this] { VScFillType1_Change(); }); });
}

int FillType1Question::TextWidth(const VbLabel* label, const QString& text)
{
    const QMargins m = label->contentsMargins();
    const int px = QFontMetrics(label->font()).horizontalAdvance(text) + m.left() + m.right() + 2 * label->margin();
    return Twips::fromPixels(px);
}

int FillType1Question::BoxHeight() const
{
    // One typed line whole, descenders included, inside the box's frame and
    // margins: the height the box itself asks for at its font.
    const QLineEdit* box = txtfillans(0);
    return Twips::fromPixels(std::max(box->sizeHint().height(), box->minimumSizeHint().height()));
}

int FillType1Question::GapSpaces(const VbLabel* label)
{
    // The words after a blank go on right of its box: the gap is at least as
    // wide as the box. A pixel more, as a line's fractional advances are
    // rounded as a whole, not space by space.
    const QFontMetrics fm(label->font());
    const int box = Twips::toPixels(kBoxWidth) + 1;
    int n = BlankMarker::kGapSpaces;
    while (fm.horizontalAdvance(QString(n, QLatin1Char(' '))) < box)
        ++n;
    return n;
}

void FillType1Question::FitLine(VbLabel* label)
{
    // A label sized to its text on one line, its width counting trailing
    // spaces: a box goes right after them. It is as high as a box, so that the
    // boxes set into it hold a typed line whole and lines never overlap.
    // The label draws its text in whole pixels rounded up, which can be a pixel
    // more than the advance or the font's height: it gets the larger of the two.
    const QMargins m = label->contentsMargins();
    const QFontMetrics fm(label->font());
    const QSize drawn = fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::TextExpandTabs, label->text()).size();
    const int frame = 2 * label->margin();
    const int height = std::max(fm.height(), drawn.height()) + m.top() + m.bottom() + frame;
    const int width = std::max(Twips::toPixels(TextWidth(label, label->text())),
                               drawn.width() + m.left() + m.right() + frame);
    Twips::setGeometry(label, Twips::left(label), Twips::top(label), Twips::fromPixels(width),
                       std::max(Twips::fromPixels(height), BoxHeight()));
}

void FillType1Question::PrepareBox(QLineEdit* box, int index)
{
    SingleLineText::Apply(box);
    // Typing or dropping into a box makes its text the candidate's own, also
    // while Show Ans is on: it loses the look of a shown answer.
    QObject::connect(box, &QLineEdit::textEdited, box, [this, box, index] {
        if (mTyped.IsShowing(index))
            VbColor::setBackColor(box, kBoxColor);
        mTyped.MarkChanged(index);
    });
}

QList<QLineEdit*> FillType1Question::Boxes() const
{
    QList<QLineEdit*> out;
    for (int i = 0; i < mintBlankCount; ++i) {
        if (QLineEdit* b = txtfillans(i))
            out << b;
    }
    return out;
}

QList<qint64> FillType1Question::BlankRows()
{
    Recordset rs = gconDB.OpenRecordset(
        "SELECT rowid FROM FillNBlankType1 WHERE QID = ? AND AnsCtlVisible = 1 ORDER BY AnsSrNo, rowid",
        {gintCurQId});
    QList<qint64> rows;
    for (; !rs.Eof(); rs.MoveNext())
        rows << rs.Fields(0).toLongLong();
    return rows;
}

// --- Building ------------------------------------------------------------------------------

void FillType1Question::Display()
{
    DispFillType1Ques();
    RestoreFillType1Ans();
}

void FillType1Question::DispFillType1Ques()
{
    mTyped.Forget();
    Recordset rs =
        gconDB.OpenRecordset("SELECT QName FROM Questions WHERE QID = ? AND QType = 'F1'", {gintCurQId});
    // No row of type F1, or no text: the panel shows no line.
    const QString text = rs.Eof() ? QString() : rs.Fields("QName").toString();

    mintLineBreaks = BlankMarker::CountLineBreaks(text);
    mintBlankCount = BlankMarker::CountBlanks(text);
    const QStringList lines = BlankMarker::Lines(text);

    VbLabel* first = lblqusfill(0);
    first->setCaption(QString());
    FitLine(first);
    if (!lines.isEmpty()) {
        first->setVisible(true);
        mintFillLblTop.last() = Twips::top(first);
        mintFillLblTop.append(0);
        for (int i = 1; i <= mintLineBreaks; ++i) {
            VbLabel* above = lblqusfill(i - 1);
            VbLabel* label = lblqusfill.load(i);
            FitLine(label);
            Twips::setTop(label, Twips::top(above) + Twips::height(above));
            label->setVisible(true);
            mintFillLblTop.last() = Twips::top(label);
            mintFillLblTop.append(0);
        }
    }
    for (int i = 1; i < mintBlankCount; ++i)
        PrepareBox(txtfillans.load(i), i);

    mintBlankInd = 0;
    for (int i = 0; i < lines.size(); ++i)
        BuildFillType1Line(lines[i], i);

    exam.FrafillType1->setVisible(true);
    exam.FrafillType1->raise();
}

void FillType1Question::BuildFillType1Line(const QString& line, int index)
{
    VbLabel* label = lblqusfill(index);
    if (!label)
        return;
    const BlankMarker::LineLayout layout = BlankMarker::LayOut(line, GapSpaces(label));
    for (const QString& before : layout.beforeBlank) {
        QLineEdit* box = txtfillans(mintBlankInd);
        if (!box)
            break;
        Twips::setGeometry(box, Twips::left(label) + TextWidth(label, before), Twips::top(label), kBoxWidth,
                           Twips::height(label));
        box->setVisible(true);
        VbColor::setBackColor(box, kBoxColor);
        box->raise();
        mintFillTxtTop.last() = Twips::top(box);
        mintFillTxtTop.append(0);
        ++mintBlankInd;
    }
    label->setCaption(layout.text);
    FitLine(label);
}

// --- Restore and scrolling ---------------------------------------------------------------------

void FillType1Question::RestoreFillType1Ans()
{
    Recordset rs = gconDB.OpenRecordset(
        "SELECT AnsSel FROM FillNBlankType1 WHERE QID = ? AND AnsCtlVisible = 1 ORDER BY AnsSrNo, rowid",
        {gintCurQId});
    const QList<QLineEdit*> boxes = Boxes();
    for (int i = 0; !rs.Eof() && i < boxes.size(); rs.MoveNext(), ++i) {
        boxes[i]->setText(rs.Fields(0).toString());
        // A long answer shows from its start; a disabled box could never be moved there.
        boxes[i]->setCursorPosition(0);
    }
    if (gblnSavedResultView) {
        for (int i : txtfillans.indexes()) {
            txtfillans(i)->setReadOnly(true);
            txtfillans(i)->setEnabled(false);
        }
        for (int i : lblqusfill.indexes())
            lblqusfill(i)->setEnabled(false);
    }
    SetFillType1Scroll();
}

void FillType1Question::SetFillType1Scroll()
{
    const int frameHeight = Twips::height(exam.FrafillType1);
    for (int i : lblqusfill.indexes()) {
        const int bottom = Twips::bottom(lblqusfill(i));
        if (bottom > frameHeight) {
            exam.VScFillType1->setVisible(true);
            exam.VScFillType1->setMax(bottom);
        }
    }
}

void FillType1Question::VScFillType1_Change()
{
    if (exam.strQuestType != "F1")
        return;
    const int v = exam.VScFillType1->Value();
    for (int i : lblqusfill.indexes()) {
        if (i < mintFillLblTop.size())
            Twips::setTop(lblqusfill(i), mintFillLblTop[i] - v);
    }
    for (int j : txtfillans.indexes()) {
        if (j < mintFillTxtTop.size())
            Twips::setTop(txtfillans(j), mintFillTxtTop[j] - v);
    }
}

// --- Saving ---------------------------------------------------------------------------------

void FillType1Question::SaveFillType1Ans()
{
    const QList<qint64> rows = BlankRows();
    const QList<QLineEdit*> boxes = Boxes();
    bool anyText = false;
    Connection::Batch batch(gconDB);
    for (int i = 0; i < rows.size() && i < boxes.size(); ++i) {
        const QString text = boxes[i]->text();
        gconDB.Execute("UPDATE FillNBlankType1 SET AnsSel = ? WHERE rowid = ?", {text, rows[i]});
        anyText = anyText || !text.isEmpty();
    }
    if (anyText)
        exam.SetQuesAttempted();
    const bool right = AnswerJudge::IsRight(gintCurQId, "F1");
    gconDB.Execute("UPDATE QuestIds SET Incorrect = ? WHERE QId = ?", {right ? 0 : 1, gintCurQId});
    batch.commit();
}

// --- Clearing, Reset and Show Ans -------------------------------------------------------------------

void FillType1Question::RemoveControls()
{
    VbLabel* first = lblqusfill(0);
    first->setCaption(QString());
    first->setVisible(false);
    first->setEnabled(true);
    lblqusfill.unloadAbove(0);
    QLineEdit* box = txtfillans(0);
    box->clear();
    box->setVisible(false);
    box->setReadOnly(false);
    box->setEnabled(true);
    txtfillans.unloadAbove(0);
}

void FillType1Question::clearfilltype1()
{
    if (exam.strQuestType != "F1")
        return;
    RemoveControls();
    mTyped.Forget();
}

void FillType1Question::ResetFillType1Ans()
{
    for (int i : txtfillans.indexes()) {
        txtfillans(i)->clear();
        VbColor::setBackColor(txtfillans(i), kBoxColor);
    }
    mTyped.Forget();
}

void FillType1Question::ShowFillType1Ans()
{
    const QList<QLineEdit*> boxes = Boxes();
    QStringList typed;
    for (QLineEdit* b : boxes)
        typed << b->text();
    mTyped.Remember(typed);
    Recordset rs = gconDB.OpenRecordset(
        "SELECT Answer FROM FillNBlankType1 WHERE QID = ? AND AnsCtlVisible = 1 ORDER BY AnsSrNo, rowid",
        {gintCurQId});
    for (int i = 0; !rs.Eof() && i < boxes.size(); rs.MoveNext(), ++i) {
        boxes[i]->setText(rs.Fields(0).toString());
        SingleLineText::ShowFromStart(boxes[i]);
        VbColor::setBackColor(boxes[i], VbColor::kLightGreen);
    }
}

void FillType1Question::HideFillType1Ans()
{
    // The candidate's own texts come back; a box typed in while the answer
    // showed keeps what was typed.
    const QList<QLineEdit*> boxes = Boxes();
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

void FillType1Question::ClearWindow()
{
    mintFillLblTop = {0};
    mintFillTxtTop = {0};
}

void FillType1Question::ResetScrollBars()
{
    // Show Ans went off with the move: the shown texts stay (they are what a
    // move stores) but lose the colour of a shown answer, a box typed in
    // while shown included.
    if (!mTyped.IsShown())
        return;
    for (QLineEdit* b : Boxes())
        VbColor::setBackColor(b, kBoxColor);
    mTyped.Keep([](int) {});
}

void FillType1Question::Relayout()
{
    if (exam.strQuestType != "F1")
        return;
    QStringList texts;
    QList<VbColor::Value> colors;
    for (QLineEdit* b : Boxes()) {
        texts << b->text();
        colors << VbColor::backColor(b);
    }
    const ShownAnswer<QString> typed = mTyped;

    exam.VScFillType1->setValue(0);
    exam.VScFillType1->setVisible(false);
    RemoveControls();
    ClearWindow();
    DispFillType1Ques();
    const QList<QLineEdit*> boxes = Boxes();
    for (int i = 0; i < boxes.size() && i < texts.size(); ++i) {
        boxes[i]->setText(texts[i]);
        boxes[i]->setCursorPosition(0);
        VbColor::setBackColor(boxes[i], colors[i]);
        if (gblnSavedResultView) {
            boxes[i]->setReadOnly(true);
            boxes[i]->setEnabled(false);
        }
    }
    if (gblnSavedResultView) {
        for (int i : lblqusfill.indexes())
            lblqusfill(i)->setEnabled(false);
    }
    mTyped = typed;
    SetFillType1Scroll();
}
