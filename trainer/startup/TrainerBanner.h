#pragma once
// The banner across the top of the login and mode windows, and the program's icon.

#include <QPixmap>
#include <QString>

class QLabel;
class QWidget;

namespace TrainerBanner {

QLabel* make(QWidget* parent, const QString& name, int leftTwips, int topTwips, int widthTwips, int heightTwips);
QPixmap programIcon(int sizePixels = 48);

}  // namespace TrainerBanner
