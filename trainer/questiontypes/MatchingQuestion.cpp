/*
 * Runs drag-and-drop matching questions: the DragNDrop rows become a column of items and a column
 * of slots, and a drop copies an item's caption and Tag onto a slot. Display checks the rows,
 * measures one common label size, places both columns, sets the scroll bar and puts stored matches
 * back; saving goes the other way, from slot labels to AnsSel and the verdict. A slot's Tag is the
 * number of the item matched to it, 0 for none, and mCandidate holds the candidate's slots while
 * the correct answer shows. The labels belong to the window and are reused, so the ones not hidden
 * are the ones in use. mShown is true only for a question whose rows passed the check, and much of
 * the code returns early without it.
 */
#include "MatchingQuestion.h"

#include "AnswerJudge.h"
#include "ControlArray.h"
#include "DragController.h"
#include "EventGuard.h"
#include "MessageBox.h"
#include "Module1.h"
#include "MouseEvents.h"
#include "OptionShuffle.h"
#include "Twips.h"
#include "VbLabel.h"
#include "VbScrollBar.h"
#include "VbTag.h"

#include <QFrame>
#include <algorithm>

using namespace Module1;

namespace {

// Caps the upper end only; a negative position passes through unchanged.
int clampTwips(int v)
{
    return qMin(v, MatchingQuestion::kMaxTwips);
}

// isHidden looks at the label's own flag, so a label counts as in use even while its panel or
// window is not on screen. A null pointer gives false, which the save relies on for rows without a
// label.
bool visible(const QWidget* w)
{
    return w && !w->isHidden();
}

}  // namespace

MatchingQuestion::MatchingQuestion(ExamWindow& exam) : QuestionTypeHandler(exam)
{
    // This hidden label is never shown to the candidate; MeasureDragType2Labels puts each text in
    // it to read off a size. The box frame is part of that size. The panel is its parent and
    // deletes it.
    mMeasure = new VbLabel(exam.Fradragtype2ques);
    mMeasure->setFrameShape(QFrame::Box);
    mMeasure->setVisible(false);

    // The index is captured by value, so each handler keeps the number of its own label after the
    // loop has ended.
    for (int i = 0; i < kLabels; ++i) {
        MouseEvents::watch(exam.lbldragtypequsoption[i],
                           {[this, i](int button, int, int, int) { lbldragtypequsoption_MouseDown(i, button); },
                            [this, i](int button, int, int, int) { lbldragtypequsoption_MouseMove(i, button); },
                            [this, i](int button, int, int, int) { lbldragtypequsoption_MouseUp(i, button); }});
        MouseEvents::watch(exam.lbldragtype2ansoption[i],
                           {[this, i](int, int, int, int) { lbldragtype2ansoption_MouseDown(i); },
                            {},
                            [this, i](int, int, int, int) { lbldragtype2ansoption_MouseUp(i); }});
        exam.dragController->RegisterTarget(
            exam.lbldragtype2ansoption[i],
            [this, i](QWidget* source, int, int) { lbldragtype2ansoption_DragDrop(i, source); },
            [this, i](QWidget* source, int x, int y, int state) {
                runGuarded([&] { lbldragtype2ansoption_DragOver(i, source, x, y, state); });
            });
    }
    // A drop beside the slots matches nothing, but the panel must still be a target: the hover
    // leaves slots in the wrong colour for their content, and this drop puts the colours right.
    exam.dragController->RegisterTarget(exam.Fradragtype2ques,
                                        [this](QWidget* source, int, int) { Fradragtype2ques_DragDrop(source); });
    QObject::connect(exam.vscrdragtype2ques, &VbScrollBar::Change, exam.vscrdragtype2ques,
                     [this] { runGuarded([this] { vscrdragtype2ques_Change(); }); });
}

MatchingQuestion::~MatchingQuestion() = default;

VbLabel* MatchingQuestion::Question() const
{
    return exam.lbldragtype2ques(0);
}

// Looks a row up by its AnsSrNo, not by its place in the list, and gives nullptr for a number no
// row has. The pointer goes into mRows, so it must not be kept across a new read or a clear.
const MatchingQuestion::Row* MatchingQuestion::RowNo(int srNo) const
{
    for (const Row& r : mRows) {
        if (r.srNo == srNo)
            return &r;
    }
    return nullptr;
}

// The number of item labels in use, which can be lower than the number of item rows: four items of
// which two share a text give 3. Labels are filled from index 0 without holes, so the count less
// one is the last label's index.
int MatchingQuestion::CountDragType2QuesLbls() const
{
    return static_cast<int>(std::count_if(exam.lbldragtypequsoption.cbegin(), exam.lbldragtypequsoption.cend(), visible));
}

int MatchingQuestion::CountDragType2AnsLbls() const
{
    return static_cast<int>(
        std::count_if(exam.lbldragtype2ansoption.cbegin(), exam.lbldragtype2ansoption.cend(), visible));
}

// Finds the label below which the review may start. All labels in both columns have one height, so
// the column with more labels ends lower; with 3 items and 5 slots it is slot index 4. Equal
// counts give the last item, and no labels at all give the question text.
VbLabel* MatchingQuestion::LongerColumnLast() const
{
    const int a = CountDragType2QuesLbls();
    const int b = CountDragType2AnsLbls();
    if (b > a)
        return exam.lbldragtype2ansoption[b - 1];
    return a > 0 ? exam.lbldragtypequsoption[a - 1] : Question();
}

// --- Building ------------------------------------------------------------------------------

void MatchingQuestion::Display()
{
    DispDragType2Ques();
    // The label sizes were measured at mintFontSize already, so setting the fonts after placing
    // still fits them. A refused question has no labels to treat.
    if (mShown)
        SetDragType2FontSize();
}

// Fills the text and mRows, and returns false when the question is not of this type, has no text
// or has rows the screen cannot show. On false mRows may be half filled, which is why the caller
// goes on to Refuse.
bool MatchingQuestion::ReadQuestion(QString& text)
{
    const QVariant name = gconDB.Scalar("SELECT QName FROM Questions WHERE QId = ? AND QType = 'DT2'", {gintCurQId});
    if (name.isNull())
        return false;
    text = name.toString();
    mRows.clear();
    Recordset rs = gconDB.OpenRecordset(
        "SELECT AnsSrNo, Question, Answer, Quesctlvisible, Ansctlvisible, AnsCor, AnsSel, AnsRand FROM DragNDrop "
        "WHERE QId = ? ORDER BY AnsSrNo",
        {gintCurQId});
    // Each counter gives the number the next item or slot must have: items numbered 1, 2, 4 fail
    // at the third, where 3 is expected. The later code leans on this when it takes AnsSrNo less
    // one as a label or row index.
    int items = 0;
    int slotCount = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        Row r;
        r.srNo = rs.Fields("AnsSrNo").toInt();
        r.question = rs.Fields("Question").toString();
        r.answer = rs.Fields("Answer").toString();
        r.item = rs.Fields("Quesctlvisible").toInt() == 1;
        r.slot = rs.Fields("Ansctlvisible").toInt() == 1;
        r.cor = rs.Fields("AnsCor").toInt();
        // A null column reads as 0 here, which means no match, the same as a cleared answer.
        r.ansSel = rs.Fields("AnsSel").toInt();
        r.ansRand = rs.Fields("AnsRand").toInt();
        // Items and slots are each numbered 1.. without gaps, their texts present.
        if (r.item && (r.srNo != ++items || rs.Fields("Question").isNull()))
            return false;
        if (r.slot && (r.srNo != ++slotCount || rs.Fields("Answer").isNull()))
            return false;
        mRows.append(r);
    }
    // One item is the least a question needs, while slots may be missing. The upper limit keeps
    // every later label index below kLabels.
    return items >= 1 && mRows.size() <= kLabels;
}

// With mShown false and no rows, a later save, reset, scroll or change of text size leaves the
// refused question's stored answers alone.
void MatchingQuestion::Refuse()
{
    mShown = false;
    mRows.clear();
    MsgBox(QString("The matching data of question %1 is incomplete").arg(gintCurQId), vbExclamation);
}

// The order of steps matters. Measuring gives the size that placing uses, the slots stand to the
// right of the first item, the scroll bar needs the end of both columns, and stored matches come
// after the slots because placing a slot resets its caption and Tag.
void MatchingQuestion::DispDragType2Ques()
{
    mShown = false;
    QString text;
    if (!ReadQuestion(text)) {
        Refuse();
        return;
    }
    mintDragType2Tops.clear();
    exam.Fradragtype2ques->setVisible(true);
    exam.Fradragtype2ques->raise();
    VbLabel* q = Question();
    // Font and width are set before the caption, because setting the caption fits the height to
    // the text, and both columns hang below that height.
    q->setFontSize(exam.mintFontSize);
    Twips::setWidth(q, Twips::width(exam.Fradragtype2ques) - kQuestionMargin);
    q->setCaption(text);
    q->setEnabled(!gblnSavedResultView);
    q->setVisible(true);
    // Element 0 is the question's top with nothing scrolled; the scroll handler and
    // ScrolledSlotTop start from it.
    mintDragType2Tops << clampTwips(Twips::top(q)) << 0;
    mShown = true;

    MeasureDragType2Labels();
    DispDragType2Items();
    DispDragType2Slots();
    SetDragType2ScrollBar();
    RestoreDragType2Ans();
    if (ExamWindow::InReviewMode())
        DisableDragType2Ctls();
}

// Works out one width and height for all labels of both columns. The first pass measures each text
// on a single line and keeps the largest figures; a second pass runs only if two such columns do
// not fit beside each other.
void MatchingQuestion::MeasureDragType2Labels()
{
    QFont f = exam.lbldragtypequsoption[0]->font();
    f.setPointSizeF(exam.mintFontSize);
    mMeasure->setFont(f);
    mMeasure->setWordWrap(false);
    mMeasure->setAutoSize(true);
    mintDragType2ItemLen = mintDragType2SlotLen = 0;
    int itemWidth = 0;
    int itemHeight = 0;
    mintDragType2SlotWidth = mintDragType2SlotHeight = 0;
    QStringList texts;
    for (const Row& r : mRows) {
        if (r.item) {
            mMeasure->setCaption(r.question);
            itemWidth = qMax(itemWidth, Twips::width(mMeasure));
            itemHeight = qMax(itemHeight, Twips::height(mMeasure));
            mintDragType2ItemLen = qMax(mintDragType2ItemLen, int(r.question.size()));
            texts << r.question;
        }
        if (r.slot) {
            mMeasure->setCaption(r.answer);
            mintDragType2SlotWidth = qMax(mintDragType2SlotWidth, Twips::width(mMeasure));
            mintDragType2SlotHeight = qMax(mintDragType2SlotHeight, Twips::height(mMeasure));
            mintDragType2SlotLen = qMax(mintDragType2SlotLen, int(r.answer.size()));
            texts << r.answer;
        }
    }
    mintDragType2LabelWidth = qMax(itemWidth, mintDragType2SlotWidth);
    mintDragType2LabelHeight = qMax(itemHeight, mintDragType2SlotHeight);

    // Both columns and the gap between them stay left of the scroll bar: a
    // wider text wraps, and every label takes the tallest wrapped height.
    const int room = (Twips::left(exam.vscrdragtype2ques) - kBarMargin - Twips::left(exam.lbldragtypequsoption[0]) -
                      kColumnGap) / 2;
    // The room is what is left for both columns after margin and gap, halved. With 9000 twips left
    // each column may be 4500 wide, so a label of 5000 is cut to 4500 and wraps. If there is no
    // room at all, the single-line size is kept.
    mWrap = mintDragType2LabelWidth > room && room > 0;
    if (mWrap) {
        mintDragType2LabelWidth = room;
        // Wrapped text is taller than the single line measured before, so each text is measured
        // again at the narrower width and the earlier height is replaced.
        mMeasure->setWordWrap(true);
        Twips::setWidth(mMeasure, room);
        int height = 0;
        for (const QString& t : texts) {
            mMeasure->setCaption(t);
            height = qMax(height, Twips::height(mMeasure));
        }
        mintDragType2LabelHeight = height;
    }
}

// Changes the size only; the label stays where it is and the caller moves it. It must run after
// measuring and before the next label is placed, since that one hangs from this label's bottom.
void MatchingQuestion::SizeLabel(VbLabel* l) const
{
    l->setWordWrap(mWrap);
    QRect g = Twips::geometry(l);
    g.setWidth(mintDragType2LabelWidth);
    g.setHeight(mintDragType2LabelHeight);
    Twips::setGeometry(l, g);
}

// Shows the items in the drawn order. AnsRand of row k holds the number of the item shown at place
// k: the order 3, 1, 2 is stored as 3 in row 1, 1 in row 2 and 2 in row 3, and item 3 then stands
// on top.
void MatchingQuestion::DispDragType2Items()
{
    QList<int> order;
    for (const Row& r : mRows) {
        if (r.item)
            order << r.ansRand;
    }
    // Drawn at the first display in a test and kept; a stored order that is no
    // order of the item numbers is drawn again.
    if (!OptionShuffle::IsPermutation(order)) {
        order = OptionShuffle::Permutation(static_cast<int>(order.size()));
        // The new order is committed in one go, so the bank does not end up with a mix of old and
        // new numbers that would be no valid order.
        Connection::Batch batch(gconDB);
        for (int k = 0; k < order.size(); ++k) {
            gconDB.Execute("UPDATE DragNDrop SET AnsRand = ? WHERE QId = ? AND AnsSrNo = ? AND Quesctlvisible = 1",
                           {order[k], gintCurQId, k + 1});
            mRows[k].ansRand = order[k];
        }
        batch.commit();
    }
    // j counts labels used, not items read. It stays put when a repeated text is skipped, so items
    // A, B, A fill labels 0 and 1 and leave no hole that would upset CountDragType2QuesLbls.
    int j = 0;
    for (int x : order) {
        const Row* r = RowNo(x);
        if (!r || exam.IsOptionTextShown(r->question))
            continue;  // a text several rows share is offered once
        VbLabel* l = exam.lbldragtypequsoption[j];
        l->setEnabled(true);
        l->setVisible(true);
        l->setCaption(r->question);
        // The Tag is the item's own number, not its place on screen: item 3 shown on top gives
        // label 0 the Tag 3. A drop copies it to the slot, and the save writes it as AnsSel.
        VbTag::set(l, QString::number(x));
        SizeLabel(l);
        const QWidget* above = j == 0 ? static_cast<QWidget*>(Question()) : exam.lbldragtypequsoption[j - 1];
        Twips::setTop(l, clampTwips(Twips::bottom(above) + kRowGap));
        mintDragType2Tops << clampTwips(Twips::top(l));
        ++j;
    }
}

// Slots stay in row order and are not shuffled, so slot label i belongs to the row numbered i + 1.
// The restore, the save and Show Ans all count on that.
void MatchingQuestion::DispDragType2Slots()
{
    mstrDragType2SlotTexts.clear();
    const VbLabel* item0 = exam.lbldragtypequsoption[0];
    int i = 0;
    for (const Row& r : mRows) {
        if (!r.slot)
            continue;
        VbLabel* s = exam.lbldragtype2ansoption[i];
        s->setEnabled(true);
        s->setVisible(true);
        s->setCaption(r.answer);
        // Kept because a match replaces the caption; pressing the mouse on a filled slot shows
        // this text again.
        mstrDragType2SlotTexts << r.answer;
        VbTag::set(s, "0");
        VbColor::setBackColor(s, kEmptyColour);
        SizeLabel(s);
        const QWidget* above = i == 0 ? static_cast<QWidget*>(Question()) : exam.lbldragtype2ansoption[i - 1];
        Twips::move(s, Twips::right(item0) + kColumnGap, clampTwips(Twips::bottom(above) + kRowGap));
        mintDragType2Tops << clampTwips(Twips::top(s));
        ++i;
    }
    mstrDragType2SlotTexts << QString();
}

// The bottom is read from where the labels stand now, so the columns must be at scroll value 0
// when this runs. With a bottom of 6000 and a large change of 360 the maximum becomes 6359.
void MatchingQuestion::SetDragType2ScrollBar()
{
    const int bottom = Twips::bottom(LongerColumnLast());
    VbScrollBar* bar = exam.vscrdragtype2ques;
    if (bottom > Twips::height(exam.Fradragtype2ques)) {
        bar->setVisible(true);
        bar->raise();
        bar->setMax(bottom + bar->LargeChange() - 1);
    } else {
        // Once the bar is hidden the user cannot scroll back, so the value returns to 0 as well.
        bar->setVisible(false);
        bar->setValue(0);
    }
}

// Turns each stored number back into a filled slot: row 2 with AnsSel 3 makes slot index 1 show
// item 3's text with Tag 3. Slots without a match keep what DispDragType2Slots gave them.
void MatchingQuestion::RestoreDragType2Ans()
{
    const int slotCount = CountDragType2AnsLbls();
    for (const Row& r : mRows) {
        const Row* item = r.ansSel != 0 ? RowNo(r.ansSel) : nullptr;
        const int i = r.srNo - 1;
        // A number naming no row, or a row without a slot on screen, is ignored.
        if (!item || item->question.isNull() || i < 0 || i >= slotCount)
            continue;
        VbLabel* s = exam.lbldragtype2ansoption[i];
        s->setCaption(item->question);
        VbTag::set(s, QString::number(r.ansSel));
        VbColor::setBackColor(s, kFilledColour);
    }
    // Marking comes last, because its green and red replace the filled colour set just above.
    if (ExamWindow::InReviewMode())
        MarkDragType2Ans();
}

// A row is right when the stored number is its own, so an unanswered row, stored as 0, turns red
// too. A label without a slot is coloured as well, but it is hidden and gets the empty colour
// again when it is next used.
void MatchingQuestion::MarkDragType2Ans()
{
    for (int i = 0; i < mRows.size() && i < kLabels; ++i) {
        const Row& r = mRows[i];
        VbColor::setBackColor(exam.lbldragtype2ansoption[i],
                              r.ansSel == r.srNo ? VbColor::kLightGreen : VbColor::kLightRed);
    }
}

// No counterpart enables the labels again; placing the items and slots of the next question does
// that.
void MatchingQuestion::DisableDragType2Ctls()
{
    for (QList<VbLabel*>* column : {&exam.lbldragtypequsoption, &exam.lbldragtype2ansoption}) {
        for (VbLabel* l : *column) {
            if (visible(l))
                l->setEnabled(false);
        }
    }
}

// --- Answers ----------------------------------------------------------------------------------------

void MatchingQuestion::SaveDragType2Ans()
{
    // The labels are shared by the window, so saving while another type is current, or after a
    // refusal, would store what does not belong to this question.
    if (!mShown || exam.strQuestType != "DT2")
        return;
    // Matches and verdict go to the bank as one unit, so a failure part way does not leave new
    // matches beside an old verdict.
    Connection::Batch batch(gconDB);
    bool matched = false;
    for (const Row& r : mRows) {
        const int i = r.srNo - 1;
        const VbLabel* s = i >= 0 && i < kLabels ? exam.lbldragtype2ansoption[i] : nullptr;
        int number = 0;
        // If rows 1 and 3 share a text and the one label offered has Tag 1, a drop on slot 3 is
        // stored as 3, not 1. Both sides are trimmed because a drop stores a trimmed caption. A
        // slot that shows the correct answer is also stored by its caption, whatever its Tag says.
        if (visible(s)) {
            // An item showing the row's own text counts as the row's own item, so
            // one text that several rows share is right on each of their slots.
            if (!r.question.isNull() && s->Caption().trimmed() == r.question.trimmed())
                number = r.srNo;
            else
                number = VbTag::value(s);
        }
        matched = matched || number != 0;
        gconDB.Execute("UPDATE DragNDrop SET AnsSel = ? WHERE QId = ? AND AnsSrNo = ?", {number, gintCurQId, r.srNo});
    }
    // A save without a single match does not mark the question as attempted.
    if (matched)
        exam.SetQuesAttempted();
    // The judge gets only the question's number and type, so the new matches must be written
    // before it is asked.
    JudgeDragType2Ans();
    batch.commit();
}

void MatchingQuestion::JudgeDragType2Ans()
{
    const bool right = AnswerJudge::IsRight(gintCurQId, "DT2");
    gconDB.Execute("UPDATE QuestIds SET Incorrect = ? WHERE QId = ?", {right ? 0 : 1, gintCurQId});
}

// Judges the stored answer, not the labels, so a change on screen counts only after a save.
bool MatchingQuestion::IsDragType2Correct()
{
    return AnswerJudge::IsRight(gintCurQId, "DT2");
}

void MatchingQuestion::ClearDragType2Ans()
{
    // Stored first: a bank that cannot take the change leaves the screen as
    // it was, the answer the bank still holds.
    gconDB.Execute("UPDATE DragNDrop SET AnsSel = 0 WHERE QId = ?", {gintCurQId});
    // Without this, switching Show Ans off would bring the cleared matches back.
    mCandidate.Forget();
    int i = 0;
    for (const Row& r : mRows) {
        if (!r.slot || i >= kLabels)
            continue;
        VbLabel* s = exam.lbldragtype2ansoption[i++];
        s->setCaption(r.answer);
        VbColor::setBackColor(s, kEmptyColour);
        VbTag::set(s, "0");
    }
}

void MatchingQuestion::ResetDragType2Ans()
{
    // A refused question keeps its stored answers: nothing of it is on screen to reset.
    if (mShown)
        ClearDragType2Ans();
}

// Puts the correct items in the slots but leaves the Tags alone, so a Tag still names the
// candidate's own match while the answer shows.
void MatchingQuestion::ShowDragType2Ans()
{
    if (!mShown)
        return;
    const int slotCount = CountDragType2AnsLbls();
    QList<SlotState> before;
    for (int i = 0; i < slotCount; ++i) {
        const VbLabel* s = exam.lbldragtype2ansoption[i];
        before.append({s->Caption(), VbTag::get(s), VbColor::backColor(s)});
    }
    // The snapshot of caption, Tag and colour must be taken before the loop below overwrites
    // captions and colours.
    mCandidate.Remember(before);
    // Each counted row's slot shows the row's own item.
    for (const Row& r : mRows) {
        const int i = r.srNo - 1;
        // Rows whose AnsCor is not 1 do not count, and their slots go on showing the candidate's
        // match.
        if (r.cor != 1 || i < 0 || i >= slotCount || r.question.isNull())
            continue;
        exam.lbldragtype2ansoption[i]->setCaption(r.question);
        VbColor::setBackColor(exam.lbldragtype2ansoption[i], VbColor::kLightGreen);
    }
}

void MatchingQuestion::HideDragType2Ans()
{
    // The candidate's matches come back as they were, except on a slot an
    // item was dropped on while the answer showed; nothing is written.
    mCandidate.Restore([this](int i, const SlotState& was) {
        if (i >= kLabels)
            return;
        VbLabel* s = exam.lbldragtype2ansoption[i];
        s->setCaption(was.caption);
        VbTag::set(s, was.tag);
        VbColor::setBackColor(s, was.colour);
    });
}

// Empties the screen before another question comes. It works only while this type is still the
// current one, so it must be called before strQuestType changes.
void MatchingQuestion::cleardragtypects()
{
    if (exam.strQuestType != "DT2")
        return;
    // The drag ends before its labels go, or an item of this question could be dropped on a slot
    // of the next one.
    exam.dragController->CancelDrag();
    std::fill(std::begin(mPressed), std::end(mPressed), false);
    for (VbLabel* l : exam.lbldragtypequsoption)
        l->setVisible(false);
    for (VbLabel* s : exam.lbldragtype2ansoption) {
        if (!visible(s))
            continue;
        s->setVisible(false);
        VbTag::set(s, "0");
        VbColor::setBackColor(s, kEmptyColour);
    }
    if (ExamWindow::InReviewMode()) {
        exam.lbldispinrevmode->setVisible(false);
        exam.lbldragtype2explninrev(0)->setVisible(false);
        // Index 0 is kept because LoadPair takes it as the template for the rows of the next
        // review.
        exam.lbldragtype2qusinrev.unloadAbove(0);
        exam.lbldragtype2ansinrev.unloadAbove(0);
    }
    mShown = false;
    mCandidate.Forget();
}

// --- Text size and layout -------------------------------------------------------------------------

void MatchingQuestion::SetDragType2FontSize()
{
    const int size = exam.mintFontSize;
    Question()->setFontSize(size);
    for (QList<VbLabel*>* column : {&exam.lbldragtypequsoption, &exam.lbldragtype2ansoption}) {
        for (VbLabel* l : *column) {
            if (visible(l))
                l->setFontSize(size);
        }
    }
    if (ExamWindow::InReviewMode()) {
        exam.lbldispinrevmode->setFontSize(size);
        for (ControlArray<VbLabel>* rows : {&exam.lbldragtype2qusinrev, &exam.lbldragtype2ansinrev}) {
            // Row 0 is the template and is skipped; the loaded rows start at 1.
            for (int k : rows->indexes()) {
                if (k > 0)
                    (*rows)(k)->setFontSize(size);
            }
        }
        exam.lbldragtype2explninrev(0)->setFontSize(size);
    }
}

// Fonts come before the layout, since the question's height, from which both columns hang, depends
// on its font.
void MatchingQuestion::ChangeTextSize(int step)
{
    Q_UNUSED(step);  // the window has stored the new size in mintFontSize
    if (!mShown || exam.strQuestType != "DT2")
        return;
    SetDragType2FontSize();
    LayoutDragType2();
}

void MatchingQuestion::LayoutDragType2()
{
    if (!mShown || exam.strQuestType != "DT2")
        return;
    mintDragType2ItemLen = mintDragType2SlotLen = 0;
    mintDragType2LabelWidth = mintDragType2LabelHeight = 0;
    mintDragType2SlotWidth = mintDragType2SlotHeight = 0;
    MeasureDragType2Labels();
    // A minimized window gives no useful panel size, so only the measurements are renewed.
    if (exam.IsMinimized())
        return;
    // Placing works with unscrolled positions. Going back to 0 lets the scroll handler return the
    // question to its own top, and the columns are then chained from there.
    exam.vscrdragtype2ques->setValue(0);
    exam.HScrdragtype2ques->setValue(0);

    VbLabel* q = Question();
    Twips::setWidth(q, Twips::width(exam.Fradragtype2ques) - kQuestionMargin);
    q->setCaption(q->Caption());  // takes the height of its text at the new width
    const QWidget* above = q;
    for (VbLabel* l : exam.lbldragtypequsoption) {
        if (!visible(l))
            continue;
        SizeLabel(l);
        Twips::setTop(l, clampTwips(Twips::bottom(above) + kRowGap));
        above = l;
    }
    const VbLabel* item0 = exam.lbldragtypequsoption[0];
    above = q;
    for (VbLabel* s : exam.lbldragtype2ansoption) {
        if (!visible(s))
            continue;
        SizeLabel(s);
        Twips::move(s, Twips::right(item0) + kColumnGap, clampTwips(Twips::bottom(above) + kRowGap));
        above = s;
    }

    // The review hangs below the longer column, so it is placed after both columns have their new
    // positions. Its scroll rule then takes the explanation as the lowest point in place of the
    // columns.
    if (gblnRevAfterGrade) {
        PlaceReview();
        ApplyReviewScrollRule(true);
    } else if (gblnSavedResultView) {
        LayoutDragType2SavedView();
    } else {
        SetDragType2ScrollBar();
    }
}

// Follows the same choice as ShowDragType2SavedReview: a right answer has only the explanation,
// any other has the list of correct pairs too.
void MatchingQuestion::LayoutDragType2SavedView()
{
    if (IsDragType2Correct())
        PlaceExplanationOnly();
    else
        PlaceReview();
    ApplyReviewScrollRule(true);
}

// Gives 0 when no pair is loaded, and PlaceReview then hangs the explanation from the template
// row.
int MatchingQuestion::LastReviewRow() const
{
    int last = 0;
    for (int k : exam.lbldragtype2qusinrev.indexes())
        last = qMax(last, k);
    return last;
}

// Places the review as a chain: note, rows of pairs, explanation. Each part starts from the bottom
// of the one above, so the order of the steps cannot be changed.
void MatchingQuestion::PlaceReview()
{
    const int a = CountDragType2QuesLbls();
    VbLabel* note = exam.lbldispinrevmode;
    note->setAutoSize(true);
    // The index is that of the last visible item, for example 3 with four items; qMax keeps it at
    // 0 when there is none.
    Twips::move(note, Twips::left(exam.lbldragtypequsoption[qMax(a, 1) - 1]),
                clampTwips(Twips::bottom(LongerColumnLast()) + kNoteGap));
    const VbLabel* slot0 = exam.lbldragtype2ansoption[0];
    const int last = LastReviewRow();
    for (int k = 1; k <= last; ++k) {
        // Both columns are placed row by row, items in line with the note and answers in line with
        // the slots. All rows take the size of the first slot, so the pairs stay level.
        for (auto [rows, left] : {std::pair{&exam.lbldragtype2qusinrev, Twips::left(note)},
                                  std::pair{&exam.lbldragtype2ansinrev, Twips::left(slot0)}}) {
            VbLabel* row = (*rows)(k);
            if (!row)
                continue;
            const int top = k == 1 ? Twips::bottom(note) + kFirstPairGap : Twips::bottom((*rows)(k - 1)) + kRowGap;
            row->setWordWrap(mWrap);
            Twips::setGeometry(row, left, clampTwips(top), Twips::width(slot0), Twips::height(slot0));
        }
    }
    VbLabel* e = exam.lbldragtype2explninrev(0);
    const VbLabel* lastRow = exam.lbldragtype2qusinrev(last);
    Twips::setWidth(e, Twips::width(exam.Fradragtype2ques) - kQuestionMargin);
    e->setCaption(e->Caption());
    Twips::move(e, Twips::left(lastRow), clampTwips(Twips::bottom(lastRow) + kExplanationGap));
}

// Without pairs to list, the explanation takes the place the note has in the full review.
void MatchingQuestion::PlaceExplanationOnly()
{
    const int a = CountDragType2QuesLbls();
    VbLabel* e = exam.lbldragtype2explninrev(0);
    Twips::setWidth(e, Twips::width(exam.Fradragtype2ques) - kQuestionMargin);
    e->setCaption(e->Caption());
    Twips::move(e, Twips::left(exam.lbldragtypequsoption[qMax(a, 1) - 1]),
                clampTwips(Twips::bottom(LongerColumnLast()) + kNoteGap));
}

// The explanation is the lowest thing in a review, so its bottom decides. The layout methods pass
// true; the first display passes false and leaves the bar as the columns set it when the review
// adds no need to scroll.
void MatchingQuestion::ApplyReviewScrollRule(bool hideWhenFits)
{
    VbScrollBar* bar = exam.vscrdragtype2ques;
    const int bottom = Twips::bottom(exam.lbldragtype2explninrev(0));
    if (bottom > Twips::height(exam.Fradragtype2ques)) {
        bar->setVisible(true);
        bar->raise();
        // With a bottom of 9000 and a large change of 360 the maximum is 8639, a different sum
        // from the one used for the bare columns.
        bar->setMax(bottom - bar->LargeChange() - 1);
    } else if (hideWhenFits) {
        bar->setValue(0);
        bar->setVisible(false);
    }
}

// --- Review display and scrolling --------------------------------------------------------------------

void MatchingQuestion::ShowDragType2Review()
{
    if (!mShown)
        return;
    // The review after grading goes first when both flags are set.
    if (gblnRevAfterGrade)
        ShowFullReview();
    else if (gblnSavedResultView)
        ShowDragType2SavedReview();
}

// The note is placed first because the pairs hang from it. The items come before the targets,
// since the second step puts the explanation under the last item row.
void MatchingQuestion::ShowFullReview()
{
    const int a = CountDragType2QuesLbls();
    exam.lbldispinrevmode->setVisible(true);
    Twips::move(exam.lbldispinrevmode, Twips::left(exam.lbldragtypequsoption[qMax(a, 1) - 1]),
                clampTwips(Twips::bottom(LongerColumnLast()) + kNoteGap));
    ShowDragType2CorrectItems();
    ShowDragType2CorrectTargets();
}

void MatchingQuestion::ShowDragType2SavedReview()
{
    if (!IsDragType2Correct()) {
        ShowFullReview();
        return;
    }
    ShowDragType2Expln();
    exam.lbldragtype2explninrev(0)->setFontSize(exam.mintFontSize);
    PlaceExplanationOnly();
    ApplyReviewScrollRule(false);
}

namespace {

// Row k of a column of the correct pairs: a copy of the template under the one above.
VbLabel* LoadPair(ControlArray<VbLabel>& rows, int k, const VbLabel* note, int left, const VbLabel* size,
                  int fontSize, bool wrap, const QString& text)
{
    // Rows must be loaded in rising order from 1: row 1 hangs from the note and every later one
    // from the row before it.
    VbLabel* row = rows.load(k);
    row->setFrameShape(rows(0)->frameShape());
    row->setVisible(true);
    const int top = k == 1 ? Twips::bottom(note) + MatchingQuestion::kFirstPairGap
                           : Twips::bottom(rows(k - 1)) + MatchingQuestion::kRowGap;
    QFont f = note->font();
    f.setPointSizeF(fontSize);
    row->setFont(f);
    row->setWordWrap(wrap);
    Twips::setGeometry(row, left, clampTwips(top), Twips::width(size), Twips::height(size));
    row->setCaption(text);
    return row;
}

}  // namespace

// Every item row is listed, also one whose text was left out of the item column because another
// row shares it.
void MatchingQuestion::ShowDragType2CorrectItems()
{
    int k = 0;
    for (const Row& r : mRows) {
        if (r.item)
            LoadPair(exam.lbldragtype2qusinrev, ++k, exam.lbldispinrevmode, Twips::left(exam.lbldispinrevmode),
                     exam.lbldragtype2ansoption[0], exam.mintFontSize, mWrap, r.question);
    }
}

// Uses the same rows and the same filter as ShowDragType2CorrectItems, so row k of both columns
// comes from one DragNDrop row and the pairs match up.
void MatchingQuestion::ShowDragType2CorrectTargets()
{
    int k = 0;
    for (const Row& r : mRows) {
        if (r.item)
            LoadPair(exam.lbldragtype2ansinrev, ++k, exam.lbldispinrevmode,
                     Twips::left(exam.lbldragtype2ansoption[0]), exam.lbldragtype2ansoption[0], exam.mintFontSize,
                     mWrap, r.answer);
    }
    ShowDragType2Expln();
    VbLabel* e = exam.lbldragtype2explninrev(0);
    // After the loop k is the last row loaded. It is at least 1, because ReadQuestion refuses a
    // question without items.
    const VbLabel* last = exam.lbldragtype2qusinrev(k);
    e->setFontSize(exam.mintFontSize);
    Twips::move(e, Twips::left(last), clampTwips(Twips::bottom(last) + kExplanationGap));
    ApplyReviewScrollRule(false);
}

void MatchingQuestion::ShowDragType2Expln()
{
    const QVariant expln = gconDB.Scalar("SELECT Expln FROM Questions WHERE QId = ?", {gintCurQId});
    QString text;
    // A missing explanation, or the text NA, leaves the caption empty. The label is shown all the
    // same, as its bottom sets the scroll range.
    if (!expln.isNull() && expln.toString() != "NA")
        text = "Explanation\n" + expln.toString();
    VbLabel* e = exam.lbldragtype2explninrev(0);
    e->setVisible(true);
    Twips::setWidth(e, Twips::width(exam.Fradragtype2ques) - kQuestionMargin);
    e->setCaption(text);
}

// Moves only the question by the scroll value and hangs everything else from it again. A question
// top of 360 at value 500 becomes -140, and each label follows from the bottom of the one above.
void MatchingQuestion::vscrdragtype2ques_Change()
{
    if (!mShown || exam.strQuestType != "DT2" || mintDragType2Tops.isEmpty())
        return;
    const int v = exam.vscrdragtype2ques->Value();
    VbLabel* q = Question();
    Twips::setTop(q, mintDragType2Tops[0] - v);
    for (QList<VbLabel*>* column : {&exam.lbldragtypequsoption, &exam.lbldragtype2ansoption}) {
        const QWidget* above = q;
        for (VbLabel* l : *column) {
            if (!visible(l))
                continue;
            // These gaps are separate constants from those used in placing. ScrolledSlotTop
            // repeats this sum, so a change here must be made there too.
            Twips::setTop(l, Twips::bottom(above) + (above == q ? kScrollFirstGap : kScrollRowGap));
            above = l;
        }
    }
    if (gblnRevAfterGrade) {
        VbLabel* note = exam.lbldispinrevmode;
        Twips::setTop(note, Twips::bottom(LongerColumnLast()) + kScrollNoteGap);
        const int last = LastReviewRow();
        for (ControlArray<VbLabel>* rows : {&exam.lbldragtype2qusinrev, &exam.lbldragtype2ansinrev}) {
            for (int k = 1; k <= last; ++k) {
                if (VbLabel* row = (*rows)(k))
                    Twips::setTop(row, k == 1 ? Twips::bottom(note) + kScrollNoteGap
                                              : Twips::bottom((*rows)(k - 1)) + kScrollRowGap);
            }
        }
        // Comes after the loops, as it needs the new position of the last answer row.
        Twips::setTop(exam.lbldragtype2explninrev(0),
                      Twips::bottom(exam.lbldragtype2ansinrev(last)) + kExplanationGap);
    } else if (gblnSavedResultView) {
        ScrollDragType2SavedReview();
    }
}

// The same chain for a saved result, with its own gap under the columns. A right answer has no
// pairs, so the explanation follows the columns directly.
void MatchingQuestion::ScrollDragType2SavedReview()
{
    VbLabel* e = exam.lbldragtype2explninrev(0);
    if (IsDragType2Correct()) {
        Twips::setTop(e, Twips::bottom(LongerColumnLast()) + kSavedScrollGap);
        return;
    }
    VbLabel* note = exam.lbldispinrevmode;
    Twips::setTop(note, Twips::bottom(LongerColumnLast()) + kSavedScrollGap);
    const int last = LastReviewRow();
    for (ControlArray<VbLabel>* rows : {&exam.lbldragtype2qusinrev, &exam.lbldragtype2ansinrev}) {
        for (int k = 1; k <= last; ++k) {
            if (VbLabel* row = (*rows)(k))
                Twips::setTop(row, k == 1 ? Twips::bottom(note) + kSavedScrollGap
                                          : Twips::bottom((*rows)(k - 1)) + kScrollRowGap);
        }
    }
    Twips::setTop(e, Twips::bottom(exam.lbldragtype2ansinrev(last)) + kExplanationGap);
}

// --- Mouse and dragging ---------------------------------------------------------------------------

void MatchingQuestion::lbldragtypequsoption_MouseDown(int index, int button)
{
    Q_UNUSED(button);  // any button picks the item up
    // Remembers that the press began on this item; MouseMove starts a drag only if it did.
    mPressed[index] = true;
    exam.dragController->BeginDrag(exam.lbldragtypequsoption[index], QCursor(Qt::DragCopyCursor));
}

void MatchingQuestion::lbldragtypequsoption_MouseMove(int index, int button)
{
    // A button still held from a drag that a question change cut short starts nothing.
    if (button == MouseEvents::vbLeftButton && mPressed[index])
        exam.dragController->BeginDrag(exam.lbldragtypequsoption[index], QCursor(Qt::DragCopyCursor));
}

void MatchingQuestion::lbldragtypequsoption_MouseUp(int index, int button)
{
    Q_UNUSED(button);  // releasing the button that picked the item up drops it
    mPressed[index] = false;
    // Ends the drag only if this item is still its source, so a release after a cancelled drag
    // drops nothing.
    if (exam.dragController->Source() == exam.lbldragtypequsoption[index])
        exam.dragController->EndDrag();
}

// Colours the slot under the pointer, then scrolls the panel a little if that slot is partly
// hidden.
void MatchingQuestion::lbldragtype2ansoption_DragOver(int index, QWidget* source, int x, int y, int state)
{
    Q_UNUSED(source);
    Q_UNUSED(x);  // only the height of the pointer decides the scrolling
    VbLabel* s = exam.lbldragtype2ansoption[index];
    if (state == DragController::vbEnter) {
        VbColor::setBackColor(s, kFilledColour);
    } else if (state == DragController::vbLeave) {
        // A slot that shows the correct answer stays marked as shown.
        VbColor::setBackColor(s, mCandidate.IsShowing(index) ? VbColor::kLightGreen : kEmptyColour);
    }

    // The panel scrolls only to bring a partly hidden slot into view, and never
    // so far that the slot slips from under the pointer: the drop lands where
    // the pointer is at release, and that must be the slot the candidate aimed at.
    VbScrollBar* bar = exam.vscrdragtype2ques;
    // Without a bar everything fits the panel, so there is nothing to bring into view.
    if (bar->isHidden())
        return;
    const int height = Twips::height(exam.Fradragtype2ques);
    const int value = bar->Value();
    int target = value;
    // Moves one step at most, and no further than needed: a slot that ends 5 twips below the panel
    // asks for 5, not a full step. The bar's own range limits it as well.
    if (Twips::bottom(s) > height)
        target = std::min({value + kAutoScrollStep, value + Twips::bottom(s) - height, bar->Max()});
    else if (Twips::top(s) < 0)
        target = std::max({value - kAutoScrollStep, value + Twips::top(s), 0});
    if (target == value)
        return;
    // The scroll handler chains the labels with gaps of its own: where the slot
    // stands for a value is worked out from that chain, not from where it stands now.
    const int pointer = Twips::top(s) + y;
    // These are the scroll values that keep the pointer on the slot. If the slot's top is 5000 at
    // value 0, its height 400 and the pointer at 4500, they run from 500, pointer on the top edge,
    // to 899, pointer on the bottom edge.
    const int lowest = std::max(0, ScrolledSlotTop(index) - pointer);
    const int highest = std::min(bar->Max(), ScrolledSlotTop(index) - pointer + Twips::height(s) - 1);
    if (lowest <= highest)
        target = std::clamp(target, lowest, highest);
    // Holding the target within those limits may turn it the other way. The bar moves only if it
    // still goes towards the hidden edge: up in value for a slot cut off below, down for one cut
    // off above.
    if (target != value && (target > value) == (Twips::bottom(s) > height))
        bar->setValue(target);
}

int MatchingQuestion::ScrolledSlotTop(int index) const
{
    // The slot's top at scroll value 0 in the scroll handler's chain.
    if (mintDragType2Tops.isEmpty())
        return 0;
    // Adds up what the scroll handler would stack above the slot: the question, the first gap,
    // then height and row gap of each visible slot before it. For index 2 that is two slots and
    // two row gaps.
    int top = mintDragType2Tops[0] + Twips::height(Question()) + kScrollFirstGap;
    for (int i = 0; i < index; ++i) {
        const VbLabel* l = exam.lbldragtype2ansoption[i];
        if (visible(l))
            top += Twips::height(l) + kScrollRowGap;
    }
    return top;
}

// Works the colours out from the Tags again. This is needed after a drag because leaving a slot
// gives it the empty colour even when it holds a match.
void MatchingQuestion::RecolourSlots()
{
    for (int i = 0; i < kLabels; ++i) {
        VbLabel* s = exam.lbldragtype2ansoption[i];
        // A slot showing the correct answer is no match of the candidate's: its
        // Tag still names what the candidate had put there.
        if (!visible(s) || mCandidate.IsShowing(i))
            continue;
        VbColor::setBackColor(s, VbTag::value(s) == 0 ? kEmptyColour : kFilledColour);
    }
}

// Copies the item and leaves it in its column, so one item can be matched to several slots, and a
// new drop replaces the slot's earlier match.
void MatchingQuestion::lbldragtype2ansoption_DragDrop(int index, QWidget* source)
{
    auto* label = qobject_cast<QLabel*>(source);
    if (!label)
        return;
    VbLabel* s = exam.lbldragtype2ansoption[index];
    s->setCaption(label->text().trimmed());
    VbTag::set(s, VbTag::get(label));
    VbColor::setBackColor(s, kFilledColour);
    // From now on the slot counts as the candidate's, so switching Show Ans off does not put the
    // earlier match back over this drop.
    mCandidate.MarkChanged(index);
    RecolourSlots();
}

void MatchingQuestion::Fradragtype2ques_DragDrop(QWidget* source)
{
    Q_UNUSED(source);
    RecolourSlots();
}

// Lets the candidate read the slot's own text while the button is down. Only the caption changes;
// the Tag, and with it the match, stays.
void MatchingQuestion::lbldragtype2ansoption_MouseDown(int index)
{
    VbLabel* s = exam.lbldragtype2ansoption[index];
    mstrDragType2SlotCaption = s->Caption();
    s->setCaption(mstrDragType2SlotTexts.value(index));
}

void MatchingQuestion::lbldragtype2ansoption_MouseUp(int index)
{
    // An empty remembered caption is not put back, and the slot then keeps its own text.
    if (!mstrDragType2SlotCaption.isEmpty())
        exam.lbldragtype2ansoption[index]->setCaption(mstrDragType2SlotCaption);
}

// --- The window's clearing and scroll reset --------------------------------------------------------

void MatchingQuestion::ClearWindow()
{
    // Drops what is remembered about the question and leaves the labels alone; cleardragtypects
    // hides those. With mShown false the scroll handler does nothing afterwards.
    mstrDragType2SlotTexts = QStringList{QString()};
    mstrDragType2SlotCaption.clear();
    mintDragType2ItemLen = mintDragType2SlotLen = 0;
    mintDragType2LabelWidth = mintDragType2LabelHeight = 0;
    mintDragType2SlotWidth = mintDragType2SlotHeight = 0;
    mintDragType2Tops.clear();
    mCandidate.Forget();
    mShown = false;
}

void MatchingQuestion::ResetScrollBars()
{
    // The sizes are void until the next measuring, so SizeLabel must not run before
    // MeasureDragType2Labels has filled them again.
    mintDragType2ItemLen = mintDragType2SlotLen = 0;
    mintDragType2LabelWidth = mintDragType2LabelHeight = 0;
    mintDragType2SlotWidth = mintDragType2SlotHeight = 0;
    // The Review button leaves the question on screen as it is, hover colours
    // included. Only a shown answer changes: it is what is saved, and from now
    // on a slot holds its shown item as the candidate's, coloured as filled.
    if (!mCandidate.IsShown())
        return;
    // Gives the shown item's number to the Tag, which until now named the candidate's own match:
    // slot index 1 with Tag 3 that shows item 2 gets Tag 2. A slot with any other caption keeps
    // its Tag.
    mCandidate.Keep([this](int i) {
        if (i >= kLabels)
            return;
        VbLabel* s = exam.lbldragtype2ansoption[i];
        const Row* shown = RowNo(i + 1);
        if (shown && shown->cor == 1 && !shown->question.isNull() && s->Caption() == shown->question)
            VbTag::set(s, QString::number(shown->srNo));
    });
    // Runs after the Tags are set, because the colours are taken from them.
    RecolourSlots();
}
