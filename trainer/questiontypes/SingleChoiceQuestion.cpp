/*
 * Connects the option handling of ChoiceQuestion to the exam window's optAnswer buttons, finding,
 * loading, unloading, reading and setting them by row number.
 */
#include "SingleChoiceQuestion.h"

#include "VbOptionButton.h"

void SingleChoiceQuestion::DispSingleChoiceQues()
{
    BuildOptions();
}

void SingleChoiceQuestion::SaveSingleChoiceAns()
{
    SaveChoiceAns();
}

QAbstractButton* SingleChoiceQuestion::Button(int row) const
{
    return exam.optAnswer(row);
}

QAbstractButton* SingleChoiceQuestion::LoadButton(int row)
{
    return exam.optAnswer.load(row);
}

void SingleChoiceQuestion::UnloadButton(int row)
{
    exam.optAnswer.unload(row);
}

QList<int> SingleChoiceQuestion::ButtonRows() const
{
    return exam.optAnswer.indexes();
}

bool SingleChoiceQuestion::IsChosen(int row) const
{
    const VbOptionButton* b = exam.optAnswer(row);
    // A row that has no button counts as not chosen.
    return b && b->Value();
}

void SingleChoiceQuestion::SetChosen(int row, bool chosen)
{
    // A row that has no button is passed over.
    if (VbOptionButton* b = exam.optAnswer(row))
        b->setValue(chosen);
}
