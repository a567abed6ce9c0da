#pragma once
// The Flash simulation player: plays and repeats the question's movie, and
// lays itself out in proportion when resized.

#include "ExamChildWindow.h"
#include "VbForm.h"

#include <QUrl>

class QPushButton;
class QWidget;

class frmflashsim : public VbForm, public ExamChildWindow {
    Q_OBJECT
public:
    frmflashsim();

    void CloseForTimeUp() override { cmdclose_Click(); }

    // Unloads the player (the movie stops with it). Public so that the end
    // of a test can close it too.
    void cmdclose_Click();

    QWidget* ShockwaveFlash1;  // the browser view (WebViews) that runs the player page
    QPushButton* cmdclose;

    // Whether the player can be shown: its emulator and the browser component
    // are installed. Tells the user when one of them is missing.
    static bool Ready();

    // The movie file, or empty when it is missing or no movie.
    QString MovieFile() const { return mstrMovieFile; }
    // The page the player shows: our page beside the emulator, with the movie.
    static QUrl PlayerPage(const QString& movieFile);
    // True for a readable file that starts as a Flash movie does.
    static bool IsMovieFile(const QString& path);

protected:
    void Form_Load() override;
    void Form_Resize() override;

private:
    QString mstrMovieFile;
};
