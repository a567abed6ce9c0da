/*
 * Builds, stores, marks and lays out the answer rows of a choice question in the exam window.
 * BuildOptions makes a button and a label for each drawn option, numbered from 1, and the other
 * methods find them again through exam.intAnsLbls and translate rows to option indexes through
 * exam.mintOptAnsIndex. While the right answer is shown, mCandidate holds the candidate's own
 * choice, until it is put back, kept or forgotten. Rows hang one below the other from the question
 * label, so they have to be placed from the top down.
 */
#include "ChoiceQuestion.h"

#include "AnswerJudge.h"
#include "EventGuard.h"
#include "Module1.h"
#include "Twips.h"
#include "VbColor.h"
#include "VbLabel.h"
#include "VbScrollBar.h"

#include <QAbstractButton>
#include <QFrame>
#include <QPushButton>

#include <utility>

using namespace Module1;

namespace {
constexpr const char* kFlashCardNote =
    "Note : Please click on Flash Card button to view the explanation for this question";
}

// The question label with the highest number: when several are loaded, the answer rows hang from
// the last one.
VbLabel* ChoiceQuestion::Question() const
{
    return exam.lblQuest(exam.intQuestLbls);
}

VbLabel* ChoiceQuestion::Explanation() const
{
    return exam.lblexplninrev(0);
}

// --- Building -------------------------------------------------------------------------

void ChoiceQuestion::BuildOptions()
{
    // A choice remembered for earlier rows must not be put back on the new ones.
    ForgetShownAnswer();
    const bool review = ExamWindow::InReviewMode();
    // The options in their drawn order; a drawn option the bank no longer holds is skipped.
    Recordset options = gconDB.OpenRecordset(
        "SELECT Answers.Answer AS Answer, Answers.\"Index\" AS AnsIndex FROM AnsIds "
        "JOIN Answers ON Answers.QId = AnsIds.Qid AND Answers.\"Index\" = AnsIds.AnsId "
        "WHERE AnsIds.Qid = ? ORDER BY AnsIds.\"Index\"",
        {gintCurQId});
    const QList<int> chosen = ChosenOptions();
    const QList<int> correct = gblnSavedResultView ? CorrectOptions() : QList<int>{};
    for (; !options.Eof(); options.MoveNext()) {
        const int row = exam.intAnsLbls + 1;
        QAbstractButton* button = LoadButton(row);
        if (review)
            button->setEnabled(false);
        button->setVisible(true);
        const int top = row == 1 ? Twips::bottom(Question()) + kFirstRowGap
                                 : Twips::bottom(exam.lblAnswers(row - 1)) + kRowGap;
        Twips::setTop(button, top);
        QFont f = button->font();
        f.setPointSize(exam.mintFontSize);
        button->setFont(f);

        // The next row's number comes from this counter. Clear leaves it at 0, so a new question's
        // rows start at 1.
        exam.intAnsLbls = row;
        VbLabel* label = exam.lblAnswers.load(row);
        label->setCaption(options.Fields("Answer").toString());
        if (review)
            label->setEnabled(false);
        label->setVisible(true);
        Twips::setGeometry(label, Twips::right(button) + kLabelGap, top, Twips::width(exam.fraQuestion) - kAnswerMargin,
                           Twips::height(label));
        label->setFontSize(exam.mintFontSize);
        // A press on the label is reported from here, because a button checked by code does not
        // emit clicked.
        QObject::connect(label, &VbLabel::Click, label, [this, row] {
            runGuarded([this, row] {
                exam.lblAnswers_Click(row);
                OptionChanged(row);
            });
        });
        // Only the candidate's own presses and keys: the code's choices do not count.
        QObject::connect(button, &QAbstractButton::clicked, button, [this, row] { OptionChanged(row); });

        const int ansIndex = options.Fields("AnsIndex").toInt();
        exam.mintQuesOptTop.append(Twips::top(label));
        // SaveChoiceAns and PositionOf read this list by row number, so an entry must already
        // stand at index 0 when the first option is appended.
        exam.mintOptAnsIndex.append(ansIndex);

        if (chosen.contains(ansIndex)) {
            SetChosen(row, true);
            if (gblnSavedResultView)
                VbColor::setBackColor(label, correct.contains(ansIndex) ? VbColor::kLightGreen : VbColor::kLightRed);
            // Tested last, so this red replaces a colour given just above. ShowChoiceReviewAns is
            // what paints the correct rows green.
            if (gblnRevAfterGrade)
                VbColor::setBackColor(label, VbColor::kLightRed);
        }
    }
    // The explanation goes below the last row and, in review, sets the bottom edge for the scroll
    // range, so it comes between the rows and the range.
    if (review)
        DispChoiceExplanation();
    SetQuesScrollRange();
}

// The stored values are option indexes, not row numbers, so a choice stays valid whatever order
// the options were drawn in.
QList<int> ChoiceQuestion::ChosenOptions()
{
    Recordset rs = gconDB.OpenRecordset("SELECT Answer FROM AnsSelected WHERE QId = ?", {gintCurQId});
    QList<int> chosen;
    for (; !rs.Eof(); rs.MoveNext())
        chosen << rs.Fields(0).toInt();
    return chosen;
}

// The order matters for a single-answer question: its callers stop after the first entry.
QList<int> ChoiceQuestion::CorrectOptions()
{
    Recordset rs = gconDB.OpenRecordset(
        "SELECT \"Index\" FROM Answers WHERE QId = ? AND CorrectAns = 1 ORDER BY rowid", {gintCurQId});
    QList<int> correct;
    for (; !rs.Eof(); rs.MoveNext())
        correct << rs.Fields(0).toInt();
    return correct;
}

void ChoiceQuestion::DispChoiceExplanation()
{
    Recordset rs = gconDB.OpenRecordset("SELECT Expln FROM Questions WHERE QId = ?", {gintCurQId});
    exam.mstrHtmlFlashPath = exam.GetHtmlFlashPath(gintCurQId);
    QString text;
    if (!rs.Eof()) {
        const QVariant expln = rs.Fields("Expln");
        const bool hasCard = !exam.mstrHtmlFlashPath.isEmpty() && exam.mstrHtmlFlashPath != "NA";
        // "NA" means no explanation text. With a flash card and "NA", the button and a note show;
        // with a real explanation the button is hidden, even if there is a card. Otherwise the
        // text stays empty and the button is left as it was.
        if (!expln.isNull() && hasCard && expln.toString() == "NA") {
            exam.cmdFlash->setVisible(true);
            text = kFlashCardNote;
        } else if (!expln.isNull() && expln.toString() != "NA") {
            exam.cmdFlash->setVisible(false);
            text = "Explanation\n" + expln.toString();
        }
    }
    VbLabel* e = Explanation();
    e->setCaption(QString());
    e->setVisible(true);
    Twips::setWidth(e, Twips::width(exam.fraQuestion) - kQuestionMargin);
    e->setCaption(text);
    const int last = exam.intAnsLbls;
    Twips::move(e, Twips::left(Button(last)), Twips::bottom(exam.lblAnswers(last)) + kExplanationGap);
    e->setFontSize(exam.mintFontSize);
    // Fills the open last entry and opens a new one: a list ending in 0 ends in the explanation's
    // top and then 0. The list must not be empty here.
    exam.mintChoiceExplnTop.last() = Twips::top(e);
    exam.mintChoiceExplnTop.append(0);
}

int ChoiceQuestion::ContentBottom() const
{
    if (ExamWindow::InReviewMode())
        return Twips::bottom(Explanation());
    return Twips::bottom(exam.lblAnswers(exam.intAnsLbls));
}

void ChoiceQuestion::SetQuesScrollRange()
{
    ApplyScrollRule(false);
}

// Content exactly as tall as the frame counts as fitting. A bottom of 5200 in a frame of 5000
// shows the bar with a maximum of 5200, the whole height and not the 200 that stick out. Without
// hideWhenFits, a bar already visible stays when the content fits.
void ChoiceQuestion::ApplyScrollRule(bool hideWhenFits)
{
    const int bottom = ContentBottom();
    if (bottom > Twips::height(exam.fraQuestion)) {
        exam.vsbQuestion->setVisible(true);
        exam.vsbQuestion->setMax(bottom);
    } else if (hideWhenFits) {
        exam.vsbQuestion->setValue(0);
        exam.vsbQuestion->setVisible(false);
    }
}

void ChoiceQuestion::Clear()
{
    for (int i = 1; i <= exam.intQuestLbls; ++i)
        exam.lblQuest.unload(i);
    for (int i = 1; i <= exam.intAnsLbls; ++i) {
        UnloadButton(i);
        exam.lblAnswers.unload(i);
    }
    // Reset only after the loops, which need the counts to know what to unload.
    exam.intAnsLbls = 0;
    exam.intQuestLbls = 0;
}

// --- Saving and judging -----------------------------------------------------------------------

void ChoiceQuestion::SaveChoiceAns()
{
    // Saving again replaces the earlier choice instead of adding to it; with nothing chosen, no
    // record is left.
    gconDB.Execute("DELETE FROM AnsSelected WHERE QId = ?", {gintCurQId});
    bool anyChosen = false;
    for (int row = 1; row <= exam.intAnsLbls; ++row) {
        if (!IsChosen(row))
            continue;
        // The row is turned into the option's index: with options drawn in the order 3, 1, 2,
        // choosing row 1 stores 3.
        gconDB.Execute("INSERT INTO AnsSelected (QId, Answer) VALUES (?, ?)",
                       {gintCurQId, exam.mintOptAnsIndex.value(row)});
        anyChosen = true;
    }
    // A question left with nothing chosen keeps the flag it had.
    if (anyChosen)
        exam.SetQuesAttempted();
    // Runs after the inserts, since the judge is given only the question and its type, not the
    // choice on screen.
    CheckChoiceAns();
}

void ChoiceQuestion::CheckChoiceAns()
{
    AnswerJudge::WriteVerdict(gintCurQId, AnswerJudge::IsRight(gintCurQId, exam.strQuestType));
}

// --- Show Ans, Reset and the review display ------------------------------------------------------

int ChoiceQuestion::PositionOf(int ansIndex) const
{
    // Counted over the rows on screen: a drawn option the bank no longer holds
    // got no row, so the drawn order alone would point one row too far.
    for (int row = 1; row <= exam.intAnsLbls && row < exam.mintOptAnsIndex.size(); ++row) {
        // If options 4, 2 and 3 were drawn and 2 is gone, the list holds 4 and 3 for rows 1 and 2,
        // so option 3 is found at row 2.
        if (exam.mintOptAnsIndex[row] == ansIndex)
            return row;
    }
    // Rows start at 1, so 0 tells the callers that the option has no row.
    return 0;
}

void ChoiceQuestion::MarkCorrect(int row)
{
    VbColor::setBackColor(exam.lblAnswers(row), VbColor::kLightGreen);
    SetChosen(row, true);
}

// Notes what the candidate touched since the choice was remembered. With a single answer one press
// can change more than one row, so all entries are marked; otherwise only the pressed one, counted
// from 0: row 3 is entry 2.
void ChoiceQuestion::OptionChanged(int row)
{
    if (SingleAnswer())
        mCandidate.MarkAllChanged();
    else
        mCandidate.MarkChanged(row - 1);
}

// Changes nothing on screen: colours and buttons stay as they are. To undo a shown answer, use
// HideChoiceAns.
void ChoiceQuestion::ForgetShownAnswer()
{
    mCandidate.Forget();
    mMarkedRows.clear();
}

void ChoiceQuestion::UnmarkRows()
{
    // The list is emptied as it is taken, so a second call does nothing. Only rows marked by
    // ShowChoiceAns are in it; colours given for a review stay.
    for (int row : std::exchange(mMarkedRows, {})) {
        if (VbLabel* label = exam.lblAnswers(row))
            VbColor::setBackColor(label, VbColor::vbWindowBackground);
    }
}

void ChoiceQuestion::KeepShownAnswer()
{
    // The choice on screen was stored as it stands; it loses the colour of a shown answer.
    if (!mCandidate.IsShown())
        return;
    UnmarkRows();
    // The callback does nothing, so the buttons keep their present state.
    mCandidate.Keep([](int) {});
}

void ChoiceQuestion::ShowChoiceAns()
{
    // While the answer shows, the choice on screen is not the candidate's: it
    // is taken only when Show Ans goes on.
    QList<bool> chosen;
    for (int row = 1; row <= exam.intAnsLbls; ++row)
        chosen << IsChosen(row);
    // Has to come before MarkCorrect, which changes the buttons. Entry 0 is row 1.
    mCandidate.Remember(chosen);
    mMarkedRows.clear();
    for (int ansIndex : CorrectOptions()) {
        const int row = PositionOf(ansIndex);
        if (row > 0) {
            MarkCorrect(row);
            mMarkedRows << row;
            // A correct row below the frame is scrolled into view.
            QAbstractButton* b = Button(row);
            if (Twips::bottom(b) > Twips::height(exam.fraQuestion))
                exam.vsbQuestion->setValue(Twips::top(b));
        }
        // Stands outside the row test: a single-answer question looks only at its first correct
        // option, even when that one has no row.
        if (SingleAnswer())
            break;
    }
}

void ChoiceQuestion::HideChoiceAns()
{
    // Without a shown answer there is no remembered choice to put back, and the buttons are left
    // alone.
    if (!mCandidate.IsShown())
        return;
    UnmarkRows();
    mCandidate.Restore([this](int i, bool chosen) { SetChosen(i + 1, chosen); });
}

// Takes back chosen rows together with their colour; rows not chosen keep theirs. With firstOnly
// it stops after the first chosen row, not after row 1: with rows 2 and 4 chosen, 2 is cleared and
// 4 stays.
void ChoiceQuestion::ClearChoices(bool firstOnly)
{
    for (int row : ButtonRows()) {
        if (!IsChosen(row))
            continue;
        SetChosen(row, false);
        if (VbLabel* label = exam.lblAnswers(row))
            VbColor::setBackColor(label, VbColor::vbWindowBackground);
        if (firstOnly)
            break;
    }
}

// Unlike ShowChoiceAns, this neither remembers the choice nor lists the marked rows, so
// HideChoiceAns does not undo it.
void ChoiceQuestion::ShowChoiceReviewAns()
{
    for (int ansIndex : CorrectOptions()) {
        if (const int row = PositionOf(ansIndex); row > 0)
            MarkCorrect(row);
        if (SingleAnswer())
            break;
    }
}

// --- Layout ------------------------------------------------------------------------------------------

void ChoiceQuestion::StackRows(int questionTop)
{
    VbLabel* q = Question();
    if (!q)
        return;
    Twips::setTop(q, questionTop);
    for (int row = 1; row <= exam.intAnsLbls; ++row) {
        QAbstractButton* b = Button(row);
        VbLabel* l = exam.lblAnswers(row);
        // The spacing follows the label's height, not the button's, so a label wrapped over
        // several lines pushes all later rows down.
        const int top = row == 1 ? Twips::bottom(q) + kFirstRowGap : Twips::bottom(exam.lblAnswers(row - 1)) + kRowGap;
        Twips::setTop(b, top);
        Twips::setTop(l, top);
    }
}

void ChoiceQuestion::StackChoiceRows()
{
    VbLabel* q = Question();
    if (!q)
        return;
    // Starts from where the question stands now, so a scrolled question stays scrolled.
    StackRows(Twips::top(q));
    if (ExamWindow::InReviewMode()) {
        VbLabel* e = Explanation();
        Twips::setWidth(e, Twips::width(exam.fraQuestion) - kQuestionMargin);
        Twips::setTop(e, Twips::bottom(exam.lblAnswers(exam.intAnsLbls)) + kExplanationRelayoutGap);
    }
}

void ChoiceQuestion::vsbQuestion_Change()
{
    // Entry 1 is the top that scrolling is measured from; until it exists there is nothing to
    // place.
    if (exam.mintQuesOptTop.size() < 2)
        return;
    // Measured from the stored top and not the present one, so scroll steps do not add up: a
    // stored top of 120 and a bar at 300 put the question at -180, and the rows follow.
    StackRows(exam.mintQuesOptTop[1] - exam.vsbQuestion->Value());
    if (ExamWindow::InReviewMode())
        Twips::setTop(Explanation(), Twips::bottom(exam.lblAnswers(exam.intAnsLbls)) + kExplanationRelayoutGap);
}

void ChoiceQuestion::LayoutChoiceQues()
{
    if (exam.IsMinimized())
        return;
    // Back to the unscrolled place first: the change handler runs at once.
    exam.vsbQuestion->setValue(0);
    VbLabel* q = Question();
    if (!q)
        return;
    const int frameWidth = Twips::width(exam.fraQuestion);
    // The width comes first, because row 1 hangs from the question's bottom edge, which can move
    // when the text wraps anew.
    Twips::setWidth(q, frameWidth - kQuestionMargin);
    for (int row = 1; row <= exam.intAnsLbls; ++row) {
        QAbstractButton* b = Button(row);
        VbLabel* l = exam.lblAnswers(row);
        const int top = row == 1 ? Twips::bottom(q) + kFirstRowGap : Twips::bottom(exam.lblAnswers(row - 1)) + kRowGap;
        // The button is placed before its label, whose left edge is taken from the button's right.
        Twips::setGeometry(b, Twips::left(q) + kButtonIndent, top, ButtonWidth(), Twips::height(b));
        // The label re-wraps at its new width; the next row stacks on its new height.
        Twips::setGeometry(l, Twips::right(b) + kLabelGap, top, frameWidth - kAnswerMargin, Twips::height(l));
    }
    if (ExamWindow::InReviewMode()) {
        VbLabel* e = Explanation();
        Twips::setLeft(e, Twips::left(Button(exam.intAnsLbls)));
        Twips::setWidth(e, frameWidth - kQuestionMargin);
        Twips::setTop(e, Twips::bottom(exam.lblAnswers(exam.intAnsLbls)) + kExplanationRelayoutGap);
    }
    // Needs the final bottom edge, so it comes last. The bar disappears when a larger frame now
    // holds everything.
    ApplyScrollRule(true);
}

// Each control steps from its own size, so differences stay: 10 and 12 points become 11 and 13.
// exam.mintFontSize, which BuildOptions uses, is not changed here.
void ChoiceQuestion::StepFontSize(int step)
{
    auto bump = [step](QWidget* w) {
        if (!w)
            return;
        QFont f = w->font();
        f.setPointSizeF(f.pointSizeF() + step);
        w->setFont(f);
    };
    for (int i = 1; i <= exam.intQuestLbls; ++i)
        bump(exam.lblQuest(i));
    for (int row = 1; row <= exam.intAnsLbls; ++row) {
        bump(Button(row));
        bump(exam.lblAnswers(row));
    }
    if (ExamWindow::InReviewMode())
        bump(Explanation());
    // New font sizes can change the label heights, so the rows are stacked again afterwards.
    StackChoiceRows();
}

void ChoiceQuestion::DecChoiceFontSize()
{
    StepFontSize(-1);
}

void ChoiceQuestion::IncChoiceFontSize()
{
    StepFontSize(+1);
}

// Only the sign of the step counts: 3 enlarges by one point, and 0 does nothing.
void ChoiceQuestion::ChangeTextSize(int step)
{
    if (step > 0)
        IncChoiceFontSize();
    else if (step < 0)
        DecChoiceFontSize();
}
