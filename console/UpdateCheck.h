#pragma once
// The update check of an installed exam: the latest version the update
// server's productinfo2.xml lists for an exam number, compared with the version
// of the exam's program file.

#include <QByteArray>
#include <QString>
#include <optional>

namespace UpdateCheck {

inline constexpr const char* kUpdatePath = "/QV-Updates/QV/productinfo2.xml";
inline constexpr const char* kLocalCopy = "productinfo2.xml";
// Far past any real list (10,000 exams take about 2.4 MB): only a server gone
// wrong sends more, and the check then ends as a failed download.
inline constexpr qint64 kMaxUpdateFile = 64 * 1024 * 1024;

// major x 100000 + minor x 1000 + build x 10 of a version text "a.b.c[.d]";
// nothing for fewer than three parts, a part that is not a whole number, or
// a result past 32 bits. (2.3.100 and 2.4.0 weigh the same, as intended.)
std::optional<qint32> VersionNumber(const QString& text);

// The version text listed for `examNum` (the first productnum whose trimmed text
// equals it exactly): the text of the next sibling, which must be followed by
// at least three more. Nothing when the document, the exam or the record is
// missing, and for a document nested deeper than a few levels or with a DTD.
std::optional<QString> ListedVersion(const QByteArray& xml, const QString& examNum);

// Stores the body of `url` in `path` as it arrives; the old file is deleted
// when the answer begins. False when no answer came, the body passed
// kMaxUpdateFile, no data came for the stall time, or the whole transfer
// passed its overall time; a half-stored body is removed. User input is held
// back meanwhile; other events run.
bool CopyURLToFile1(const QString& url, const QString& path);

// Seconds without data after which a transfer counts as broken (30; tests shorten it).
int stallSeconds();
void setStallSeconds(int seconds);
// Seconds the whole transfer may take, however steadily data comes (60; tests shorten it).
int overallSeconds();
void setOverallSeconds(int seconds);

}  // namespace UpdateCheck
