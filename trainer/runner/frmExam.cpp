#include "frmExam.h"

frmExam::frmExam() : VbForm("frmExam")
{
    setCaption("EXAM");
}
