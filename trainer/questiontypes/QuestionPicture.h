#pragma once
// The pictures a question shows (a hot spot's picture, a picture drag-and-drop
// question's picture, an exhibit), named in the question bank by a path
// relative to the program folder.
//
// A picture that is missing or cannot be read is a fault of the question's
// data: the candidate is told so, naming the file, in the words the question
// types use for incomplete data, and the question stays on screen with its
// box at the size it has, so that everything placed on the box can still be
// reached. A picture too large to show is told as such, with its size.

#include <QSize>
#include <QString>

class PictureBox;

namespace QuestionPicture {

// Loads the picture `stored` names into `box`; true when it shows. Otherwise
// the box keeps what it had and, when `dataName` is given ("hot-spot",
// "picture drag-and-drop", "exhibit"), the content-error box of the question
// on screen opens.
bool Load(PictureBox& box, const QString& stored, const QString& dataName = QString());

// The content-error box for the question on screen whose `dataName` data names
// no picture at all.
void ReportMissing(const QString& dataName);

// The text of that box; `stored` the picture as the bank names it (empty: none
// named), `exists` whether the file is there but holds no picture.
QString IncompleteText(const QString& dataName, int qid, const QString& stored, bool exists);

// The text of the box for a picture too large to show: its size and the most
// pixels a picture may have, both in pixels.
QString TooLargeText(const QString& dataName, int qid, const QString& stored, const QSize& size, qint64 maxPixels);

}  // namespace QuestionPicture
