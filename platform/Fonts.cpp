/*
 * Maps the Windows font names used by the window designs to free faces, through Qt's process-wide
 * substitution table. designFont still asks for the Windows name, so registerSubstitutes has to
 * run first for the table to have an effect.
 */
#include "Fonts.h"

#include <QStringList>

namespace Fonts {

void registerSubstitutes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Each list is in order of preference: a later face serves only where the earlier ones are not
    // installed.
    QFont::insertSubstitutions("Book Antiqua", {"P052", "URW Palladio L", "Palatino", "Liberation Serif"});
    QFont::insertSubstitutions("Arial", {"Liberation Sans", "Nimbus Sans"});
    QFont::insertSubstitutions("Verdana", {"DejaVu Sans", "Liberation Sans"});
    QFont::insertSubstitutions("Tahoma", {"DejaVu Sans", "Liberation Sans"});
    QFont::insertSubstitutions("MS Sans Serif", {"Liberation Sans", "Nimbus Sans"});
    QFont::insertSubstitutions("Microsoft Sans Serif", {"Liberation Sans", "Nimbus Sans"});
    QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "Nimbus Roman"});
    QFont::insertSubstitutions("Courier New", {"Liberation Mono", "Nimbus Mono PS"});
    QFont::insertSubstitutions("Courier", {"Liberation Mono", "Nimbus Mono PS"});
}

QFont designFont(const QString& face, double points, bool bold, bool underline)
{
    QFont f(face);
    // The floating-point setter keeps sizes such as 11.25, which a whole number of points could
    // not hold.
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

}  // namespace Fonts
