#pragma once
// The part that testlets and simlets share: a row of numbered buttons, the
// text of the sub-question on screen and its option rows (option buttons for a
// single-choice sub-question, check boxes for a multiple-choice one) in a frame
// with a vertical scroll bar. It switches, saves, scores and judges
// sub-questions, shows and hides the correct answer, resets, marks the review
// and lays the rows out; where the two types differ (tables, option order,
// gaps, colours) comes as data from the type's handler, which also creates the
// controls.

#include "ControlArray.h"
#include "ShownAnswer.h"
#include "SubQuestionTables.h"
#include "VbColor.h"
#include "VbOptionButton.h"

#include <QList>
#include <QString>
#include <array>

class QAbstractButton;
class QFrame;
class QPushButton;
class VbLabel;
class VbScrollBar;
class QWidget;
class ExamWindow;

class SubQuestionPanel {
public:
    struct Rules {
        const SubQuestionTables* tables;
        VbColor::Value startColour;  // the enabled buttons when the question comes on screen
        int firstRowGap;             // sub-question text's bottom to the first answer row
        int explanationGap;          // last answer row to the explanation, when it stands below them
    };

    struct SubQuestion {
        int id = 0;
        QString name;
        QString type;
    };

    static constexpr int kButtons = 4;         // buttons 1..4; element 0 is a hidden spare
    static constexpr int kTextGap = 100;       // buttons to the text, text to the row template
    static constexpr int kRowGap = 200;        // answer label to the next row
    static constexpr int kButtonIndent = 240;  // options stand this far right of the heading
    static constexpr int kOptionWidth = 255;
    static constexpr int kLabelGap = 100;      // option to its answer text
    static constexpr int kTextMargin = 2500;   // text and answer labels = frame width less this
    static constexpr int kShowAnsMargin = 150; // a correct option scrolled to stands this far below the top

    SubQuestionPanel(ExamWindow& exam, QFrame* frame, VbScrollBar* bar, const Rules& rules);

    // A word-wrapping label that grows with its text, as both types' texts are;
    // `index` >= 0 makes it an element of the control array `name`.
    static VbLabel* MakeLabel(QWidget* parent, const char* name, int index, int left, int top, int width,
                              int height);
    // The question's explanation under its heading; empty when the question has none.
    static QString Explanation(int qid);

    // The controls, as the type's design names them.
    QFrame* frame;
    VbScrollBar* bar;
    VbLabel* heading = nullptr;
    std::array<QPushButton*, kButtons + 1> buttons{};
    VbLabel* text = nullptr;
    ControlArray<VbOptionButton> options;
    ControlArray<VbCheckBox> checks;
    ControlArray<VbLabel> answers;
    VbLabel* explanation = nullptr;  // stands below the rows in the review modes; none for a simlet

    // Reads the question's number of sub-questions and its sub-questions. False
    // when they are incomplete: no question row, a number outside 1..4, the
    // sub-questions not numbered exactly 1..number, or a type other than S and M.
    // The state is emptied first either way.
    bool Load(int qid);
    // Empties the state and the sub-question text; nothing can be saved after it.
    void Forget();
    bool IsLoaded() const { return m_loaded; }
    int NoOfSubQuestions() const { return m_noOfSubQus; }
    const SubQuestion& Current() const { return m_current; }
    void setExplanationText(const QString& text) { m_explanationText = text; }

    // Enables the buttons and shows the first sub-question.
    void Start();
    // A click on button `index`: saves the one left (outside the review modes)
    // and shows sub-question `index`.
    void Switch(int index);
    void ColourButtons(int index, int noOfSubQus);
    // In the review modes the text and rows are locked; the buttons stay usable.
    void LockInReview();

    // Stores the choice, scores the sub-question and judges the question, as one unit.
    void Save();
    void ScoreSubQuestion();
    void SetIncorrect();
    void ShowAnswer();
    // Show Ans off: the candidate's choice from before Show Ans comes back,
    // option by option, as in a choice question: an option the candidate
    // changed while the answer was shown keeps its new state, and a choice
    // made in a single-choice sub-question stands whole.
    void HideAnswer();
    // Show Ans went off without hiding (a move, the Review button): what shows
    // is the candidate's answer from now on and loses the shown colour.
    void KeepShownAnswer();
    // The rows were rebuilt or are gone: nothing shown is left to put back.
    void ForgetShownAnswer();
    void Reset();

    // Text, rows, explanation and the bar, for the present frame size and font.
    // After the window's proportional resize the buttons stand at their new
    // unscrolled place (`designPlaced`), which becomes the base of the scroll.
    void Layout(bool designPlaced = false);
    // The bar's change: the buttons, text, rows and explanation move as one block.
    void Scroll();
    void SetFontSize(int points);

    // The sub-question text under the buttons, and the rows of its options.
    void ShowSubQuestionText();
    void BuildRows();
    void ClearRows();
    // Rows unloaded, buttons disabled and grey.
    void Clear();

    // The bar moves just enough for the option and text of `row` to show whole
    // in the frame; an option that takes the focus is brought into view so.
    void ScrollIntoView(int row);

    int RowCount() const { return m_ansIds.size() - 1; }
    QAbstractButton* Option(int row) const;
    bool IsChosen(int row) const;
    void SetChosen(int row, bool chosen);
    QList<int> ChosenRows() const;

private:
    void StackRows();
    void PlaceExplanation();
    int ContentBottom() const;
    void SetBar(bool hideWhenFits);
    void RecordTops();
    void ClearChoices(bool firstOnly);
    // The candidate pressed the option of `row`.
    void OptionChanged(int row);
    void UnmarkRows();
    QList<int> CorrectRows() const;
    bool IsMultiple() const { return m_current.type == "M"; }

    ExamWindow& exam;
    Rules m_rules;
    QObject* m_rowFocus = nullptr;  // watches the option rows for the focus
    bool m_loaded = false;
    int m_qid = 0;
    int m_noOfSubQus = 0;
    QList<SubQuestion> m_subs;  // ordered by SubQid
    SubQuestion m_current;
    QList<int> m_ansIds{0};      // [row] = AnsId of the option on that row
    QList<bool> m_correct{false};
    ShownAnswer<bool> m_candidate;  // the candidate's choice per row (row - 1) while Show Ans is on
    QString m_explanationText;
    // Unscrolled tops of the block the bar moves.
    int m_headingTop = 0;
    int m_buttonTop = 0;
    int m_textTop = 0;
};
