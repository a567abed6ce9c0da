/*
 * Runs a question whose text has blanks, which the candidate fills by dragging option labels onto
 * slot labels laid over gaps in the text. Display reads the rows, builds the text lines and slots,
 * places the options in a stored random order and then puts saved answers back. mShown gates the
 * later steps, so a refused question leaves them with nothing to do. Row k of the table serves
 * twice: as option k, and as the record of blank k with its saved and correct option numbers. The
 * slot captions and tags hold the current answer until SaveDragDropAns writes it. The layout steps
 * record unscrolled tops, and the scroll handlers subtract the bar's value from them.
 */
#include "DragDropTextQuestion.h"

#include "AnswerJudge.h"
#include "BlankMarker.h"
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

#include <QFontMetrics>
#include <QFrame>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

using namespace Module1;

namespace {

// Besides being shown, this text marks a slot as empty: SaveDragDropAns stores 0 for a slot with
// this caption and Relayout sizes such a slot differently, so filling and testing must use the
// same constant.
const char* const kPlaceHolder = "PlaceHolder";
const char* const kNote1 = "Note1: Please Drag and Drop the above items to appropriate places ";
const char* const kNote2 = "Note2 : Use Vertical Scrollbar to scroll up and down  as required ";

// Caps a position from above only; a long question or option list then stops at kMaxTwips instead
// of running past it.
int clampTwips(int v)
{
    return qMin(v, DragDropTextQuestion::kMaxTwips);
}

// Unlike trimmed(), this keeps leading spaces. LayoutLines uses it so that the space after a word
// doesn't push that word onto the next row.
QString trimEnd(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// The option a blank counts right, else the blank's own option: a shown
// correct answer, or an option of the same text, is stored under that number.
int NamedOption(int correct, int own)
{
    return correct != 0 ? correct : own;
}

}  // namespace

DragDropTextQuestion::DragDropTextQuestion(ExamWindow& exam) : QuestionTypeHandler(exam)
{
    // A hidden label with the font and frame of the slots: texts are measured on it, so a width
    // can be found without touching a slot on screen.
    mMeasure = new VbLabel(exam.FramDragTyp);
    mMeasure->setFont(exam.lblsetanswer(0)->font());
    mMeasure->setFrameShape(QFrame::Box);
    mMeasure->setAlignment(exam.lblsetanswer(0)->alignment());
    mMeasure->setAutoSize(true);
    mMeasure->setVisible(false);

    for (int i = 0; i < kOptionLabels; ++i) {
        // A press only sets a flag; the drag starts with the first move while the flag is set, and
        // the release clears it.
        MouseEvents::watch(exam.lblselectans[i],
                           {[this, i](int button, int, int, int) {
                                if (button == MouseEvents::vbLeftButton)
                                    mPressed[i] = true;
                            },
                            [this, i](int button, int, int, int) { lblselectans_MouseMove(i, button); },
                            [this, i](int button, int, int, int) { lblselectans_MouseUp(i, button); }});
    }
    // Slot 0 is the template and is registered once here. Further slots are registered in
    // DispDragDropQues when they are loaded.
    exam.dragController->RegisterTarget(
        exam.lblsetanswer(0), [this](QWidget* source, int, int) { lblsetanswer_DragDrop(0, source); },
        [this](QWidget* source, int, int, int state) { lblsetanswer_DragOver(0, source, state); });
    QObject::connect(exam.VScdragdrop, &VbScrollBar::Change, exam.VScdragdrop,
                     [this] { runGuarded([this] { VScdragdrop_Change(); }); });
    QObject::connect(exam.VScselectans, &VbScrollBar::Change, exam.VScselectans,
                     [this] { runGuarded([this] { VScselectans_Change(); }); });
}

DragDropTextQuestion::~DragDropTextQuestion() = default;

// Gives null for an index outside the current blanks, so callers can pass a row number less one
// without checking it first. With mBlanks at 0 there are no slots at all.
VbLabel* DragDropTextQuestion::Slot(int i) const
{
    return i >= 0 && i < mBlanks ? exam.lblsetanswer(i) : nullptr;
}

// --- Building ----------------------------------------------------------------------------

void DragDropTextQuestion::Display()
{
    // The order matters: the first step sets mRows, the slots and mShown, which the other two
    // depend on. After a refusal mShown is false and both return at once.
    DispDragDropQues();
    DispDragDropOptions();
    RestoreDragDropAns();
}

// Fills mBlanks and mRows as it goes and returns true only for a usable question. On false they
// may be half filled, which is why the caller goes on to Refuse, where they are emptied.
bool DragDropTextQuestion::ReadQuestion(QString& text)
{
    const QVariant name =
        gconDB.Scalar("SELECT QName FROM Questions WHERE QId = ? AND QType = 'DT'", {gintCurQId});
    if (name.isNull())
        return false;
    text = name.toString();
    mBlanks = BlankMarker::CountBlanks(text);

    mRows.clear();
    Recordset rs = gconDB.OpenRecordset(
        "SELECT AnsSrNo, Answer, dispcoranssrno, AnsSel, AnsRnd FROM dragdroptype "
        "WHERE QID = ? AND AnsCtlVisible = 1 ORDER BY AnsSrNo",
        {gintCurQId});
    for (; !rs.Eof(); rs.MoveNext()) {
        if (rs.Fields("Answer").isNull())
            return false;
        mRows.append(Row{rs.Fields("AnsSrNo").toInt(), rs.Fields("Answer").toString(),
                         rs.Fields("dispcoranssrno").toInt(), rs.Fields("AnsSel").toInt(),
                         rs.Fields("AnsRnd").toInt()});
        // Later code finds option n at mRows[n - 1], so a gap can't be allowed: with numbers 1, 2,
        // 4 the third row has number 4 while the list has size 3, and the question is refused.
        if (mRows.last().srNo != mRows.size())
            return false;  // the offered rows are numbered 1.. without gaps
    }
    // Each blank needs a row of its own to hold its saved and correct numbers, so there must be at
    // least as many rows as blanks. Extra rows are plain distractors.
    if (mBlanks == 0 || mRows.size() < mBlanks)
        return false;
    // The grid shows an option once per text; a text with outer spaces never
    // equals a shown (trimmed) label, so each such option takes a label.
    QSet<QString> plain;
    int labels = 0;
    for (const Row& r : mRows) {
        // Options "a", "a" and " a" need two labels: the second "a" shares the first one's label,
        // while " a" takes its own.
        if (r.answer != r.answer.trimmed())
            ++labels;
        else if (!plain.contains(r.answer))
            plain.insert(r.answer), ++labels;
    }
    return labels <= kOptionLabels;
}

void DragDropTextQuestion::Refuse()
{
    // Leaves the state of an empty question before the message box opens, so an event handled
    // while it is open finds no slots or rows to work on.
    mShown = false;
    mBlanks = 0;
    mRows.clear();
    MsgBox(QString("The drag-and-drop data of question %1 is incomplete").arg(gintCurQId), vbExclamation);
}

void DragDropTextQuestion::DispDragDropQues()
{
    mShown = false;
    QString text;
    if (!ReadQuestion(text)) {
        Refuse();
        return;
    }
    exam.FramDragTyp->setVisible(true);
    exam.FramDragTyp->raise();
    exam.Fraselectans->setVisible(true);
    exam.Fraselectans->raise();
    exam.lblnote1->setVisible(true);
    exam.lblnote2->setVisible(true);
    exam.lblnote1->setCaption(kNote1);
    exam.lblnote2->setCaption(kNote2);

    // The old tops are dropped before labels are loaded, so a scroll in between can't move new
    // labels to places of the previous question.
    mintLineTop.clear();
    mintSlotTop.clear();
    mLines = BlankText::Parse(text);
    // Must be known before the first SetSlotCaption below, since FitSlot caps a slot's width at
    // this value.
    mGapTwips = GapTwips();
    for (int i = 1; i < mLines.size(); ++i)
        exam.lblqusDrag.load(i);
    for (int i = 1; i < mBlanks; ++i) {
        // Asked before load(), because afterwards the slot exists either way. A slot that was
        // already there keeps its registration and isn't given a second one.
        const bool registered = exam.lblsetanswer.exists(i);
        VbLabel* slot = exam.lblsetanswer.load(i);
        slot->setFrameShape(exam.lblsetanswer(0)->frameShape());
        if (!registered) {
            exam.dragController->RegisterTarget(
                slot, [this, i](QWidget* source, int, int) { lblsetanswer_DragDrop(i, source); },
                [this, i](QWidget* source, int, int, int state) { lblsetanswer_DragOver(i, source, state); });
        }
    }
    for (int i = 0; i < mBlanks; ++i) {
        VbLabel* slot = Slot(i);
        SetSlotCaption(slot, kPlaceHolder, 0);
        VbColor::setBackColor(slot, kSlotColour);
        // An emptied tag keeps an option number of the previous question from being saved for this
        // one.
        VbTag::set(slot, QString());
        slot->setVisible(true);
    }
    // Set only once lines and slots exist; from here on saving, relayout and Show Ans act on them.
    mShown = true;
    LayoutLines();
}

// Returns how many spaces stand for one blank in the text. The width is that of the widest option,
// the placeholder or the minimum slot, whichever is largest, but limited to one wrapped row.
int DragDropTextQuestion::GapSpaces() const
{
    const QFontMetrics fm(exam.lblqusDrag(0)->font());
    // The gap under a slot is as wide as the widest thing a slot can show, so a
    // filled slot covers no text.
    int widest = Twips::toPixels(kSlotMinWidth);
    QStringList texts{kPlaceHolder};
    // Both forms are measured because both can appear: a dropped option is trimmed, while a
    // restored or shown one keeps its outer spaces.
    for (const Row& r : mRows)
        texts << r.answer.trimmed() << r.answer;
    for (const QString& t : texts) {
        mMeasure->setCaption(t);
        widest = qMax(widest, Twips::toPixels(Twips::width(mMeasure)));
    }
    const int wrap = Twips::toPixels(Twips::width(exam.FramDragTyp) - kWrapMargin);
    // A space's advance is fractional: a run of spaces is measured as a whole,
    // never as a count times one rounded space.
    const auto gapWidth = [&fm](int n) { return fm.horizontalAdvance(QString(n, QLatin1Char(' '))); };
    // The count grows until the widest text fits. If spaces are 4 pixels wide and the widest text
    // takes 50, a smaller start ends at 13 spaces (52 pixels), provided the row is that wide. The
    // second loop shrinks a start that is already too wide, down to one space at the least.
    int n = kBlankSpaces;
    while (gapWidth(n) < widest && gapWidth(n + 1) <= wrap)
        ++n;
    while (n > 1 && gapWidth(n) > wrap)
        --n;
    return n;
}

int DragDropTextQuestion::GapTwips() const
{
    const QFontMetrics fm(exam.lblqusDrag(0)->font());
    return Twips::fromPixels(fm.horizontalAdvance(QString(GapSpaces(), QLatin1Char(' '))));
}

// Breaks each line into rows itself instead of leaving it to the label, because it must know the
// row and x position of each blank to lay a slot over it. The row texts are joined with newlines
// into one label per line. Relayout calls it again, so it rebuilds both lists of tops from
// nothing.
void DragDropTextQuestion::LayoutLines()
{
    VbLabel* first = exam.lblqusDrag(0);
    const QFontMetrics fm(first->font());
    mGapTwips = GapTwips();
    const QString gap(GapSpaces(), QLatin1Char(' '));
    const int wrapTwips = Twips::width(exam.FramDragTyp) - kWrapMargin;
    const int wrapPx = Twips::toPixels(wrapTwips);
    const int left = Twips::left(first);
    const int oneRow = RowHeight();
    // Matches a word with the spaces after it, or a run of leading spaces, so the pieces together
    // make up the whole text and no spacing is lost.
    static const QRegularExpression words(QStringLiteral("\\S+\\s*|\\s+"));

    mintLineTop.clear();
    mintSlotTop.clear();
    int lineTop = Twips::top(first);
    int blank = 0;
    for (int i = 0; i < mLines.size(); ++i) {
        const BlankText::Line& line = mLines[i];
        struct SlotAt {
            int row;
            int x;
        };
        QList<SlotAt> places;
        QStringList rows;
        QString full;
        for (const BlankText::Segment& p : line)
            full += p.blank ? gap : p.text;

        // Decided for the line as a whole, with gaps in place. A line below the threshold stays on
        // one row, and the word loop is skipped for it.
        const bool wraps = Twips::fromPixels(fm.horizontalAdvance(full)) >= kWrapThreshold;
        QString row;
        for (const BlankText::Segment& p : line) {
            if (p.blank) {
                // A gap isn't split: if it doesn't fit, it moves whole to the next row. In an
                // empty row it stays, however wide, as a further break would gain nothing.
                if (wraps && !row.isEmpty() && fm.horizontalAdvance(row + gap) > wrapPx) {
                    rows << row;
                    row.clear();
                }
                // rows holds only finished rows, so its size is the index of the row being built,
                // and x is the width of the text already in it. After two finished rows the slot
                // is noted as row 2, the third on screen.
                places.append({static_cast<int>(rows.size()), fm.horizontalAdvance(row)});
                row += gap;
                continue;
            }
            if (!wraps) {
                row += p.text;
                continue;
            }
            for (auto it = words.globalMatch(p.text); it.hasNext();) {
                const QString word = it.next().captured();
                if (!row.isEmpty() && fm.horizontalAdvance(row) + fm.horizontalAdvance(trimEnd(word)) > wrapPx) {
                    rows << row;
                    // Spaces alone are dropped at a break, so the new row doesn't begin with an
                    // indent.
                    row = word.trimmed().isEmpty() ? QString() : word;
                } else {
                    row += word;
                }
            }
        }
        rows << row;

        VbLabel* label = exam.lblqusDrag(i);
        label->setWordWrap(false);
        label->setAutoSize(true);
        label->setCaption(rows.join(QLatin1Char('\n')));
        if (wraps)
            Twips::setWidth(label, wrapTwips);
        // Guarantees room for all rows, so the row height derived below isn't less than one text
        // row, even for an empty line.
        if (Twips::height(label) < oneRow * rows.size())
            Twips::setHeight(label, oneRow * static_cast<int>(rows.size()));
        Twips::move(label, left, clampTwips(lineTop));
        label->setVisible(true);
        mintLineTop << clampTwips(lineTop);

        // Taken from the label's real height, so slots follow its spacing: a label of 3 rows and
        // 720 twips gives 240 per row, and a slot in row 2 sits 480 below the line's top.
        const int rowHeight = Twips::height(label) / static_cast<int>(rows.size());
        for (const SlotAt& s : places) {
            // blank runs on across lines, so slots are handed out in reading order and slot k
            // belongs to row k + 1 of the table.
            VbLabel* slot = Slot(blank++);
            if (!slot)
                break;
            const int top = clampTwips(lineTop + s.row * rowHeight);
            Twips::move(slot, left + Twips::fromPixels(s.x), top);
            slot->raise();
            mintSlotTop << top;
        }
        // A wrapped line takes the rows it needs; the next line starts below it.
        lineTop += Twips::height(label);
    }
}

void DragDropTextQuestion::DispDragDropOptions()
{
    mPlaced = 0;
    if (!mShown)
        return;
    QList<int> order;
    for (const Row& r : mRows)
        order << r.ansRnd;
    // Drawn at the first display in a test and kept: a stored order that is no
    // order of the offered numbers is drawn again.
    if (!OptionShuffle::IsPermutation(order)) {
        // order[k] is the number of the option shown in place k: the order 3, 1, 2 shows the third
        // row first. The numbers index mRows below, so they must be a true permutation. The new
        // order goes both to the table and to mRows.
        order = OptionShuffle::Permutation(static_cast<int>(mRows.size()));
        Connection::Batch batch(gconDB);
        for (int k = 0; k < order.size(); ++k) {
            gconDB.Execute("UPDATE dragdroptype SET AnsRnd = ? WHERE QID = ? AND AnsSrNo = ? AND AnsCtlVisible = 1",
                           {order[k], gintCurQId, k + 1});
            mRows[k].ansRnd = order[k];
        }
        batch.commit();
    }
    for (int a : order) {
        const Row& r = mRows[a - 1];
        if (!exam.IsOptionTextShown(r.answer))
            PlaceOption(r);
    }
    LayoutOptions();
}

void DragDropTextQuestion::PlaceOption(const Row& row)
{
    if (mPlaced >= kOptionLabels)
        return;
    VbLabel* l = exam.lblselectans[mPlaced++];
    // The two spaces on each side are only padding on the label; the drop handler trims them off.
    // The tag carries the option number, which a drop copies to the slot.
    l->setCaption("  " + row.answer + "  ");
    VbTag::set(l, QString::number(row.srNo));
    l->setVisible(true);
}

// Places the options in a grid of three columns, moving on to a new row when one doesn't fit, with
// the two notes below. col is the next free column, and 3 means the row is full.
void DragDropTextQuestion::LayoutOptions()
{
    const int panelWidth = Twips::width(exam.Fraselectans);
    const int right = panelWidth - kBarWidth;
    // Column positions scale with the panel: at twice the design width each left edge doubles.
    // Multiplying before dividing keeps the integer result from being rounded to 0.
    auto cellLeft = [&](int col) { return kGridLefts[col] * panelWidth / kOptionPanelWidth; };
    auto cellRight = [&](int col) { return col < 2 ? cellLeft(col + 1) - kOptionGap : right; };

    mOptionTops.clear();
    int col = 0;
    int rowTop = kGridTops[0];
    int rowBottom = rowTop;
    for (int i = 0; i < mPlaced; ++i) {
        VbLabel* l = exam.lblselectans[i];
        l->setWordWrap(false);
        l->setAutoSize(true);
        // Setting the same caption again makes the label take its natural size, undoing a width or
        // wrap from an earlier layout.
        l->setCaption(l->Caption());
        if (Twips::width(l) < kOptionMinWidth)
            Twips::setWidth(l, kOptionMinWidth);
        int width = Twips::width(l);
        if (col == 3 || (col > 0 && cellLeft(col) + width > cellRight(col))) {
            // A long option starts a row of its own; the grid goes on below it.
            col = 0;
            // The usual pitch holds unless an option in the row above was taller. With a row top
            // of 100, a pitch of 400, a bottom of 900 and a gap of 60, the next row starts at 960,
            // not 500.
            rowTop = qMax(rowTop + kGridRowPitch, rowBottom + kOptionRowGap);
        }
        // Past the check above this can only be true in column 0. Such an option covers the
        // neighbouring cells, so col becomes 3 and the next option opens a new row.
        bool spans = cellLeft(col) + width > cellRight(col);
        if (cellLeft(col) + width > right) {
            l->setWordWrap(true);
            Twips::setWidth(l, right - cellLeft(col));
            l->setCaption(l->Caption());  // takes the height of the wrapped text
            width = Twips::width(l);
        }
        Twips::move(l, cellLeft(col), clampTwips(rowTop));
        mOptionTops << clampTwips(rowTop);
        rowBottom = qMax(rowBottom, rowTop + Twips::height(l));
        col = spans ? 3 : col + 1;
    }
    const int note2 = qMax(kNote2Top, rowBottom + kOptionGap);
    Twips::setTop(exam.lblnote2, clampTwips(note2));
    Twips::setTop(exam.lblnote1, clampTwips(note2 + kNotePitch));
    // The last two entries belong to the notes, lblnote2 first; VScselectans_Change relies on this
    // order.
    mOptionTops << clampTwips(note2) << clampTwips(note2 + kNotePitch);

    const int bottom = Twips::bottom(exam.lblnote1);
    if (bottom > Twips::height(exam.Fraselectans)) {
        exam.VScselectans->setVisible(true);
        exam.VScselectans->setMax(bottom);
        exam.VScselectans->raise();
    } else {
        exam.VScselectans->setValue(0);
        exam.VScselectans->setVisible(false);
    }
}

// --- Restore, scrolling, layout ------------------------------------------------------------

int DragDropTextQuestion::RowHeight() const
{
    return Twips::fromPixels(QFontMetrics(exam.lblqusDrag(0)->font()).height());
}

void DragDropTextQuestion::SetSlotCaption(VbLabel* slot, const QString& caption, int minWidth)
{
    slot->setCaption(caption);
    FitSlot(slot, minWidth);
}

void DragDropTextQuestion::FitSlot(VbLabel* slot, int minWidth)
{
    mMeasure->setCaption(slot->Caption());
    // At least minWidth, but at most the gap, so neighbouring text stays uncovered: with a minimum
    // of 1200 and a gap of 1500, a text of 900 gives 1200 and one of 2000 gives 1500.
    const int width = qMin(qMax(Twips::width(mMeasure), minWidth), mGapTwips);
    Twips::setGeometry(slot, Twips::left(slot), Twips::top(slot), width, RowHeight());
}

void DragDropTextQuestion::RestoreDragDropAns()
{
    if (!mShown)
        return;
    for (const Row& r : mRows) {
        // A saved number naming no offered row, or a row past the last slot, is ignored.
        VbLabel* slot = Slot(r.srNo - 1);
        if (r.ansSel == 0 || !slot || r.ansSel < 1 || r.ansSel > mRows.size())
            continue;
        SetSlotCaption(slot, mRows[r.ansSel - 1].answer);
        // Without the tag, the next save could lose the number wherever the caption isn't that of
        // the option it compares with first.
        VbTag::set(slot, QString::number(r.ansSel));
    }
    // A saved result is only looked at, so the texts, slots and options are all disabled.
    if (gblnSavedResultView) {
        exam.lblnote1->setEnabled(false);
        exam.lblnote2->setEnabled(false);
        for (int i = 0; i < mBlanks; ++i)
            Slot(i)->setEnabled(false);
        for (int i = 0; i < mLines.size(); ++i)
            exam.lblqusDrag(i)->setEnabled(false);
        for (VbLabel* l : exam.lblselectans)
            l->setEnabled(false);
    }
    SetDragDropScroll();
}

void DragDropTextQuestion::SetDragDropScroll()
{
    // Lines run downwards, so the last one past the frame sets the maximum. This only shows the
    // bar; Relayout hides it beforehand in case the text fits again.
    for (int i = 0; i < mLines.size(); ++i) {
        const int bottom = Twips::bottom(exam.lblqusDrag(i));
        if (bottom > Twips::height(exam.FramDragTyp)) {
            exam.VScdragdrop->setVisible(true);
            exam.VScdragdrop->setMax(bottom);
            exam.VScdragdrop->raise();
        }
    }
}

void DragDropTextQuestion::VScdragdrop_Change()
{
    // The connection lasts as long as the bar does, so a change made under another question type
    // must be ignored here.
    if (exam.strQuestType != "DT")
        return;
    const int v = exam.VScdragdrop->Value();
    for (int i = 0; i < mintLineTop.size(); ++i) {
        if (VbLabel* l = exam.lblqusDrag(i))
            Twips::setTop(l, mintLineTop[i] - v);
    }
    for (int i = 0; i < mintSlotTop.size(); ++i) {
        if (VbLabel* s = Slot(i))
            Twips::setTop(s, mintSlotTop[i] - v);
    }
}

void DragDropTextQuestion::VScselectans_Change()
{
    // A list of another size belongs to another layout, for example while new options are being
    // placed; using it would misplace labels or read past its end.
    if (exam.strQuestType != "DT" || mOptionTops.size() != mPlaced + 2)
        return;
    const int v = exam.VScselectans->Value();
    for (int i = 0; i < mPlaced; ++i)
        Twips::setTop(exam.lblselectans[i], mOptionTops[i] - v);
    Twips::setTop(exam.lblnote2, mOptionTops[mPlaced] - v);
    Twips::setTop(exam.lblnote1, mOptionTops[mPlaced + 1] - v);
}

void DragDropTextQuestion::Relayout()
{
    if (!mShown || exam.strQuestType != "DT" || exam.IsMinimized())
        return;
    // The layout below puts everything at unscrolled tops, so both bars must stand at 0 to agree
    // with it.
    exam.VScdragdrop->setValue(0);
    exam.VScselectans->setValue(0);
    // The proportional resize scaled the first slot like a design control: each
    // slot takes its own text's size again, within the gap at the new width.
    mGapTwips = GapTwips();
    for (int i = 0; i < mBlanks; ++i) {
        VbLabel* slot = Slot(i);
        // An empty slot shrinks to the placeholder, while a filled one keeps the minimum width
        // that a drop gives it.
        FitSlot(slot, slot->Caption() == kPlaceHolder ? 0 : kSlotMinWidth);
    }
    LayoutLines();
    LayoutOptions();
    exam.VScdragdrop->setVisible(false);
    SetDragDropScroll();
}

// --- Dragging --------------------------------------------------------------------------------

void DragDropTextQuestion::lblselectans_MouseMove(int index, int button)
{
    // A button still held from a drag that a question change cut short starts
    // nothing: the label may show another option by now.
    if (button == MouseEvents::vbLeftButton && mPressed[index])
        exam.dragController->BeginDrag(exam.lblselectans[index], QCursor(Qt::DragCopyCursor));
}

void DragDropTextQuestion::lblselectans_MouseUp(int index, int button)
{
    if (button != MouseEvents::vbLeftButton)
        return;
    mPressed[index] = false;
    // Only a drag that started from this very label is ended.
    if (exam.dragController->Source() == exam.lblselectans[index])
        exam.dragController->EndDrag();
}

void DragDropTextQuestion::lblsetanswer_DragOver(int index, QWidget* source, int state)
{
    VbLabel* slot = Slot(index);
    if (!slot)
        return;
    if (state == DragController::vbEnter) {
        // The slot takes the dragged label's colour while the drag is over it; leaving or dropping
        // sets it back.
        VbColor::setBackColor(slot, VbColor::backColor(source));
    } else if (state == DragController::vbLeave) {
        // A slot that shows the correct answer stays marked as shown: a drag
        // passing over it made it no answer of the candidate's.
        VbColor::setBackColor(slot, mCandidate.IsShowing(index) ? kShownColour : kSlotColour);
    }
}

void DragDropTextQuestion::lblsetanswer_DragDrop(int index, QWidget* source)
{
    VbLabel* slot = Slot(index);
    if (!slot)
        return;
    // Trimming removes the padding added by PlaceOption. Caption and tag change together, and the
    // mark tells HideDragDropAns to leave this slot alone. A source that isn't a label changes no
    // answer.
    if (auto* label = qobject_cast<QLabel*>(source)) {
        SetSlotCaption(slot, label->text().trimmed());
        VbTag::set(slot, VbTag::get(label));
        mCandidate.MarkChanged(index);
    }
    VbColor::setBackColor(slot, kSlotColour);
    if (Twips::width(slot) < kSlotMinWidth)
        Twips::setWidth(slot, kSlotMinWidth);
}

// --- Saving, Reset, Show Ans ---------------------------------------------------------------------

void DragDropTextQuestion::SaveDragDropAns()
{
    if (!mShown || exam.strQuestType != "DT")
        return;
    // All slot numbers and the right or wrong mark are committed together, after the last update.
    Connection::Batch batch(gconDB);
    bool filled = false;
    for (int k = 0; k < mBlanks; ++k) {
        VbLabel* slot = Slot(k);
        int number = 0;
        if (slot->Caption() != kPlaceHolder) {
            const Row& own = mRows[k];
            const int named = NamedOption(own.correct, own.srNo);
            // The text is compared before the tag is used. Say options 2 and 5 both read "Yes",
            // the grid shows the one tagged 2, and the blank wants 5: the caption equals option
            // 5's answer, so 5 is stored. A correct answer put in by Show Ans gets its number the
            // same way, since its tag wasn't set.
            if (named >= 1 && named <= mRows.size() && slot->Caption() == mRows[named - 1].answer)
                number = named;
            else
                number = VbTag::value(slot);
            filled = true;
        }
        gconDB.Execute("UPDATE dragdroptype SET AnsSel = ? WHERE QID = ? AND AnsSrNo = ? AND AnsCtlVisible = 1",
                       {number, gintCurQId, k + 1});
    }
    if (filled)
        exam.SetQuesAttempted();
    // The judge is given only the question's id and type, not the slots, so the new numbers have
    // to be written first.
    const bool right = AnswerJudge::IsRight(gintCurQId, "DT");
    gconDB.Execute("UPDATE QuestIds SET Incorrect = ? WHERE QId = ?", {right ? 0 : 1, gintCurQId});
    batch.commit();
}

void DragDropTextQuestion::ResetDragDropAns()
{
    // Once reset, turning Show Ans off must not bring the earlier placements back. The tags may
    // stay, because a slot with the placeholder is saved as 0 without reading its tag.
    mCandidate.Forget();
    mMeasure->setCaption(kPlaceHolder);
    const int placeHolderWidth = qMin(Twips::width(mMeasure), mGapTwips);
    for (int i = 0; i < mBlanks; ++i) {
        // Widths stay as they are, except that a slot which held a short
        // option widens to show "PlaceHolder" whole.
        Slot(i)->setCaption(kPlaceHolder);
        if (Twips::width(Slot(i)) < placeHolderWidth)
            Twips::setWidth(Slot(i), placeHolderWidth);
        VbColor::setBackColor(Slot(i), kSlotColour);
    }
}

void DragDropTextQuestion::ShowDragDropAns()
{
    if (!mShown)
        return;
    // One entry per slot in slot order, taken before any caption changes; HideDragDropAns gets the
    // same index back with each entry.
    QList<SlotState> before;
    for (int i = 0; i < mBlanks; ++i)
        before.append({Slot(i)->Caption(), VbColor::backColor(Slot(i)), Twips::width(Slot(i))});
    mCandidate.Remember(before);
    for (const Row& r : mRows) {
        VbLabel* slot = Slot(r.srNo - 1);
        // A blank without a valid correct option keeps the candidate's caption and colour.
        if (r.correct == 0 || !slot || r.correct < 1 || r.correct > mRows.size())
            continue;
        SetSlotCaption(slot, mRows[r.correct - 1].answer);
        VbColor::setBackColor(slot, kShownColour);
    }
}

void DragDropTextQuestion::HideDragDropAns()
{
    // The candidate's own placements come back; a slot dropped on while the
    // answer showed keeps that option. The tags were never touched.
    mCandidate.Restore([this](int i, const SlotState& was) {
        if (VbLabel* slot = i < mBlanks ? Slot(i) : nullptr) {
            slot->setCaption(was.caption);
            VbColor::setBackColor(slot, was.colour);
            Twips::setWidth(slot, was.width);
        }
    });
}

// --- Clearing ----------------------------------------------------------------------------------

void DragDropTextQuestion::cleardrdropcontrol()
{
    if (exam.strQuestType != "DT")
        return;
    // Done first, because the labels a running drag refers to are hidden or unloaded below.
    // Clearing the flags keeps a button that is still held from starting a new drag.
    exam.dragController->CancelDrag();
    std::fill(std::begin(mPressed), std::end(mPressed), false);
    VbLabel* line = exam.lblqusDrag(0);
    line->setCaption(QString());
    line->setVisible(false);
    line->setWordWrap(false);
    // Index 0 is the template for later loads, so it is emptied and hidden but not unloaded; the
    // same goes for the slots.
    exam.lblqusDrag.unloadAbove(0);
    VbLabel* slot = exam.lblsetanswer(0);
    slot->setCaption(QString());
    Twips::setWidth(slot, kSlotMinWidth);  // at rest as designed
    slot->setVisible(false);
    exam.lblsetanswer.unloadAbove(0);
    for (VbLabel* l : exam.lblselectans) {
        l->setVisible(false);
        l->setCaption(QString());
        Twips::setWidth(l, kOptionDesignWidth);
    }
    ResetDragDropOptGrid();
    exam.lblnote1->setVisible(false);
    exam.lblnote2->setVisible(false);
    exam.VScselectans->setValue(0);
    exam.VScselectans->setVisible(false);
    mShown = false;
    mBlanks = 0;
    mPlaced = 0;
    mLines.clear();
    mCandidate.Forget();
}

// Moves all option labels back, not just the placed ones, since LayoutOptions may have shifted
// them off the design grid.
void DragDropTextQuestion::ResetDragDropOptGrid()
{
    for (int i = 0; i < kOptionLabels; ++i)
        Twips::move(exam.lblselectans[i], GridLeft(i), GridTop(i));
}

void DragDropTextQuestion::ClearWindow()
{
    // The scroll handler walks these lists, so once they are empty a change of the text's bar
    // moves nothing.
    mintLineTop.clear();
    mintSlotTop.clear();
    mCandidate.Forget();
    mShown = false;
}

void DragDropTextQuestion::ResetScrollBars()
{
    // Leaving with Show Ans on keeps the shown answer: it is what is saved,
    // and from now on it is the candidate's.
    mCandidate.Keep([this](int i) {
        // Only the colour is reset; the caption stays, so SaveDragDropAns can still find the
        // option's number by its text.
        if (VbLabel* slot = Slot(i))
            VbColor::setBackColor(slot, kSlotColour);
    });
    exam.VScselectans->setValue(0);
}
