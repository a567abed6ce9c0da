/*
 * Runs the sub-questions of one question: reads them from the bank, builds a row of option and
 * label for each answer, stacks and scrolls the rows, and stores and scores the choice. Load has
 * to succeed before Start, and Switch then changes between sub-questions, storing the one it
 * leaves. Rows count from 1, and m_ansIds and m_correct carry a filler at 0 so that a row number
 * indexes them directly. m_candidate counts its parts from 0, so row 3 is part 2. Places are
 * recorded with the bar at 0, and scrolling subtracts the bar's value from them.
 */
#include "SubQuestionPanel.h"

#include "QuestionTypeHandler.h"

#include "AnswerJudge.h"
#include "Controls.h"
#include "EventGuard.h"
#include "Module1.h"
#include "Twips.h"
#include "VbLabel.h"
#include "VbScrollBar.h"

#include <QEvent>
#include <QFrame>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <utility>

using namespace Module1;

namespace {
constexpr VbColor::Value kButtonGrey = 0x00C0C0C0;  // a button no sub-question stands behind
// Load refuses a question with more sub-questions than this, and ColourButtons ignores a larger
// count.
constexpr int kMostSubQuestions = 4;

void setPointSize(QWidget* w, int points)
{
    if (!w)
        return;
    // A VbLabel takes its size through its own setter; other widgets get a changed copy of their
    // font, which keeps the family and weight.
    if (auto* label = qobject_cast<VbLabel*>(w)) {
        label->setFontSize(points);
        return;
    }
    QFont f = w->font();
    f.setPointSize(points);
    w->setFont(f);
}

// Calls back with the row of an option that takes the focus.
class RowFocusWatch : public QObject {
public:
    RowFocusWatch(QObject* owner, std::function<void(int)> onFocus) : QObject(owner), m_onFocus(std::move(onFocus)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The cast relies on the filter being installed on widgets alone, as BuildRows does with
        // the option buttons. The row is read from the control's index when the focus arrives.
        if (event->type() == QEvent::FocusIn)
            m_onFocus(Controls::indexOf(static_cast<QWidget*>(watched)));
        // False lets the option go on to handle the event itself.
        return false;
    }

private:
    std::function<void(int)> m_onFocus;
};
}  // namespace

SubQuestionPanel::SubQuestionPanel(ExamWindow& exam, QFrame* frame, VbScrollBar* bar, const Rules& rules)
    : frame(frame), bar(bar), exam(exam), m_rules(rules)
{
    // One watch serves the rows of every sub-question. The frame is its parent and deletes it, so
    // this panel must not be gone while the options can still take the focus.
    m_rowFocus = new RowFocusWatch(frame, [this](int row) { ScrollIntoView(row); });
}

VbLabel* SubQuestionPanel::MakeLabel(QWidget* parent, const char* name, int index, int left, int top, int width,
                                     int height)
{
    auto* l = Controls::make<VbLabel>(parent, name, left, top, width, height);
    // A negative index leaves the label outside any control array.
    if (index >= 0)
        Controls::declare(l, name, index);
    l->setWordWrap(true);
    l->setAutoSize(true);
    return l;
}

QString SubQuestionPanel::Explanation(int qid)
{
    const Recordset rs = gconDB.OpenRecordset("SELECT Expln FROM Questions WHERE QId = ?", {qid});
    if (rs.Eof())
        return QString();
    const QVariant expln = rs.Fields(0);
    // A null text and the text "NA" both count as no explanation, so the heading line does not
    // appear alone.
    if (expln.isNull() || expln.toString() == "NA")
        return QString();
    return "Explanation\n" + expln.toString();
}

// --- The sub-questions of the question ------------------------------------------------------

void SubQuestionPanel::Forget()
{
    m_loaded = false;
    m_qid = 0;
    m_noOfSubQus = 0;
    m_subs.clear();
    m_current = {};
    m_explanationText.clear();
    if (text)
        text->setCaption(QString());
}

// The sub-questions are gathered in a local list and taken over only when all checks pass. As
// Forget runs first, a false result leaves no sub-question loaded, neither the old question's nor
// part of the new one.
bool SubQuestionPanel::Load(int qid)
{
    Forget();
    m_qid = qid;
    const SubQuestionTables& t = *m_rules.tables;
    // Table and column names come from m_rules and are joined into the statement, since a
    // placeholder can stand only for a value; the question number is bound.
    const Recordset main = gconDB.OpenRecordset(
        QString("SELECT ") + t.count + " FROM " + t.main + " WHERE Qid = ? ORDER BY rowid", {qid});
    if (main.Eof())
        return false;
    const int count = main.Fields(0).toInt();
    if (count < 1 || count > kMostSubQuestions)
        return false;

    Recordset rs = gconDB.OpenRecordset(QString("SELECT SubQid, SubQname, ") + t.subType + " FROM " + t.subs +
                                            " WHERE Qid = ? ORDER BY SubQid",
                                        {qid});
    QList<SubQuestion> subs;
    for (; !rs.Eof(); rs.MoveNext()) {
        SubQuestion s;
        s.id = rs.Fields(0).toInt();
        s.name = rs.Fields(1).toString();
        s.type = rs.Fields(2).toString();
        // Button k stands for sub-question k, and only S and M have answer controls.
        if (s.id != subs.size() + 1 || (s.type != "S" && s.type != "M"))
            return false;
        subs << s;
    }
    // The number told by the main table has to match the rows found: 3 told and 2 found is
    // refused.
    if (subs.size() != count)
        return false;
    m_noOfSubQus = count;
    m_subs = subs;
    m_loaded = true;
    return true;
}

// Needs a successful Load, as button 1 is marked and the first sub-question shown without a
// further check.
void SubQuestionPanel::Start()
{
    bar->setValue(0);
    for (int k = 1; k <= m_noOfSubQus; ++k) {
        buttons[k]->setEnabled(true);
        VbColor::setBackColor(buttons[k], m_rules.startColour);
        buttons[k]->raise();
    }
    // Follows the loop, which has just given button 1 the start colour as well.
    VbColor::setBackColor(buttons[1], VbColor::vbGreen);
    m_current = m_subs.value(0);
    ShowSubQuestionText();
    BuildRows();
}

void SubQuestionPanel::Switch(int index)
{
    if (!m_loaded)
        return;
    // The sub-question left is stored before anything on screen changes: when
    // it cannot be, the person goes on with it as it was, Show Ans included.
    if (!ExamWindow::InReviewMode())
        runAction("The answer was not saved", QString("press button %1 again").arg(index), [this] { Save(); });
    // BuildRows will show the stored choice again, so the Show Ans button gives up its white
    // colour too.
    if (VbColor::backColor(exam.cmdShowAns) == VbColor::vbWhite)
        VbColor::setBackColor(exam.cmdShowAns, VbColor::vbButtonFace);
    // Has to come before ShowSubQuestionText, which records the present tops as the unscrolled
    // ones.
    bar->setValue(0);
    ClearRows();
    for (const SubQuestion& s : m_subs) {
        if (s.id == index) {
            m_current = s;
            ShowSubQuestionText();
            break;
        }
    }
    // Also runs when no sub-question has this number: the current one then gets back the rows just
    // cleared.
    BuildRows();
    ColourButtons(index, m_noOfSubQus);
    LockInReview();
}

void SubQuestionPanel::ColourButtons(int index, int noOfSubQus)
{
    // Without this check an index with no button would turn the whole row white and leave none
    // marked.
    if (noOfSubQus < 1 || noOfSubQus > kMostSubQuestions || index < 1 || index > noOfSubQus)
        return;
    for (int k = 1; k <= noOfSubQus; ++k)
        VbColor::setBackColor(buttons[k], k == index ? VbColor::vbGreen : VbColor::vbWhite);
}

void SubQuestionPanel::LockInReview()
{
    if (!ExamWindow::InReviewMode())
        return;
    text->setEnabled(false);
    for (int row = 1; row <= RowCount(); ++row) {
        Option(row)->setEnabled(false);
        answers(row)->setEnabled(false);
    }
}

// --- Building a sub-question -------------------------------------------------------------------

void SubQuestionPanel::ShowSubQuestionText()
{
    text->setFontSize(exam.mintFontSize);
    text->setCaption(m_current.name);
    Twips::setLeft(text, Twips::left(heading));
    Twips::setTop(text, Twips::bottom(buttons[1]) + kTextGap);
    // The width is set before the automatic height, which depends on where the lines wrap.
    Twips::setWidth(text, Twips::width(frame) - kTextMargin);
    text->setAutoSize(true);
    // Correct only with the bar at 0; Start and Switch both see to that before they call this
    // method.
    RecordTops();
    StackRows();
}

void SubQuestionPanel::BuildRows()
{
    const bool review = ExamWindow::InReviewMode();
    const SubQuestionTables& t = *m_rules.tables;
    Recordset rs = gconDB.OpenRecordset(QString("SELECT AnsId, Answer, CorrectAns, AnsSel FROM ") + t.answers +
                                            " WHERE Qid = ? AND SubQid = ? ORDER BY " + t.optionOrder,
                                        {m_qid, m_current.id});
    m_ansIds = {0};
    m_correct = {false};
    m_candidate.Forget();
    for (int row = 1; !rs.Eof(); rs.MoveNext(), ++row) {
        // The type of the current sub-question decides the kind of control, so m_current has to be
        // set before the rows are built.
        QAbstractButton* b = IsMultiple() ? static_cast<QAbstractButton*>(checks.load(row)) : options.load(row);
        // Only the candidate's own presses and keys: the code's choices do not count.
        QObject::connect(b, &QAbstractButton::clicked, b, [this, row] { OptionChanged(row); });
        b->installEventFilter(m_rowFocus);
        VbLabel* label = answers.load(row);
        Twips::setWidth(label, Twips::width(frame) - kTextMargin);
        const int ansId = rs.Fields("AnsId").toInt();
        b->setProperty("Tag", QString::number(ansId));
        setPointSize(b, exam.mintFontSize);
        label->setFontSize(exam.mintFontSize);
        label->setCaption(rs.Fields("Answer").toString());
        VbColor::setBackColor(label, VbColor::vbWindowBackground);
        b->setVisible(true);
        label->setVisible(true);
        m_ansIds << ansId;
        m_correct << (rs.Fields("CorrectAns").toInt() != 0);
        // Save writes the option's own AnsId as the mark, so a value other than 0 means chosen.
        if (rs.Fields("AnsSel").toInt() != 0)
            SetChosen(row, true);
    }
    StackRows();

    if (review) {
        // A wrong choice stays red and loses its mark to the correct option.
        for (int row = 1; row <= RowCount(); ++row) {
            // Done for all rows before the correct ones are marked. If row 1 was chosen wrongly
            // and row 3 is correct, row 1 ends red without a mark and row 3 green with one.
            if (IsChosen(row) && !m_correct[row]) {
                VbColor::setBackColor(answers(row), VbColor::kLightRed);
                SetChosen(row, false);
            }
        }
        for (int row : CorrectRows()) {
            SetChosen(row, true);
            VbColor::setBackColor(answers(row), VbColor::kLightGreen);
        }
        if (explanation) {
            explanation->setVisible(true);
            explanation->setWordWrap(true);
            explanation->setFontSize(exam.mintFontSize);
            Twips::setWidth(explanation, Twips::width(frame) - kTextMargin);
            explanation->setCaption(m_explanationText);
            explanation->setAutoSize(true);
            PlaceExplanation();
        }
    }
    // With false the bar may appear here but is not hidden; Layout hides it when the content fits.
    SetBar(false);
    // Heading and buttons take the size too; the rows already had it when stacked.
    SetFontSize(exam.mintFontSize);
}

// With rows 2 and 3 both flagged correct, the result is 2 and 3 for a multiple-choice sub-question
// and 2 alone for a single-choice one. It is empty when no option is correct.
QList<int> SubQuestionPanel::CorrectRows() const
{
    QList<int> rows;
    for (int row = 1; row <= RowCount(); ++row) {
        if (!m_correct[row])
            continue;
        rows << row;
        // A single-choice sub-question marks its first correct option only.
        if (!IsMultiple())
            break;
    }
    return rows;
}

void SubQuestionPanel::StackRows()
{
    const int left = Twips::left(heading) + kButtonIndent;
    const int templateTop = Twips::bottom(text) + kTextGap;
    // The hidden templates are placed too, because with no rows PlaceExplanation and ContentBottom
    // measure from row 0.
    Twips::setTop(answers(0), templateTop);
    for (QWidget* w : {static_cast<QWidget*>(options(0)), static_cast<QWidget*>(checks(0))})
        Twips::move(w, left, templateTop);
    for (int row = 1; row <= RowCount(); ++row) {
        QAbstractButton* b = Option(row);
        VbLabel* l = answers(row);
        // Each row starts below the label of the row above, so the rows must be placed in rising
        // order. A label that wraps to more lines pushes the later ones down.
        const int top = row == 1 ? Twips::bottom(text) + m_rules.firstRowGap : Twips::bottom(answers(row - 1)) + kRowGap;
        Twips::setGeometry(b, left, top, kOptionWidth, Twips::height(b));
        const int width = Twips::width(frame) - kTextMargin;
        // A new width can change where the lines wrap, and the next row needs the height that
        // results.
        const bool rewrap = Twips::width(l) != width;
        Twips::setGeometry(l, left + kOptionWidth + kLabelGap, top, width, Twips::height(l));
        // A label not shown yet gets no resize event: its height is taken at once.
        if (rewrap)
            l->setAutoSize(true);
    }
}

void SubQuestionPanel::PlaceExplanation()
{
    if (!explanation || !ExamWindow::InReviewMode())
        return;
    const int last = RowCount();
    // Without rows the hidden template of the matching kind stands in for the last option.
    QWidget* lastOption = last > 0 ? static_cast<QWidget*>(Option(last))
                                   : IsMultiple() ? static_cast<QWidget*>(checks(0)) : options(0);
    Twips::setLeft(explanation, Twips::left(lastOption));
    Twips::setTop(explanation, Twips::bottom(answers(last)) + m_rules.explanationGap);
}

// Reads the bottom as it is on screen, so it gives the full height of the content only while the
// bar is at 0.
int SubQuestionPanel::ContentBottom() const
{
    if (explanation && ExamWindow::InReviewMode())
        return Twips::bottom(explanation);
    return Twips::bottom(answers(RowCount()));
}

void SubQuestionPanel::SetBar(bool hideWhenFits)
{
    const int bottom = ContentBottom();
    if (bottom > Twips::height(frame)) {
        bar->setVisible(true);
        // The explanation's range stops one page short of its bottom.
        const bool byExplanation = explanation && ExamWindow::InReviewMode();
        // With a frame 1935 high and content ending at 3000, the maximum is 3000 for plain rows.
        // With an explanation and a page of 360 it is 3000 - 360 - 1 = 2639.
        bar->setMax(byExplanation ? bottom - bar->LargeChange() - 1 : bottom);
    } else if (hideWhenFits) {
        // Returned to 0 before it is hidden, as the person could not scroll the content back
        // afterwards.
        bar->setValue(0);
        bar->setVisible(false);
    }
}

// Call with the bar at 0. Scroll subtracts the bar's value from these tops, so a scrolled place
// recorded here would count the offset twice.
void SubQuestionPanel::RecordTops()
{
    m_headingTop = Twips::top(heading);
    m_buttonTop = Twips::top(buttons[1]);
    m_textTop = Twips::top(text);
}

// --- Saving -------------------------------------------------------------------------------------

void SubQuestionPanel::Save()
{
    if (!m_loaded || m_current.id == 0)
        return;
    const SubQuestionTables& t = *m_rules.tables;
    // Clearing the old marks, writing the new ones and scoring belong to one batch; commit is
    // reached only when none of these steps has thrown.
    Connection::Batch batch(gconDB);
    // The sub-question's rows hold exactly what is ticked now: an untick is stored too.
    gconDB.Execute(QString("UPDATE ") + t.answers + " SET AnsSel = 0 WHERE Qid = ? AND SubQid = ?",
                   {m_qid, m_current.id});
    const QList<int> chosen = ChosenRows();
    for (int row : chosen)
        gconDB.Execute(QString("UPDATE ") + t.answers + " SET AnsSel = AnsId WHERE Qid = ? AND SubQid = ? AND AnsId = ?",
                       {m_qid, m_current.id, m_ansIds[row]});
    // Storing an empty choice does not mark the question attempted, nor does it take an earlier
    // mark away.
    if (!chosen.isEmpty())
        exam.SetQuesAttempted();
    // Scored after the marks are written, because the judge is given the tables and numbers and
    // not the ticks on screen.
    ScoreSubQuestion();
    batch.commit();
}

void SubQuestionPanel::ScoreSubQuestion()
{
    const SubQuestionTables& t = *m_rules.tables;
    const bool right = AnswerJudge::IsSubQuestionRight(t, m_qid, m_current.id);
    gconDB.Execute(QString("UPDATE ") + t.subs + " SET " + t.score + " = ? WHERE Qid = ? AND SubQid = ?",
                   {right ? 1 : 0, m_qid, m_current.id});
    // The whole question is judged again after each sub-question, since one changed answer can
    // alter its result.
    SetIncorrect();
}

void SubQuestionPanel::SetIncorrect()
{
    // The type code follows from the address of the tables, so the rules must point at
    // kTestletTables itself; a copy with the same content would be judged as "SML".
    const bool right = AnswerJudge::IsRight(m_qid, m_rules.tables == &kTestletTables ? "TL" : "SML");
    // The column holds the opposite of the result: a right answer stores 0.
    gconDB.Execute("UPDATE QuestIds SET Incorrect = ? WHERE QId = ?", {right ? 0 : 1, m_qid});
}

// --- Show Ans and Reset ---------------------------------------------------------------------------

void SubQuestionPanel::ShowAnswer()
{
    // While the answer shows, the ticks on screen are not the candidate's:
    // they are taken only when Show Ans goes on.
    QList<bool> chosen;
    for (int row = 1; row <= RowCount(); ++row)
        chosen << IsChosen(row);
    const QList<int> correct = CorrectRows();
    // A sub-question without a correct option has nothing to show: the ticks stay.
    if (correct.isEmpty())
        return;
    m_candidate.Remember(chosen);
    // The marks are taken off first, as a wrong tick in a multiple-choice sub-question would
    // otherwise stay beside the correct ones.
    for (int row = 1; row <= RowCount(); ++row)
        SetChosen(row, false);
    for (int row : correct) {
        SetChosen(row, true);
        VbColor::setBackColor(answers(row), VbColor::kLightGreen);
    }
    // The first correct option below the frame is scrolled into view.
    for (int row : correct) {
        QAbstractButton* b = Option(row);
        if (Twips::bottom(b) > Twips::height(frame)) {
            // The top on screen plus the bar's value is the place within the content: an option at
            // 2000 with the bar at 360 lies at 2360. The margin leaves some space above it.
            bar->setValue(Twips::top(b) + bar->Value() - kShowAnsMargin);
            break;
        }
    }
}

void SubQuestionPanel::OptionChanged(int row)
{
    // A check box changes alone. Pressing an option button also takes the mark off another row, so
    // the whole group becomes the candidate's and HideAnswer puts none of it back.
    if (IsMultiple())
        m_candidate.MarkChanged(row - 1);
    else
        m_candidate.MarkAllChanged();
}

void SubQuestionPanel::UnmarkRows()
{
    for (int row = 1; row <= RowCount(); ++row)
        VbColor::setBackColor(answers(row), VbColor::vbWindowBackground);
}

void SubQuestionPanel::HideAnswer()
{
    // Rows built since Show Ans went on already show the candidate's choice.
    if (!m_candidate.IsShown())
        return;
    // The colour goes from rows the candidate changed as well; Restore touches only the ticks of
    // the others.
    UnmarkRows();
    m_candidate.Restore([this](int i, bool chosen) { SetChosen(i + 1, chosen); });
}

void SubQuestionPanel::KeepShownAnswer()
{
    if (!m_candidate.IsShown())
        return;
    // The labels lose their colour here in one go, which leaves the callback of Keep with nothing
    // to do. The ticks stay, and the next Save stores them as the candidate's answer.
    UnmarkRows();
    m_candidate.Keep([](int) {});
}

void SubQuestionPanel::ForgetShownAnswer()
{
    m_candidate.Forget();
}

void SubQuestionPanel::Reset()
{
    // Stored first: a bank that cannot take the change leaves the screen as
    // it was, the answer the bank still holds.
    if (m_current.id != 0)
        gconDB.Execute(QString("UPDATE ") + m_rules.tables->answers + " SET AnsSel = 0 WHERE Qid = ? AND SubQid = ?",
                       {m_qid, m_current.id});
    // Dropped so that a later HideAnswer cannot bring back the ticks just reset.
    ForgetShownAnswer();
    // A single-choice sub-question has at most one mark, so the search can end at the first.
    ClearChoices(!IsMultiple());
}

void SubQuestionPanel::ClearChoices(bool firstOnly)
{
    for (int row = 1; row <= RowCount(); ++row) {
        if (!IsChosen(row))
            continue;
        SetChosen(row, false);
        VbColor::setBackColor(answers(row), VbColor::vbWindowBackground);
        if (firstOnly)
            break;
    }
}

// --- Layout, scrolling and text size -------------------------------------------------------------

void SubQuestionPanel::Layout(bool designPlaced)
{
    // After a resize the places on screen are the new base. They are taken before the bar goes to
    // 0, since the scrolling this causes would move heading and buttons back to the old tops.
    if (designPlaced) {
        m_headingTop = Twips::top(heading);
        m_buttonTop = Twips::top(buttons[1]);
    }
    bar->setValue(0);
    heading->setAutoSize(true);
    Twips::setTop(text, Twips::bottom(buttons[1]) + kTextGap);
    Twips::setWidth(text, Twips::width(frame) - kTextMargin);
    text->setAutoSize(true);
    // Recorded again because the text has moved with the height of the buttons; the bar is at 0
    // here.
    RecordTops();
    StackRows();
    if (explanation && ExamWindow::InReviewMode()) {
        Twips::setWidth(explanation, Twips::width(frame) - kTextMargin);
        explanation->setAutoSize(true);
        PlaceExplanation();
    }
    SetBar(true);
}

void SubQuestionPanel::Scroll()
{
    const int v = bar->Value();
    Twips::setTop(heading, m_headingTop - v);
    // The buttons stand in one line, so the top of button 1 serves for all of them, the spare
    // included.
    for (QPushButton* b : buttons)
        Twips::setTop(b, m_buttonTop - v);
    Twips::setTop(text, m_textTop - v);
    // The rows hang from the bottom of the text, so they need no recorded tops, but the text has
    // to be moved first.
    StackRows();
    PlaceExplanation();
}

void SubQuestionPanel::ScrollIntoView(int row)
{
    // A hidden bar means there is nothing to scroll. isHidden asks about the bar itself, so a
    // frame that is not on screen yet does not count.
    if (row < 1 || row > RowCount() || bar->isHidden())
        return;
    const QWidget* b = Option(row);
    const VbLabel* l = answers(row);
    // Option and label can differ in height, so the row spans from the higher top to the lower
    // bottom.
    const int top = std::min(Twips::top(b), Twips::top(l));
    const int bottom = std::max(Twips::bottom(b), Twips::bottom(l));
    // In a frame 1935 high, a row from 1800 to 2100 moves the bar on by 165, and a row whose top
    // is at -200 moves it back by 200.
    const int height = Twips::height(frame);
    // A row taller than the frame shows its top.
    if (top < 0 || bottom - top > height)
        bar->setValue(bar->Value() + top);
    else if (bottom > height)
        bar->setValue(bar->Value() + bottom - height);
}

// Changes sizes without placing anything; when the size really differs, Layout has to follow so
// that the rows fit their new heights.
void SubQuestionPanel::SetFontSize(int points)
{
    setPointSize(heading, points);
    setPointSize(text, points);
    for (QPushButton* b : buttons)
        setPointSize(b, points);
    for (int row = 1; row <= RowCount(); ++row) {
        setPointSize(Option(row), points);
        setPointSize(answers(row), points);
    }
    if (explanation && ExamWindow::InReviewMode())
        setPointSize(explanation, points);
}

// --- Clearing ---------------------------------------------------------------------------------------

void SubQuestionPanel::ClearRows()
{
    // Both kinds of option are unloaded, so this does not depend on the type of the sub-question
    // being left.
    for (int row = 1; row <= RowCount(); ++row) {
        options.unload(row);
        checks.unload(row);
        answers.unload(row);
    }
    m_ansIds = {0};
    m_correct = {false};
    ForgetShownAnswer();
}

// Takes the rows away but does not forget the question; Load does that. A choice still to be kept
// has to be saved before, as no tick is left to read afterwards.
void SubQuestionPanel::Clear()
{
    for (QPushButton* b : buttons) {
        b->setEnabled(false);
        VbColor::setBackColor(b, kButtonGrey);
    }
    ClearRows();
}

// --- Rows -------------------------------------------------------------------------------------------

QAbstractButton* SubQuestionPanel::Option(int row) const
{
    if (IsMultiple())
        return checks(row);
    return options(row);
}

bool SubQuestionPanel::IsChosen(int row) const
{
    if (IsMultiple()) {
        const VbCheckBox* b = checks(row);
        // Only the value 1 counts as ticked, and a row without a control counts as not chosen.
        return b && b->Value() == 1;
    }
    const VbOptionButton* b = options(row);
    return b && b->Value();
}

void SubQuestionPanel::SetChosen(int row, bool chosen)
{
    // A row without a control is passed over. Setting the value from code does not count as a
    // change by the candidate, since OptionChanged listens to clicks.
    if (IsMultiple()) {
        if (VbCheckBox* b = checks(row))
            b->setValue(chosen ? 1 : 0);
    } else if (VbOptionButton* b = options(row)) {
        b->setValue(chosen);
    }
}

QList<int> SubQuestionPanel::ChosenRows() const
{
    QList<int> rows;
    for (int row = 1; row <= RowCount(); ++row) {
        if (IsChosen(row))
            rows << row;
    }
    return rows;
}
