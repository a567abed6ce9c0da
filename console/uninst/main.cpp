// uninst: removes the practice exam whose folder holds this program.

#include "ExamUninstaller.h"
#include "Fonts.h"
#include "MessageBox.h"
#include "PixelFrameStyle.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("uninst");
    Fonts::registerSubstitutes();
    PixelFrameStyle::install();
    setProgramTitle(ExamUninstaller::kTitle);
    return ExamUninstaller::Run(QApplication::applicationFilePath());
}
