#pragma once
// Questions answered in a window of their own (router simulation, SIM; labels
// dropped on a picture, DT1): the exam window shows their text and the
// Simulator button that opens that window. The window saves the answer itself.

#include "QuestionTypeHandler.h"

class OwnWindowQuestion : public QuestionTypeHandler {
public:
    enum class Kind { RouterSimulation, PictureDragDrop };

    OwnWindowQuestion(ExamWindow& exam, Kind kind) : QuestionTypeHandler(exam), m_kind(kind) {}

    void Display() override;
    void Clear() override;

private:
    Kind m_kind;
};
