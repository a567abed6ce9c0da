#include "OwnWindowQuestion.h"

#include "VbLabel.h"

#include <QFrame>
#include <QPushButton>

void OwnWindowQuestion::Display()
{
    exam.fraQuestion->setVisible(true);
    exam.cmdSimulator->setVisible(true);
    exam.cmdShowAns->setEnabled(false);
    exam.cmdreset->setEnabled(false);
    // The Flash Card of a simulation is off for this question only.
    if (m_kind == Kind::RouterSimulation)
        exam.cmdFlash->setEnabled(false);
}

void OwnWindowQuestion::Clear()
{
    for (int i = 1; i <= exam.intQuestLbls; ++i)
        exam.lblQuest.unload(i);
    if (m_kind == Kind::PictureDragDrop)
        exam.clearDragtype1();
}
