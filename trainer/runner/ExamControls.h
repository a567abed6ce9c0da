#pragma once
// The exam window's controls, named as designed, and the state its question
// types share with it. The exam window inherits them, so each control stays a
// member of frmExam; a question type reaches them through ExamWindow without
// knowing the window's class.

#include "ControlArray.h"

#include <QList>
#include <QString>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class DragController;
class VbCheckBox;
class VbLabel;
class VbOptionButton;
class VbScrollBar;

struct ExamControls {
    // --- What other windows and the question types read --------------------------
    QString strQuestType = "UA";  // type code of the question on screen
    int intAnsLbls = 0;           // answer rows loaded (elements 1.. of the option arrays)
    int intQuestLbls = 0;         // question labels loaded (elements 1.. of lblQuest)
    int mintCurQuesInd = 0;       // QuestIds.Index of the question on screen


    // --- Controls, named as designed -------------------------------------------------------
    QFrame* Frame1;
    QFrame* Frame2;
    VbLabel* lblExamName;
    VbLabel* lblTime;
    VbLabel* lblQId;
    VbLabel* lblslno;
    VbCheckBox* chkBookMark;
    VbCheckBox* BookMark;
    QPushButton* cmdFlash;
    QPushButton* cmdPauseTim;
    QLabel* lblgreen;
    VbLabel* lblcorans;
    QLabel* lblred;
    VbLabel* lblincorans;

    QFrame* fraQuestion;
    ControlArray<VbLabel> lblQuest;
    ControlArray<VbOptionButton> optAnswer;
    ControlArray<VbCheckBox> chkAnswer;
    ControlArray<VbLabel> lblAnswers;
    ControlArray<VbLabel> lblexplninrev;
    VbScrollBar* vsbQuestion;

    QPushButton* cmdnext;
    QPushButton* cmdPrev;
    QPushButton* cmdReview;
    QPushButton* cmdExhibit;
    QPushButton* cmdSimulator;
    QPushButton* cmdShowAns;
    QPushButton* cmdreset;
    QPushButton* cmdEndExam;
    VbLabel* lblsendfeedback;

    QFrame* frarevtooltip;
    VbLabel* lblrevtooltip;

    // Panels of the other question types, and their scroll bars.
    QFrame* FramDragTyp;
    QFrame* Fraselectans;
    QFrame* FraDragType1qus;
    QFrame* FraDragType1Ans;
    QFrame* FrafillType1;
    QFrame* FraHSType;
    QFrame* FraTreeviewType;
    QFrame* FraFillType2;
    QFrame* Framsimactx;
    QFrame* framsiminst;
    QFrame* framsimletqus;
    QFrame* frascnario;
    QFrame* fratestletqus;
    QFrame* Fradragtype2ques;
    VbScrollBar* VScTestletQus;
    VbScrollBar* VScsimletqus;
    VbScrollBar* VScsiminst;
    VbScrollBar* HScrsimletinst;
    VbScrollBar* VSctestletsubqus;
    VbScrollBar* VScdragdrop;
    VbScrollBar* VScFillType1;
    VbScrollBar* VScFillType2;
    VbScrollBar* VSctreeview;
    VbScrollBar* VSchotspot;
    VbScrollBar* VscDragType1;
    VbScrollBar* HScTestletQus;
    VbScrollBar* vscrdragtype2ques;
    VbScrollBar* HScrdragtype2ques;
    VbLabel* lblsimexpln;
    VbLabel* lbltestletexpln;
    VbLabel* lbldispinrevmode;
    QLabel* Pichsicon;

    // Drag-and-drop into text: one label per line, one slot per blank, the
    // twelve option labels (all present at design) and the two notes.
    ControlArray<VbLabel> lblqusDrag;
    ControlArray<VbLabel> lblsetanswer;
    QList<VbLabel*> lblselectans;
    VbLabel* lblnote1;
    VbLabel* lblnote2;
    VbScrollBar* VScselectans;  // the option panel, when long options pass its foot
    // The picture drag-and-drop labels: twelve each, hidden, never shown here.
    QList<VbLabel*> lblsetans;
    QList<VbLabel*> lblansoption;
    // Matching: the question text, ten items, ten slots, the correct pairs and
    // the explanation of the review modes.
    ControlArray<VbLabel> lbldragtype2ques;
    QList<VbLabel*> lbldragtypequsoption;
    QList<VbLabel*> lbldragtype2ansoption;
    ControlArray<VbLabel> lbldragtype2qusinrev;
    ControlArray<VbLabel> lbldragtype2ansinrev;
    ControlArray<VbLabel> lbldragtype2explninrev;
    // Manual dragging of labels onto the window's drop targets.
    DragController* dragController;

    QTimer* tmrExamTime;
    QMenu* mnuTxtSize;
    QAction* mnuIncFont;
    QAction* mnuDecFont;

    // --- Form state -------------------------------------------------------------------------
    int mintFontSize = 11;
    QList<int> mintQuesOptTop;      // layout tops: [0] template, [1] question label, then answer labels
    QList<int> mintOptAnsIndex;     // [i] = Answers.Index of the option at row i
    QList<int> mintChoiceExplnTop;  // explanation tops; the last element is always a fresh 0
    QString mstrHtmlFlashPath;
    QString mstrExhibitPath;
    // True exactly while that child window is shown modally (the exam clock reads them).
    bool mblnExhibitOpen = false;
    bool mblnFlashCardOpen = false;
    bool mblnHtmlFlashCardOpen = false;
    bool mblnSimuDragDropOpen = false;
    bool mblnSimultorOpen = false;
    bool mblnFlashSimOpen = false;  // so that a time-out can close the movie window too
    int mintPrevQuesInd = 0;
    int mintRevQuesCount = 0;
    int mintRevQuesPos = 0;
    int mintExamHrs = 0;
    int mintExamMins = 0;
    int mintExamSecs = 0;
    QString mstrLastWinState;
};
