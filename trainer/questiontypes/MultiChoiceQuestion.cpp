/*
 * Connects the shared choice logic to the exam window's check boxes, which are reached by option
 * row and never stored here.
 */
#include "MultiChoiceQuestion.h"

#include "VbOptionButton.h"

void MultiChoiceQuestion::DispMultiChoiceQues()
{
    BuildOptions();
}

void MultiChoiceQuestion::SaveMultiChoiceAns()
{
    SaveChoiceAns();
}

QAbstractButton* MultiChoiceQuestion::Button(int row) const
{
    return exam.chkAnswer(row);
}

QAbstractButton* MultiChoiceQuestion::LoadButton(int row)
{
    return exam.chkAnswer.load(row);
}

void MultiChoiceQuestion::UnloadButton(int row)
{
    exam.chkAnswer.unload(row);
}

QList<int> MultiChoiceQuestion::ButtonRows() const
{
    return exam.chkAnswer.indexes();
}

bool MultiChoiceQuestion::IsChosen(int row) const
{
    const VbCheckBox* b = exam.chkAnswer(row);
    // A row with no box counts as not chosen, and so does any Value() other than 1.
    return b && b->Value() == 1;
}

void MultiChoiceQuestion::SetChosen(int row, bool chosen)
{
    if (VbCheckBox* b = exam.chkAnswer(row))
        b->setValue(chosen ? 1 : 0);
}
