/*
 * Steps the size by one point without clamping it, and reads and writes it in user_font.
 */
#include "TextSize.h"

#include "Module1.h"

using namespace Module1;

namespace TextSize {

Step Increase(int size)
{
    const int next = size + 1;
    return {next, next < kLargest, true};
}

Step Decrease(int size)
{
    const int next = size - 1;
    return {next, true, next > kSmallest};
}

std::optional<int> Stored()
{
    const Recordset rs = gconDB.OpenRecordset("SELECT font_size FROM user_font ORDER BY rowid");
    if (rs.Eof() || rs.Fields(0).isNull())
        return std::nullopt;
    return rs.Fields(0).toInt();
}

void Store(int size)
{
    // Without a WHERE the update reaches every row, so a count of 0 means the table is empty.
    if (gconDB.Execute("UPDATE user_font SET font_size = ?", {size}) == 0)
        gconDB.Execute("INSERT INTO user_font (font_size) VALUES (?)", {size});
}

}  // namespace TextSize
