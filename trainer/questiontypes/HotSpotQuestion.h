#pragma once
// Hot-spot questions (HS): the question text on FraHSType with a picture under
// it; a press of any mouse button on the picture puts the marker Pichsicon
// with its top-left corner on the pressed point. Leaving the question stores
// the marker in HsIconCoord with its verdict.

#include "QuestionTypeHandler.h"
#include "ShownAnswer.h"

#include <QList>
#include <QPixmap>
#include <QRect>
#include <QSize>

#include <optional>

class PictureBox;
class QLabel;
class QObject;
class VbLabel;

class HotSpotQuestion : public QuestionTypeHandler {
public:
    explicit HotSpotQuestion(ExamWindow& exam);
    ~HotSpotQuestion() override;

    void Display() override;
    void Save() override { SaveHotSpotAns(); }
    void Clear() override;
    void ShowAnswer() override { ShowHotSpotAns(); }
    void HideAnswer() override { HideHotSpotAns(); }
    void Reset() override;
    void Relayout() override;
    void ResetScrollBars() override;

    void DispHotSpotQues();
    void DispHotSpotPicture();
    // A press at (x, y) twips on the picture, any button.
    void Pichstype_MouseDown(int button, int x, int y);
    void SaveHotSpotAns();
    void ShowHotSpotAns();
    void HideHotSpotAns();
    void VSchotspot_Change();

    // The marker the window shows before any is restored: a 24 x 24 blue dot.
    static QPixmap DefaultMarker();

    // Layout figures, in twips.
    static constexpr int kPanelLeft = 120;
    static constexpr int kPanelTop = 2280;
    static constexpr int kPanelWidth = 11295;
    static constexpr int kPanelHeight = 4695;
    static constexpr int kBarLeft = 11040;
    static constexpr int kBarWidth = 255;
    static constexpr int kBarHeight = 4455;
    static constexpr int kScrollStep = 360;
    static constexpr int kTextMargin = 1860;  // question text = panel width less this
    static constexpr int kTextLeft = 360;
    static constexpr int kTextTop = 360;
    static constexpr int kPictureLeft = 600;
    static constexpr int kPictureTop = 600;
    static constexpr int kPictureWidth = 8085;
    static constexpr int kPictureHeight = 3885;
    static constexpr int kMarkerSize = 360;

    VbLabel* lblhsqus;
    PictureBox* Pichstype;
    QLabel* Pichsicon;
    QList<int> mintHotSpotTops{0};

private:
    void PlaceMarker(const QRect& place);
    void HideMarker();
    void SetScrollRange();

    QObject* mMarkerEvents;
    std::optional<QRect> mMarker;  // the marker's place on the picture, while it shows
    QSize mMarkerSize{kMarkerSize, kMarkerSize};
    QSize mPictureSize;            // the picture area the question gives
    ShownAnswer<std::optional<QRect>> mMarkerBeforeShow;  // the candidate's marker while Show Ans is on
};
