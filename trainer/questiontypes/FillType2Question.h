#pragma once
// Fill-in questions of type F2: the question text on FraFillType2 with a
// picture under it and up to twelve text boxes lying on the picture at the
// places Coordinates1 gives. Leaving the question stores each box's text in
// FillNBlankType2.AnsSel.

#include "QuestionTypeHandler.h"
#include "ShownAnswer.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QStringList>

class PictureBox;
class QLineEdit;
class VbLabel;

class FillType2Question : public QuestionTypeHandler {
public:
    explicit FillType2Question(ExamWindow& exam);

    void Display() override;
    void Save() override { SaveFillType2Ans(); }
    void Clear() override { clearfilltype2(); }
    void ShowAnswer() override { ShowFillType2Ans(); }
    void HideAnswer() override { HideFillType2Ans(); }
    void Reset() override { ResetFillType2Ans(); }
    void Relayout() override;
    void ResetScrollBars() override;

    void DispFillType2Ques();
    void PopulateFillType2qus();
    void RestoreFillType2Ans();
    void SaveFillType2Ans();
    void clearfilltype2();
    void ResetFillType2Ans();
    void ShowFillType2Ans();
    void HideFillType2Ans();
    void VScFillType2_Change();

    static constexpr int kBoxCount = 12;
    // Layout figures, in twips.
    static constexpr int kTextMargin = 1860;  // question text = panel width less this
    static constexpr int kLeft = 480;
    static constexpr int kTextTop = 360;
    static constexpr int kPictureTop = 720;
    static constexpr int kPictureWidth = 7095;
    static constexpr int kPictureHeight = 3855;
    static constexpr int kBoxWidth = 1335;
    static constexpr int kBoxHeight = 375;

    VbLabel* lblfilltype2qus;
    PictureBox* Picfilltype2;
    QList<QLineEdit*> txtfilltype2;
    QList<int> mintFillType2Tops{0};

private:
    // The boxes placed for the question on screen, in row order.
    QList<QLineEdit*> UsedBoxes() const;
    void PlaceBoxes();

    QList<QRect> mBoxPlaces;  // where the build put each used box, on the picture
    QSize mPictureSize;       // the picture area the build gave, when it got that far
    ShownAnswer<QString> mTyped;  // the candidate's texts while Show Ans is on
};
